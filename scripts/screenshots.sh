#!/usr/bin/env bash
# Pictures of the editor's windows on a real X server (Xvfb) under a window manager (openbox), for checking the
# layout by eye:   scripts/screenshots.sh OUTDIR [BUILD_DIR]
# Writes into OUTDIR, each window as it draws itself:
#   start-window.png, main-window.png (after a search),
#   player-tab-0.png to -2.png and nonplayer-tab-0.png to -2.png (the editor's three tabs for a player, a non-player),
#   preference-selectors.png (the third tab with both preference selectors up and a club search in the match list),
#   squad-listing.png (the main window listing the player's squad), scout-window.png,
#   club-search.png (the club search with the longest club name chosen),
#   club-window-two-stadiums.png and club-window-no-stadiums.png, changes-window.png (the unsaved changes),
#   progress-window.png and about-box.png;
# and with the frame and title-bar buttons the window manager gave them: framed-start-window.png,
#   framed-main-window.png, framed-scout-window.png and framed-club-window.png.
set -euo pipefail

if [ "${1:-}" = "--session" ]; then
  # Inside the X server: openbox first, touching a file once it manages the screen, then the pictures.
  shift
  ready=$1; shift
  openbox --startup "touch $ready" 2>"$ready.log" &
  wm=$!
  for _ in $(seq 100); do [ -f "$ready" ] && break; sleep 0.1; done
  [ -f "$ready" ] || { echo "openbox did not start" >&2; cat "$ready.log" >&2; exit 1; }
  status=0
  "$@" || status=$?
  kill "$wm"
  exit "$status"
fi

out=${1:?usage: scripts/screenshots.sh OUTDIR [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build}
mkdir -p "$out"
out=$(cd "$out" && pwd)

ninja -C "$build" velmora-cli velmora-screenshots >/dev/null
work=$(mktemp -d)
session=$(mktemp -d)
trap 'rm -rf "$work" "$session"' EXIT
"$build/apps/cli/velmora-cli" sample "$work/league.sav" --staff 2000 --seed 3 >/dev/null

# Under xcb, the real platform, not offscreen; a fixed screen size keeps the pictures comparable.
xvfb-run -a -s "-screen 0 1280x900x24" env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
    "$root/scripts/screenshots.sh" --session "$session/wm-ready" \
    "$build/apps/editor/velmora-screenshots" "$out" "$work/league.sav" tor
ls "$work" | grep -v '^league.sav$' && { echo "component files left behind" >&2; exit 1; }
echo "pictures in $out"
