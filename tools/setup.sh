# Sourced by ./run and ./test: makes sure the Debian packages that the build
# and the tests need are installed, then configures and builds a preset.

ETUDES_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages for building the programs.
ETUDES_BUILD_PACKAGES="g++ cmake make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libpng-dev libchafa-dev"
# Packages the tests use as well: a virtual display and a key sender for the
# window tests, screenshots, a terminal multiplexer, terminals that show
# images (sixel, kitty), clang for fuzzing, the
# manual page and package checks, and the generator of the built-in font with
# its source font.
ETUDES_TEST_PACKAGES="xvfb xauth xdotool imagemagick x11-apps tmux xterm kitty clang libclang-rt-14-dev mandoc lintian man-db dpkg-dev python3 xfonts-base locales"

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

# etudes_install PACKAGE...: installs the missing ones, as root, through sudo,
# or tells the user the command and fails.
etudes_install() {
  local missing
  missing=$(etudes_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing:$missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq && apt-get install -y -qq $missing >&2
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq && sudo apt-get install -y -qq $missing >&2
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install$missing" >&2
    return 1
  fi
}

# etudes_build PRESET [TARGET]: configures and builds the preset (one target
# of it when given).
etudes_build() {
  local preset=$1 target=${2:-}
  (cd "$ETUDES_ROOT" &&
    cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" -j "$(nproc)" ${target:+--target "$target"})
}

# etudes_build_web: builds the web page in build-web/page, first taking the
# page's pinned JavaScript packages (package-lock.json) with npm ci when
# node_modules is missing or older than the lock file.
etudes_build_web() {
  (cd "$ETUDES_ROOT" || exit 1
    if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
      command -v npm >/dev/null 2>&1 || { echo "The web page needs npm (Node.js)." >&2; exit 1; }
      npm ci --no-audit --no-fund --loglevel=error >&2 && touch node_modules || exit 1
    fi
    NODE_PATH=$ETUDES_NODE_PATH etudes_build web)
}
