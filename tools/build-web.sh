#!/bin/sh
# Builds build-web/bandgap.html, the exercise as one self-contained web page
# (the program compiled to WebAssembly and inlined), and
# build-web/bandgap-scorm12.zip and bandgap-scorm12-en.zip, the page as a
# SCORM 1.2 package for a course in Russian and for one in English; with
# "test", also the core's tests compiled to WebAssembly, to be run under
# Node.js. Further arguments go to cmake.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh web
# Emscripten's own JavaScript tools find their modules where Debian put
# them, whichever node is on PATH.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH
tests=OFF
if [ "${1:-}" = "test" ]; then
  tests=ON
  shift
fi
# -O3 gives a smaller page than -Os here (Asyncify's instrumentation
# shrinks with the inlining) and a quicker first prompt.
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBANDGAP_TESTS="$tests" -DBANDGAP_WINDOW=OFF "$@" >/dev/null
cmake --build build-web -j "${BANDGAP_JOBS:-$(nproc)}"
# The page as a SCORM 1.2 package for course platforms, in each language.
python3 tools/make_scorm_package.py build-web/bandgap.html build-web/bandgap-scorm12.zip
python3 tools/make_scorm_package.py build-web/bandgap.html build-web/bandgap-scorm12-en.zip en
