# Sourced by ./run and ./test: makes sure the Debian packages that the build
# and the tests need are installed, then configures and builds a preset.

ETUDES_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages for building the programs.
ETUDES_BUILD_PACKAGES="g++ cmake make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libpng-dev libchafa-dev"
# Packages the tests use as well: a virtual display and a key sender for the
# window tests, screenshots, a terminal multiplexer, terminals that show
# images (sixel, kitty), clang for fuzzing, the
# manual page and package checks, the generator of the built-in font with
# its source font, and the locale sources and file type tool (localedef makes
# the KOI8-R and CP1251 locales of the character-set tests; CPack's
# dependency search uses file).
ETUDES_TEST_PACKAGES="xvfb xauth xdotool imagemagick x11-apps tmux xterm kitty clang libclang-rt-14-dev mandoc lintian man-db dpkg-dev python3 xfonts-base locales file"

# Packages for the web page (./run web): the WebAssembly compiler; and for
# its tests: the browser and the driver that types into it.
ETUDES_WEB_PACKAGES="emscripten node-acorn"
ETUDES_WEB_TEST_PACKAGES="chromium chromium-driver python3-selenium"
# The emscripten package's JavaScript helpers find their modules (acorn) here
# when node is not Debian's own build.
ETUDES_NODE_PATH=/usr/share/nodejs

etudes_missing_packages() {
  local missing="" p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  echo "$missing"
}

# The output of the set-up steps (the package manager, CMake, the build, the
# tests) goes to logs here; a step's log is shown only when the step fails.
ETUDES_LOG_DIR=$ETUDES_ROOT/build-logs

# etudes_say TEXT: one line on standard error that tells what happens.
etudes_say() { echo "etudes: $*" >&2; }

# etudes_step LOG TEXT COMMAND...: says TEXT (unless it is empty), runs the
# command with its output in build-logs/LOG.log and, when it fails, shows
# the end of that log and where the rest is.
etudes_step() {
  local name=$1 text=$2 log
  shift 2
  mkdir -p "$ETUDES_LOG_DIR"
  log=$ETUDES_LOG_DIR/$name.log
  [ -n "$text" ] && etudes_say "$text"
  if "$@" >"$log" 2>&1; then return 0; fi
  etudes_say "${text:-$name} failed; the end of its output (all of it in ${log#"$ETUDES_ROOT"/}):"
  tail -n 60 "$log" >&2
  return 1
}

# etudes_install PACKAGE...: installs the missing ones, as root, through sudo,
# or tells the user the command and fails.
etudes_install() {
  local missing sudo=""
  missing=$(etudes_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" != 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo"
    else
      echo "Missing Debian packages. Install them with:" >&2
      echo "  sudo apt-get install$missing" >&2
      return 1
    fi
  fi
  etudes_step install "installing$missing" \
    $sudo env DEBIAN_FRONTEND=noninteractive sh -c \
    "apt-get update && apt-get install -y $missing"
}

# etudes_build PRESET [TARGET]: configures and builds the preset (one target
# of it when given). Both steps say what they do; with ETUDES_QUIET_REBUILD
# set, only on the first use of the preset (when it is not configured yet).
etudes_build() {
  local preset=$1 target=${2:-} dir say=1
  case $preset in
    default | ci) dir=$ETUDES_ROOT/build ;;
    *) dir=$ETUDES_ROOT/build-${preset#ci-} ;;
  esac
  if [ -n "${ETUDES_QUIET_REBUILD:-}" ] && [ -f "$dir/CMakeCache.txt" ]; then say=""; fi
  (cd "$ETUDES_ROOT" &&
    etudes_step "configure-$preset" "${say:+configuring ($preset)}" cmake --preset "$preset" &&
    etudes_step "build-$preset" "${say:+building ${target:-($preset)}}" \
      cmake --build --preset "$preset" -j "$(nproc)" ${target:+--target "$target"})
}

# etudes_ctest PRESET: runs the tests of the preset's build with their output
# in build-logs/test-PRESET.log; shows the summary, every skipped test with
# its reason, and the output of every failed test.
etudes_ctest() {
  local preset=$1 log status=0
  mkdir -p "$ETUDES_LOG_DIR"
  log=$ETUDES_LOG_DIR/test-$preset.log
  etudes_say "testing ($preset)"
  (cd "$ETUDES_ROOT" && ctest --preset "$preset" -j "$(nproc)") >"$log" 2>&1 || status=1
  local dir
  dir=$(sed -n 's/^Test project //p' "$log" | head -1)
  [ -n "$dir" ] && etudes_skip_reasons "$dir/Testing/Temporary/LastTest.log"
  if [ $status = 0 ]; then
    grep -E '^[0-9]+% tests passed' "$log" | sed 's/^/  /'
  else
    # Everything but the lines of the tests that passed: the failures with
    # their output, and the summary.
    grep -vE '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed ' "$log" | sed 's/^/  /'
    echo "  (the whole run: ${log#"$ETUDES_ROOT"/})"
  fi
  return $status
}

# etudes_skip_reasons LASTTESTLOG: one line per skipped test with its reason
# (the message of a GoogleTest skip, or a script's "skipped: ..." line).
etudes_skip_reasons() {
  [ -f "$1" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[^:]*: /, "", name); sub(/  # GetParam.*/, "", name)
                               reason = ""; skipped = 0; grab = 0; next }
    grab { reason = $0; grab = 0 }
    /: Skipped$/ { grab = 1; skipped = 1 }
    /^skipped: / { reason = substr($0, 10); skipped = 1 }
    /^<end of output>$/ { if (skipped) printf "  skipped: %s: %s\n", name, (reason == "" ? "no reason given" : reason); skipped = 0 }
  ' "$1"
}

# etudes_build_web: builds the web page in build-web/page, first taking the
# page's pinned JavaScript packages (package-lock.json) with npm ci when
# node_modules is missing or older than the lock file.
etudes_build_web() {
  (cd "$ETUDES_ROOT" || exit 1
    if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
      command -v npm >/dev/null 2>&1 || { echo "The web page needs npm (Node.js)." >&2; exit 1; }
      etudes_step npm "installing the page's JavaScript packages (npm ci)" \
        npm ci --no-audit --no-fund --loglevel=error && touch node_modules || exit 1
    fi
    NODE_PATH=$ETUDES_NODE_PATH etudes_build web)
}
