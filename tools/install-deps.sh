#!/bin/sh
# Installs what building (and, with "test", testing) needs on Debian,
# through sudo when not run as root. Does nothing when all is there.
set -eu

packages="g++ cmake ninja-build libsdl2-dev libx11-dev"
# The web page: emscripten, and Node.js for its tools and the page's tests
# (a node and npm already on PATH are used as they are); the tests drive the
# system's chromium, firefox-esr and WebKitWebDriver (on Xvfb).
web="emscripten libgtest-dev"
command -v node >/dev/null 2>&1 || web="$web nodejs"
command -v npm >/dev/null 2>&1 || web="$web npm"
if [ "${1:-}" = "web" ]; then
  packages="$packages $web"
fi
if [ "${1:-}" = "test" ]; then
  packages="$packages $web chromium firefox-esr webkit2gtk-driver \
    libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb \
    xterm xdotool imagemagick x11-apps clang clang-tidy clang-format \
    libclang-rt-14-dev python3 kitty dpkg-dev file lintian zlib1g-dev \
    fonts-dejavu-core libxml2-utils libreoffice-calc-nogui python3-openpyxl \
    librsvg2-bin poppler-utils \
    fusefat exfat-fuse dosfstools exfatprogs bindfs \
    g++-aarch64-linux-gnu qemu-user googletest zlib1g-dev:arm64"
fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
# The ARM build's libraries come from Debian's packages for that processor.
case "$missing" in
  *:arm64*)
    dpkg --print-foreign-architectures | grep -qx arm64 ||
      $sudo dpkg --add-architecture arm64
    ;;
esac
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
