#!/usr/bin/env bash
# tools/run_lists_programs.sh RUN NAME...: passes when `RUN` alone lists
# exactly the programs NAME..., in that order (the build's list of programs).
set -euo pipefail
run=$1
shift
listed=$("$run" | sed -n 's/^[ *] \([a-z0-9]*\) .*/\1/p' | tr '\n' ' ')
expected="$* "
if [ "$listed" != "$expected" ]; then
  echo "./run lists:    $listed" >&2
  echo "the build has:  $expected" >&2
  exit 1
fi
