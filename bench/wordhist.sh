#!/usr/bin/env bash
# bench/wordhist.sh [BUILD_DIR]: wordhist next to the limits it is measured
# against, on files made in a scratch directory under /tmp (removed after):
#   - a generated 2 GB text (words of 1 to 30 bytes): wordhist next to
#     reading the file and counting its separators with SSE2
#     (`wordhist_limits count`); goal: within 1.5x;
#   - 1 GB of English-like prose, whose chart is about as large as the text:
#     wordhist next to reading the file and writing a file of the chart's
#     size in 1 MiB blocks (`wordhist_limits copy`); goal: within 1.5x.
# Each case runs seven rounds, wordhist and its limit one after the other in
# each round, and reports the medians: the machine may be shared, and load
# then hits both alike. Every timed run starts after a sync, so that neither
# pays for the disk writing back the files of the runs before it. Also
# prints wc -w on the 2 GB text for scale.
set -euo pipefail
build=${1:-$(dirname "${BASH_SOURCE[0]}")/../build}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d /tmp/wordhist-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
rounds=7

seconds() {  # seconds of wall time for the command
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME LIMIT_COMMAND...: rounds of wordhist in $work/NAME and the
# limit; prints both medians and the ratio.
compare() {
  local name=$1
  shift
  local hist=() limit=()
  for _ in $(seq $rounds); do
    sync
    hist+=("$(cd "$work/$name" && seconds "$bin/wordhist")")
    sync
    limit+=("$(seconds "$@")")
  done
  local h l
  h=$(printf '%s\n' "${hist[@]}" | median)
  l=$(printf '%s\n' "${limit[@]}" | median)
  printf '%-6s wordhist %.3f s  limit %.3f s  ratio %.2f (goal: at most 1.5)\n' "$name" "$h" "$l" \
    "$(awk -v h="$h" -v l="$l" 'BEGIN { print h / l }')"
}

mkdir -p "$work/words" "$work/prose"
"$bin/wordhist_textgen" "$work/words/data-10.txt" 2048
"$bin/wordhist_textgen" "$work/prose/data-10.txt" 1024 prose
cat "$work/words/data-10.txt" "$work/prose/data-10.txt" >/dev/null  # both in the page cache

compare words "$bin/wordhist_limits" count "$work/words/data-10.txt"
(cd "$work/prose" && "$bin/wordhist")
chart=$(stat -c %s "$work/prose/res-10.txt")
echo "prose: $(stat -c %s "$work/prose/data-10.txt") bytes of text, $chart bytes of chart"
compare prose "$bin/wordhist_limits" copy "$work/prose/data-10.txt" "$work/prose/copy.out" "$chart"
echo "wc -w on the 2 GB text: $(seconds env LC_ALL=C wc -w "$work/words/data-10.txt") s"
