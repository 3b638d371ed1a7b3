#!/bin/sh
# Builds the terminal program and starts it with the arguments given
# (tools/run.sh --record DIR).
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DBANDGAP_TESTS=OFF >/dev/null
cmake --build build --target bandgap
exec build/bandgap "$@"
