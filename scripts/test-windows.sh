#!/usr/bin/env bash
# Builds the Windows zip (scripts/build-windows.sh) and runs the project's tests on its programs under Wine: the core
# and command-line tests, and the window tests on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
source build-win64/windows-env.sh

jobs=${VELMORA_JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8
# A Wine prefix of the tests' own, made once; its server is started here so the tests do not each wait for it.
wineboot --init >/dev/null 2>&1 || true
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build-win64 --output-on-failure -j "$jobs" --timeout 300 || status=$?
wineserver -k 2>/dev/null || true
exit $status
