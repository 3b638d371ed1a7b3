#!/bin/sh
# Builds everything and runs every check: formatting, the test suite with
# g++, again with the software extended type and on 64-bit ARM under qemu
# (both compared screen for screen with the first), the fuzzers for a
# bounded time, the test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), clang-tidy, the test suite in
# Release builds of g++ and clang, the Debian package: built with Debian's
# compiler flags, checked by lintian, installed, run and removed, and the
# WebAssembly build: the core's tests under Node.js and the web page in
# chromium, Firefox and WebKit. Warnings are errors here (BANDGAP_WERROR).
#
#   tools/test.sh                  every stage, in this order (as CI runs it)
#   tools/test.sh asan tidy        the stages named, in the order given
#   BANDGAP_STAGES="gcc soft" tools/test.sh
#   BANDGAP_JOBS=6 tools/test.sh   at most 6 jobs at a time (all processors)
#
# Stages: format gcc soft aarch64 fuzz asan tidy release package web
set -eu
cd "$(dirname "$0")/.."
all_stages="format gcc soft aarch64 fuzz asan tidy release package web"
stages=${*:-${BANDGAP_STAGES:-$all_stages}}
for stage in $stages; do
  case " $all_stages " in
    *" $stage "*) ;;
    *) echo "unknown stage '$stage'; stages: $all_stages" >&2; exit 2 ;;
  esac
done

tools/install-deps.sh test
jobs=${BANDGAP_JOBS:-$(nproc)}
fuzz_seconds=${BANDGAP_FUZZ_SECONDS:-60}

# Configures build folder $1 with the CMake options after it.
configure() {
  dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DBANDGAP_WERROR=ON "$@" >/dev/null
}

# Builds folder $1 and runs its tests.
build_and_test() {
  cmake --build "$1" -j "$jobs"
  ctest --test-dir "$1" -j "$jobs" --output-on-failure --timeout 300
}

# Configures build folder $1 with the options after it, builds and tests it.
check() {
  configure "$@"
  build_and_test "$1"
}

gcc_options="-DCMAKE_CXX_COMPILER=g++ -DBANDGAP_TESTS=ON -DBANDGAP_BENCHMARKS=ON"

# The screens of the scripted runs in the long double build (the g++ one),
# which every other build must show byte for byte.
reference_screens=build/screens-long-double.txt
make_reference_screens() {
  # shellcheck disable=SC2086
  configure build $gcc_options
  cmake --build build -j "$jobs" --target dialogue_screens
  build/tests/dialogue_screens >"$reference_screens"
}

stage_format() {
  echo "== formatting"
  # shellcheck disable=SC2046
  clang-format --dry-run --Werror $(git ls-files 'src/*.cpp' 'src/*.h' \
    'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'fuzz/*.cpp' | grep -v '/font8x')
}

stage_gcc() {
  echo "== g++ build and tests"
  # shellcheck disable=SC2086
  check build $gcc_options
}

stage_soft() {
  echo "== software extended type: tests, and the screens of the long double build"
  configure build-soft -DCMAKE_CXX_COMPILER=g++ -DBANDGAP_TESTS=ON \
    -DBANDGAP_SOFT_EXTENDED=ON
  # A change of compiler wipes the cache, and the option with it.
  grep -q '^BANDGAP_SOFT_EXTENDED:BOOL=ON$' build-soft/CMakeCache.txt ||
    { echo "build-soft lost BANDGAP_SOFT_EXTENDED: remove it and rerun"; exit 1; }
  build_and_test build-soft
  make_reference_screens
  build-soft/tests/dialogue_screens >build-soft/screens.txt
  cmp "$reference_screens" build-soft/screens.txt
}

stage_aarch64() {
  echo "== 64-bit ARM: cross build, tests and screens under qemu"
  # No window program here (no SDL2 for the target).
  check build-aarch64 \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
    -DBANDGAP_TESTS=ON -DBANDGAP_WINDOW=OFF
  make_reference_screens
  qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/tests/dialogue_screens \
    >build-aarch64/screens.txt
  cmp "$reference_screens" build-aarch64/screens.txt
}

stage_fuzz() {
  echo "== fuzzers (${fuzz_seconds}s each)"
  configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBANDGAP_FUZZ=ON \
    -DBANDGAP_TESTS=OFF -DBANDGAP_WINDOW=OFF
  cmake --build build-fuzz -j "$jobs"
  for fuzzer in build-fuzz/fuzz/*_fuzz; do
    "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 2>&1 | tail -n 3
  done
}

asan_options="-DCMAKE_CXX_COMPILER=clang++ -DBANDGAP_SANITIZE=ON -DBANDGAP_TESTS=ON"

stage_asan() {
  echo "== clang with AddressSanitizer and UBSan: build and tests"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1
  # shellcheck disable=SC2086
  check build-asan $asan_options
  unset ASAN_OPTIONS UBSAN_OPTIONS
}

stage_tidy() {
  echo "== clang-tidy"
  # The compile commands of the sanitized build.
  # shellcheck disable=SC2086
  configure build-asan $asan_options
  # shellcheck disable=SC2046
  run-clang-tidy -quiet -p build-asan -j "$jobs" \
    $(git ls-files 'src/*.cpp' | grep -v '/font8x') >build-asan/clang-tidy.log 2>&1 ||
    { grep -E 'error:|warning:' build-asan/clang-tidy.log | sort -u; exit 1; }
}

stage_release() {
  for compiler in g++ clang++; do
    echo "== Release build with $compiler and tests"
    check "build-release-$compiler" -DCMAKE_CXX_COMPILER="$compiler" \
      -DCMAKE_BUILD_TYPE=Release
  done
}

stage_package() {
  echo "== Debian package"
  BANDGAP_JOBS=$jobs tools/package.sh -DBANDGAP_WERROR=ON
  tools/test-package.sh build-deb/bandgap_*.deb
}

stage_web() {
  echo "== WebAssembly: the core's tests under Node.js, the page in three engines"
  BANDGAP_JOBS=$jobs tools/build-web.sh test -DBANDGAP_WERROR=ON
  ctest --test-dir build-web -j "$jobs" --output-on-failure --timeout 300
  make_reference_screens
  node build-web/tests/dialogue_screens.js >build-web/screens.txt
  cmp "$reference_screens" build-web/screens.txt
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test)
}

for stage in $stages; do
  "stage_$stage"
done
