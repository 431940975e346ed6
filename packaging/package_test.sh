#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: builds the Debian package from the
# build, lets lintian check it (any error fails), unpacks it with dpkg-deb
# and uses what it holds: a program run on its example and two manual pages
# shown by man. Exit 77 (skipped) with the reason when a tool is missing.
set -euo pipefail
build=$1 version=$2

for tool in cpack dpkg-deb dpkg-shlibdeps lintian man; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian packages cmake, dpkg, dpkg-dev, lintian, man-db)"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack did not build the package"; }
deb=$scratch/out/etudes_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libc6* ]] || fail "the dependencies do not come from the binaries"
# The window library and the picture encoder's are loaded at run time, so no
# binary names them.
[[ $depends == *libsdl2-2.0-0* ]] || fail "the window library is not a dependency"
[[ $depends == *libchafa0* ]] || fail "the picture encoder's library is not a dependency"

lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$scratch/lintian.log" || true
if grep -q '^E: ' "$scratch/lintian.log"; then fail "lintian found errors"; fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/cmdrun usr/share/man/man1/cmdrun.1.gz usr/share/man/man7/etudes.7.gz \
         usr/share/doc/etudes/copyright usr/share/doc/etudes/README.md \
         usr/share/doc/etudes/examples/cmdrun/input.txt; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done

[ "$("$root/usr/bin/cmdrun" --version)" = "cmdrun (etudes) $version" ] || fail "cmdrun --version"
cp -r "$root/usr/share/doc/etudes/examples/cmdrun" "$scratch/run"
(cd "$scratch/run" && "$root/usr/bin/cmdrun" </dev/null >/dev/null) || fail "cmdrun did not run"
[ "$(cat "$scratch/run/output.txt")" = 1 ] || fail "cmdrun's output.txt is not 1"

for page in man1/cmdrun.1.gz man7/etudes.7.gz; do
  text=$(MANWIDTH=80 man -l "$root/usr/share/man/$page" 2>&1) || fail "man -l $page: $text"
  grep -q 'EXIT STATUS' <<<"$text" || fail "man -l $page shows no EXIT STATUS section"
done
echo "package $(basename "$deb") built, checked, unpacked and used"
