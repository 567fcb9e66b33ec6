#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; checks the Debian package made from that build; then builds
# the core and command-line tests once more with AddressSanitizer and UndefinedBehaviorSanitizer and runs them. The
# windows' tests need no display. VELMORA_JOBS caps the parallel jobs (all cores by default).
set -euo pipefail
jobs=${VELMORA_JOBS:-$(nproc)}
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/check_includes.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/check-package.sh build

[ -f build-sanitized/build.ninja ] || cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake --build build-sanitized -j "$jobs"
ctest --test-dir build-sanitized --output-on-failure -j "$jobs"
