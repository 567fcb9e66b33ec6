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
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

# The window tests all at once, each on an X server and a Wine prefix of its own: one X server's keyboard focus
# cannot be shared, and under Wine they spend most of their time waiting, not computing. A prefix is the ready one
# linked file by file: Wine only reads its files, and replaces its registry files whole by renaming. Each server is
# booted before its test, as the background programs the first program of a server starts would keep the test's
# output open, and ctest waits for that. Two are left out: under Wine on a bare X server, with no window manager, the
# focus does not follow a window shown (end_to_end) and a window's frame gets flags of Wine's own (main_window).
tests=$(ctest --test-dir build-win64 -N -R "^($windows)\$" -E '^(end_to_end|main_window)$' |
        sed -nE 's/^ *Test +#[0-9]+: +([^ ]+)$/\1/p')
logs=build-win64/window-tests
rm -rf "$logs"
mkdir -p "$logs"
run_alone() {
  local name=$1 prefix=$logs/$1.wine display
  cp -al "$WINEPREFIX" "$prefix"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$logs/$name.display" 2>/dev/null &
  local xvfb=$!
  while [ ! -s "$logs/$name.display" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "no X server for $name"; rm -rf "$prefix"; return 1; }
    sleep 0.1
  done
  display=:$(cat "$logs/$name.display")
  (
    export DISPLAY=$display WINEPREFIX=$PWD/$prefix
    wineserver -p
    wineboot >/dev/null 2>&1
    ctest --test-dir build-win64 --output-on-failure --timeout 300 -R "^$name\$"
    status=$?
    wineserver -k 2>/dev/null
    exit $status
  ) > "$logs/$name.log" 2>&1
  local status=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$prefix"
  return $status
}
pids=() names=()
for name in $tests; do
  run_alone "$name" &
  pids+=($!) names+=("$name")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    grep -E '^ *1/1 Test' "$logs/${names[$i]}.log"
  else
    status=1
    echo "${names[$i]} failed:"
    cat "$logs/${names[$i]}.log"
  fi
done
exit $status
