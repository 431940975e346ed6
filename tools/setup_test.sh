#!/usr/bin/env bash
# Checks the set-up steps of tools/setup.sh: a step says one line and keeps
# its output in its log; a failed step shows the end of that log and fails;
# skipped tests are listed with their reasons from CTest's log.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ETUDES_LOG_DIR=$scratch/logs
status=0
fail() { echo "FAIL: $*"; status=1; }

said=$(etudes_step quiet "doing a thing" sh -c 'echo the tool talks; echo and warns >&2' 2>&1) ||
  fail "a good step failed"
[ "$said" = "etudes: doing a thing" ] || fail "a good step said: $said"
grep -q 'the tool talks' "$ETUDES_LOG_DIR/quiet.log" && grep -q 'and warns' "$ETUDES_LOG_DIR/quiet.log" ||
  fail "the good step's output is not in its log"

if said=$(etudes_step broken "breaking" sh -c 'echo first; echo the reason >&2; exit 3' 2>&1); then
  fail "a failed step succeeded"
fi
for part in "etudes: breaking" "breaking failed" "first" "the reason"; do
  [[ $said == *"$part"* ]] || fail "a failed step did not show '$part': $said"
done

cat >"$scratch/LastTest.log" <<'LOG'
1/3 Testing: Suite.Passes
1/3 Test: Suite.Passes
Output:
[  PASSED  ] 1 test.
<end of output>
2/3 Test: Cases/Faults.SizeLimit/linkscan  # GetParam() = linkscan
Output:
/src/faults/faults_test.cc:325: Skipped
the page copy fails first
[  SKIPPED ] Cases/Faults.SizeLimit/linkscan (0 ms)
<end of output>
3/3 Test: man_pages_lint
Output:
skipped: mandoc is not installed
<end of output>
LOG
listed=$(etudes_skip_reasons "$scratch/LastTest.log")
expected="  skipped: Cases/Faults.SizeLimit/linkscan: the page copy fails first
  skipped: man_pages_lint: mandoc is not installed"
[ "$listed" = "$expected" ] || fail "skipped tests listed as: $listed"

exit $status
