#!/usr/bin/env bash
# The tests of build-win64/ under Wine, on the X display this is given (scripts/test-windows.sh runs it in Xvfb).
set -uo pipefail
cd "$(dirname "$0")/../.."
source build-win64/windows-env.sh
jobs=${VELMORA_JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8
# Wine's server keeps the display it was started with: a fresh one, on this display, made ready before the tests.
# It stays until the end (-p): left to itself it quits a few seconds after its last program, and a test started in
# that moment dies with "recvmsg: Connection reset by peer".
wineserver -k 2>/dev/null
wineserver -p
wineboot --init >/dev/null 2>&1
windows='editor_windows|person_editor|main_window|end_to_end|form_binding|scout_window|club_window|changes_window|batch_window|import_window|desktop'
status=0
ctest --test-dir build-win64 --output-on-failure -j "$jobs" --timeout 300 -E "^($windows)\$" || status=$?
# The window tests one at a time: they share one X server, and so its keyboard focus. Two are left out: under Wine on
# a bare X server, with no window manager, the focus does not follow a window shown (end_to_end) and a window's frame
# gets flags of Wine's own (main_window).
ctest --test-dir build-win64 --output-on-failure -j 1 --timeout 300 -R "^($windows)\$" -E '^(end_to_end|main_window)$' \
    || status=$?
wineserver -k 2>/dev/null
exit $status
