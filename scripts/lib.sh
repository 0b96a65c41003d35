# Shared by scripts/run and scripts/test: install what is missing, configure, build.
# shellcheck shell=bash

PRESSMARK_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libicu-dev libspng-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libgif-dev libv4l-dev
  libnotify-dev dbus-daemon dbus-bin notification-daemon xvfb xauth gettext
)

pressmark_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# The browser build (scripts/web, scripts/test --web): Debian's emscripten and the JS optimizer's
# parser, the fonts and PNG code it compiles in, and Chromium for the browser tests.
PRESSMARK_WEB_PACKAGES=(
  cmake ninja-build emscripten node-acorn nlohmann-json3-dev libstb-dev fonts-dejavu-web chromium
  gettext googletest
)
command -v node >/dev/null 2>&1 || PRESSMARK_WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PRESSMARK_WEB_PACKAGES+=(npm)

# The second compiler's build and the fuzz targets need these as well.
PRESSMARK_CLANG_PACKAGES=(clang-14 libclang-rt-14-dev)

# Installs the Debian packages that are not installed yet, PRESSMARK_PACKAGES and any named as
# arguments. As root this runs apt-get; otherwise it prints the line to run and stops.
pressmark_install_deps() {
  local missing=()
  local p
  local wanted=("${PRESSMARK_PACKAGES[@]}")
  [[ ${PRESSMARK_ONLY_WEB:-} == 1 ]] && wanted=("${PRESSMARK_WEB_PACKAGES[@]}")
  for p in "${wanted[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Pressmark needs these Debian packages. Install them, then run this again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
}

# Configures and builds one preset (default: "default").
pressmark_build() {
  local preset=${1:-default}
  local root
  root=$(pressmark_root)
  cmake -S "$root" --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# Builds the browser form into build/web/site. emscripten's JS optimizer finds Debian's acorn
# through NODE_PATH when the node on PATH is not Debian's own.
pressmark_build_web() {
  local root
  root=$(pressmark_root)
  export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
  cmake -S "$root" --preset web >/dev/null
  cmake --build --preset web -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# The browser tests' packages (puppeteer-core, as the lockfile pins it; it brings no browser).
pressmark_web_test_deps() {
  local dir
  dir=$(pressmark_root)/tests/web
  if [[ ! -d $dir/node_modules/puppeteer-core ]]; then
    (cd "$dir" && npm ci --no-audit --no-fund --ignore-scripts)
  fi
}
