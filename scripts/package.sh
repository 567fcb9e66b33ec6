#!/usr/bin/env bash
# Builds the Debian package, dist/velmora-editor_<version>-1_<arch>.deb: a Release build of both programs in a
# folder of its own (build-deb/), with Debian's hardening flags, packed by CPack and checked by lintian and the
# desktop's validators (scripts/check-package.sh). Install it with `apt install ./dist/velmora-editor_*.deb`.
# VELMORA_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [ ! -f build-deb/build.ninja ]; then
  cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
fi
cmake --build build-deb -j "${VELMORA_JOBS:-$(nproc)}"
scripts/check-package.sh build-deb
mkdir -p dist
cp build-deb/package/velmora-editor_*.deb dist/
ls dist/velmora-editor_*.deb
