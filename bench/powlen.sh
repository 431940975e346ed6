#!/usr/bin/env bash
# bench/powlen.sh [BUILD_DIR]: powlen on 99 to the 32767 (the exponent shown
# after each of the 32766 multiplications, the console written to a file)
# next to the Python line that counts the digits of the same power, both as
# whole processes, best of three each; then the in-process run next to a loop
# of mpz_mul_ui from powlen_bench. Prints the ratios.
set -euo pipefail
build=${1:-$(dirname "${BASH_SOURCE[0]}")/../build}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d /tmp/powlen-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf '99 32767\r\n' >"$work/input.txt"

seconds() {  # best wall time in seconds of three runs of the command
  local best=
  for _ in 1 2 3; do
    local start=$EPOCHREALTIME
    "$@" >"$work/console.out"
    local t
    t=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
    if [[ -z $best ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

py_time=$(seconds python3 -c "import sys; sys.set_int_max_str_digits(0); print(len(str(99**32767)))")
py_count=$(cat "$work/console.out")
powlen_time=$(cd "$work" && seconds "$bin/powlen")
count=$(cat "$work/output.txt")
[[ $count == "$py_count" ]] || { echo "counts differ: powlen $count, python $py_count" >&2; exit 1; }
echo "python3 len(str(99**32767))  $py_time s  ($py_count digits)"
echo "powlen                       $powlen_time s  ($count digits)"
awk -v p="$py_time" -v q="$powlen_time" \
  'BEGIN { printf "python time / powlen time: %.2f (goal: above 1)\n", p / q }'

if [[ -x $bin/powlen_bench ]]; then
  "$bin/powlen_bench" --benchmark_filter='BM_PowlenRun|BM_GmpMulUiLoop' \
    --benchmark_format=csv 2>/dev/null >"$work/bench.csv"
  awk -F, '/^"BM_PowlenRun"/ { run = $3 } /^"BM_GmpMulUiLoop"/ { gmp = $3 }
    END {
      if (gmp == "") { print "GMP loop not built (no libgmp-dev)"; exit }
      printf "powlen run %.1f ms, mpz_mul_ui loop %.1f ms (in process)\n", run, gmp
      printf "powlen run time / mpz_mul_ui loop time: %.2f (goal: at most 2)\n", run / gmp
    }' "$work/bench.csv"
fi
