#!/usr/bin/env bash
# bench/startup.sh [BUILD_DIR]: the start-up of the graphics programs that
# draw where no window opens, next to a console program, in the same run.
# stepdraw with its input at its end opens the screen in memory, draws its
# 23 strokes and ends; queenmate draws its board and ends; longmul (a
# console program) reads two empty lines and prints 0. Each is timed as a
# whole process with hyperfine (mean of many runs), or a loop of 200 runs
# where hyperfine is missing. Prints each time, the ratio to the console
# program (goal: at most 2), and how many shared libraries each loads.
set -euo pipefail
build=${1:-$(dirname "${BASH_SOURCE[0]}")/../build}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d /tmp/startup-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
export ETUDES_SCREEN=offscreen
unset ETUDES_SNAPSHOTS

commands=("$bin/longmul" "$bin/stepdraw" "$bin/queenmate")

mean_ms() {  # mean wall time in milliseconds of the command, input /dev/null
  if command -v hyperfine >/dev/null 2>&1; then
    hyperfine -i --warmup 20 --min-runs 300 --output null \
      --export-csv "$work/t.csv" "$1 </dev/null" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.2f", $2 * 1000 }' "$work/t.csv"
  else
    local start=$EPOCHREALTIME
    for _ in $(seq 200); do "$1" </dev/null >/dev/null 2>&1 || true; done
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", (b - a) * 1000 / 200 }'
  fi
}

libraries() {  # shared libraries the process has mapped when it ends
  LD_DEBUG=files "$1" </dev/null 2>&1 >/dev/null | grep -c 'calling init:' || true
}

base=
for c in "${commands[@]}"; do
  t=$(mean_ms "$c")
  [[ -z $base ]] && base=$t
  printf '%-10s %6s ms  %.2fx longmul  %3s shared libraries\n' "$(basename "$c")" "$t" \
    "$(awk -v t="$t" -v b="$base" 'BEGIN { print t / b }')" "$(libraries "$c")"
done
echo "goal: the graphics programs within 2x longmul's time"
