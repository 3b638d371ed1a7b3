#!/bin/sh
# Builds the Debian package as a Debian package build would: the compiler
# and linker flags of dpkg-buildflags (fortify, stack protector, relro, bind
# now, PIE), the install prefix /usr, then `cpack -G DEB` and lintian.
# The package lands in build-deb/. Extra arguments go to cmake.
set -eu
cd "$(dirname "$0")/.."
build=build-deb

DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

rm -f "$build"/bandgap_*.deb
CXXFLAGS="$cxxflags" LDFLAGS="$ldflags" cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBANDGAP_TESTS=OFF \
  -DBANDGAP_WINDOW=ON "$@" >/dev/null
cmake --build "$build" -j "${BANDGAP_JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/bandgap_*.deb)
echo "$deb"
# Errors fail the build; warnings are shown.
rc=0
lintian --fail-on error "$deb" >"$build/lintian.log" 2>&1 || rc=$?
grep -v 'running with root privileges' "$build/lintian.log" || true
exit $rc
