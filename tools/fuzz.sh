#!/usr/bin/env bash
# tools/fuzz.sh SECONDS [TARGET...]: builds the fuzz targets with clang, the
# address and undefined-behaviour sanitizers and libFuzzer in build-fuzz/, and
# runs every target (or the named ones, e.g. cmdrun readers) for SECONDS
# seconds each, as many at a time as there are cores. A target starts from
# its seed corpus in fuzz/corpus/<target>/ and keeps what it finds in
# build-fuzz/corpus/<target>/; a crash, a sanitizer report, a broken property,
# an input that runs longer than 10 s or takes more than 2 GB is a finding,
# saved as build-fuzz/findings/<target>-*. Prints one line per target with
# its executions and fails when any target has a finding.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$ETUDES_ROOT"

seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
etudes_install clang libclang-rt-14-dev

build=${ETUDES_FUZZ_BUILD:-$ETUDES_ROOT/build-fuzz}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DETUDES_FUZZ=ON -DETUDES_SANITIZE=ON -DETUDES_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)" >"$build/build.log" 2>&1 || {
  cat "$build/build.log" >&2
  exit 1
}

if [ $# -eq 0 ]; then
  set -- $(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
fi
mkdir -p "$build/findings" "$build/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local name=$1 seeds=()
  mkdir -p "$build/corpus/$name"
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
    "$build/corpus/$name" "${seeds[@]}" >"$build/logs/$name.log" 2>&1
}

jobs=$(nproc)
pids=()
for name in "$@"; do
  [ -x "$build/fuzz/fuzz_$name" ] || { echo "no fuzz target $name" >&2; exit 1; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
  pids+=($!)
done

status=0
i=0
total=0
for name in "$@"; do
  if wait "${pids[$i]}"; then result=ok; else result=FINDING; status=1; fi
  i=$((i + 1))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$name.log" | tail -1)
  total=$((total + ${execs:-0}))
  printf '%-10s %12s executions in %ss  %s\n' "$name" "${execs:-?}" "$seconds" "$result"
  if [ $result != ok ]; then
    grep -aE 'ERROR|property broken|runtime error|Test unit written' "$build/logs/$name.log" | head -5 | sed 's/^/    /'
  fi
done
printf '%-10s %12s executions\n' "all $#" "$total"
exit $status
