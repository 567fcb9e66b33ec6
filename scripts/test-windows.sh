#!/usr/bin/env bash
# Builds the Windows zip (scripts/build-windows.sh) and runs the project's tests on its programs under Wine: the core
# and command-line tests, and the window tests on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/windows/run-tests.sh
