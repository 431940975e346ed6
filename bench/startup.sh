#!/usr/bin/env bash
# bench/startup.sh [BUILD_DIR]: the start-up of the graphics programs that
# draw where no window opens, next to a console program, in the same run.
# stepdraw with its input at its end opens the screen in memory, draws its
# 23 strokes and ends; queenmate draws its board and ends; longmul (a
# console program) reads two empty lines and prints 0. The three take turns
# in 5 rounds; in each round each is timed as a whole process with hyperfine
# (100 runs or more), or a loop of 100 runs where hyperfine is missing.
# Prints the median of the rounds' medians and the fastest run, their ratios
# to the console program's (goal: at most 2), and how many shared libraries
# each loads. On a loaded machine the fastest runs are the steadier figure.
set -euo pipefail
build=${1:-$(dirname "${BASH_SOURCE[0]}")/../build}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d /tmp/startup-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
export ETUDES_SCREEN=offscreen
unset ETUDES_SNAPSHOTS

commands=("$bin/longmul" "$bin/stepdraw" "$bin/queenmate")

rounds=5

times_ms() {  # "median min" wall time in milliseconds of the command, input /dev/null
  if command -v hyperfine >/dev/null 2>&1; then
    # Without a shell; hyperfine gives the command an empty standard input.
    hyperfine -N -i --warmup 10 --min-runs 100 --output null \
      --export-csv "$work/t.csv" "$1" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.2f %.2f\n", $4 * 1000, $7 * 1000 }' "$work/t.csv"
  else
    local best= all=()
    for _ in $(seq 100); do
      local start=$EPOCHREALTIME
      "$1" </dev/null >/dev/null 2>&1 || true
      all+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", (b - a) * 1000 }')")
    done
    printf '%s\n' "${all[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.2f %.2f\n", t[int(NR / 2) + 1], t[1] }'
  fi
}

libraries() {  # shared libraries the process has mapped when it ends
  LD_DEBUG=files "$1" </dev/null 2>&1 >/dev/null | grep -c 'calling init:' || true
}

# Each command's median and fastest run in each round, the commands in turn.
declare -A medians mins
for _ in $(seq "$rounds"); do
  for c in "${commands[@]}"; do
    read -r median min < <(times_ms "$c")
    medians[$c]+="$median "
    mins[$c]+="$min "
  done
done

middle() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
least() { tr ' ' '\n' <<<"$1" | grep . | sort -n | head -1; }

base_median= base_min=
for c in "${commands[@]}"; do
  median=$(middle "${medians[$c]}")
  min=$(least "${mins[$c]}")
  [[ -z $base_median ]] && { base_median=$median; base_min=$min; }
  printf '%-10s median %6s ms (%.2fx longmul), fastest %6s ms (%.2fx)  %3s shared libraries\n' \
    "$(basename "$c")" "$median" "$(awk -v t="$median" -v b="$base_median" 'BEGIN { print t / b }')" \
    "$min" "$(awk -v t="$min" -v b="$base_min" 'BEGIN { print t / b }')" "$(libraries "$c")"
done
echo "goal: the graphics programs within 2x longmul's time (load: $(cut -d' ' -f1-3 /proc/loadavg))"
