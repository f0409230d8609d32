#!/usr/bin/env bash
# Builds the Debian package build/package/duemark_VERSION_ARCH.deb with CPack:
# a Release build with Debian's hardening flags, stripped, installed under
# /usr. Prints the package's path last. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
need_packages "${PACKAGE_PACKAGES[@]}"
build=build/package
# dpkg-buildflags gives what Debian builds its own packages with (fortify,
# stack protector, relro, bindnow); CMake reads CXXFLAGS and LDFLAGS when it
# first configures the tree. The C++ runtime stays Debian's shared one.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUEMARK_TESTS=OFF \
    -DDUEMARK_STATIC_RUNTIME=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/duemark_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/duemark_*.deb
