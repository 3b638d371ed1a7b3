#!/bin/sh
# Builds everything and runs every check: formatting, the test suite with
# g++, again with the software extended type and on 64-bit ARM under qemu
# (both compared screen for screen with the first), the fuzzers for a
# bounded time, clang-tidy, the test suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer (clang) and in
# Release builds of g++ and clang, the Debian package: built with
# Debian's compiler flags, checked by lintian, installed, run and removed,
# and the WebAssembly build: the core's tests under Node.js and the web
# page in chromium, Firefox and WebKit. Warnings are errors here
# (BANDGAP_WERROR).
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh test
jobs=$(nproc)
fuzz_seconds=${BANDGAP_FUZZ_SECONDS:-60}

sources=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'fuzz/*.cpp' | grep -v '/font8x')

echo "== formatting"
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources

echo "== g++ build and tests"
cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ -DBANDGAP_TESTS=ON \
  -DBANDGAP_BENCHMARKS=ON -DBANDGAP_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300

echo "== software extended type: tests, and the screens of the long double build"
cmake -S . -B build-soft -G Ninja -DCMAKE_CXX_COMPILER=g++ -DBANDGAP_TESTS=ON \
  -DBANDGAP_SOFT_EXTENDED=ON -DBANDGAP_WERROR=ON >/dev/null
# A change of compiler wipes the cache, and the option with it.
grep -q '^BANDGAP_SOFT_EXTENDED:BOOL=ON$' build-soft/CMakeCache.txt ||
  { echo "build-soft lost BANDGAP_SOFT_EXTENDED: remove it and rerun"; exit 1; }
cmake --build build-soft -j "$jobs"
ctest --test-dir build-soft -j "$jobs" --output-on-failure --timeout 300
build/tests/dialogue_screens >build-soft/screens-long-double.txt
build-soft/tests/dialogue_screens >build-soft/screens.txt
cmp build-soft/screens-long-double.txt build-soft/screens.txt

echo "== 64-bit ARM: cross build, tests and screens under qemu"
# No window program here (no SDL2 for the target).
cmake -S . -B build-aarch64 -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
  -DBANDGAP_TESTS=ON -DBANDGAP_WINDOW=OFF -DBANDGAP_WERROR=ON >/dev/null
cmake --build build-aarch64 -j "$jobs"
ctest --test-dir build-aarch64 -j "$jobs" --output-on-failure --timeout 300
qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/tests/dialogue_screens \
  >build-aarch64/screens.txt
cmp build-soft/screens-long-double.txt build-aarch64/screens.txt

echo "== fuzzers (${fuzz_seconds}s each)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DBANDGAP_FUZZ=ON -DBANDGAP_TESTS=OFF -DBANDGAP_WINDOW=OFF \
  -DBANDGAP_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
for fuzzer in build-fuzz/fuzz/*_fuzz; do
  "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 2>&1 | tail -n 3
done

echo "== clang with AddressSanitizer and UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DBANDGAP_SANITIZE=ON -DBANDGAP_TESTS=ON -DBANDGAP_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"

echo "== clang-tidy"
# shellcheck disable=SC2046
run-clang-tidy -quiet -p build-asan -j "$jobs" \
  $(git ls-files 'src/*.cpp' | grep -v '/font8x') >build-asan/clang-tidy.log 2>&1 ||
  { grep -E 'error:|warning:' build-asan/clang-tidy.log | sort -u; exit 1; }

echo "== sanitized tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 300

for compiler in g++ clang++; do
  echo "== Release build with $compiler and tests"
  cmake -S . -B "build-release-$compiler" -G Ninja \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release \
    -DBANDGAP_WERROR=ON >/dev/null
  cmake --build "build-release-$compiler" -j "$jobs"
  ctest --test-dir "build-release-$compiler" -j "$jobs" --output-on-failure \
    --timeout 300
done

echo "== Debian package"
BANDGAP_JOBS=$jobs tools/package.sh -DBANDGAP_WERROR=ON
tools/test-package.sh build-deb/bandgap_*.deb

echo "== WebAssembly: the core's tests under Node.js, the page in three engines"
BANDGAP_JOBS=$jobs tools/build-web.sh test -DBANDGAP_WERROR=ON
ctest --test-dir build-web -j "$jobs" --output-on-failure --timeout 300
node build-web/tests/dialogue_screens.js >build-web/screens.txt
cmp build-soft/screens-long-double.txt build-web/screens.txt
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test)
