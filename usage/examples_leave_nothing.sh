#!/usr/bin/env bash
# examples_leave_nothing.sh SOURCE_DIR: every file that a program writes when
# its example is run in place in examples/ is ignored by git, so running the
# README's examples leaves no untracked files in the checkout.
set -euo pipefail
src=$1
if ! command -v git >/dev/null || ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: the sources are not a git checkout"
  exit 77
fi
status=0
for dir in "$src"/examples/*/; do
  for name in output.txt res-10.txt 'input.$$$'; do
    path=examples/$(basename "$dir")/$name
    if ! git -C "$src" check-ignore -q "$path"; then
      echo "not ignored: $path"
      status=1
    fi
  done
done
exit $status
