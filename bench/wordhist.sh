#!/usr/bin/env bash
# bench/wordhist.sh [BUILD_DIR]: times wordhist on a generated 1 GB text next
# to wc -w on the same file (C locale, its fastest) and prints the ratio. The
# text is made in a scratch directory under /tmp and removed afterwards.
set -euo pipefail
build=${1:-$(dirname "${BASH_SOURCE[0]}")/../build}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d /tmp/wordhist-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$bin/wordhist_textgen" "$work/data-10.txt" 1024
cat "$work/data-10.txt" >/dev/null  # both runs read from the page cache

seconds() {  # seconds of wall time for the command
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}

wc_time=$(seconds env LC_ALL=C wc -w "$work/data-10.txt")
hist_time=$(cd "$work" && seconds "$bin/wordhist")
rows=$(wc -l <"$work/res-10.txt")
echo "wc -w     $wc_time s"
echo "wordhist  $hist_time s  ($rows chart rows)"
awk -v w="$wc_time" -v h="$hist_time" 'BEGIN { printf "wc -w time / wordhist time: %.2f (goal: at least 1)\n", w / h }'
