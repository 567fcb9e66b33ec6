#!/usr/bin/env bash
# Pictures of the editor's windows on a real X server (Xvfb) under a window manager (openbox), for checking the
# layout by eye:   scripts/screenshots.sh OUTDIR [BUILD_DIR]
# Writes into OUTDIR (a screen of 1280x900, and the same again in OUTDIR/1280x720 and OUTDIR/1366x768-1.25 for
# small screens, where every window must fit), each window as it draws itself:
#   start-window.png, main-window.png (after a search),
#   player-tab-0.png to -2.png and nonplayer-tab-0.png to -2.png (the editor's three tabs for a player, a non-player),
#   preference-selectors.png (the third tab with both preference selectors up and a club search in the match list),
#   squad-listing.png (the main window listing the player's squad), scout-window.png,
#   club-search.png (the club search with the longest club name chosen),
#   club-window-two-stadiums.png and club-window-no-stadiums.png, changes-window.png (the unsaved changes),
#   progress-window.png and about-box.png;
# and with the frame and title-bar buttons the window manager gave them: framed-start-window.png,
#   framed-main-window.png, framed-scout-window.png, framed-club-window.png and framed-about-box.png;
# and, read back from the X server with xprop, what each window told the window manager about its frame and what
#   the window manager lets the user do with it: frame-frmLoader.txt and the like. Fails when a window may be moved
#   or resized where it must not be, or tells the window manager other hints than the table below.
set -euo pipefail

# Each window's Motif hints as xprop shows them (flags, functions, decorations, input mode, status). Functions:
# resize 0x2, move 0x4, minimise 0x8, maximise 0x10, close 0x20.
frames=(
  "frmLoader 0x3, 0x0, 0xa, 0x0, 0x0"
  "frmMain 0x3, 0x24, 0x1a, 0x0, 0x0"
  "frmScout 0x3, 0x0, 0xa, 0x0, 0x0"
  "frmClub 0x3, 0x4, 0xa, 0x0, 0x0"
  "frmAbout 0x3, 0x0, 0xa, 0x0, 0x0"
  "frmRecon 0x3, 0x4, 0x0, 0x0, 0x0"
  "frmChanges 0x3, 0x26, 0x1e, 0x0, 0x0"
)

check_frames() {
  local dir=$1 failed=0 entry window hints file got functions allowed action name bit has want
  for entry in "${frames[@]}"; do
    window=${entry%% *} hints=${entry#* }
    file=$dir/frame-$window.txt
    if [ ! -f "$file" ]; then
      echo "FRAME: $window was not read back" >&2; failed=1; continue
    fi
    got=$(sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p' "$file")
    if [ "$got" != "$hints" ]; then
      echo "FRAME: $window tells the window manager '$got', not '$hints'" >&2; failed=1
    fi
    functions=$(( $(cut -d, -f2 <<<"$hints") ))
    allowed=$(sed -n 's/^_NET_WM_ALLOWED_ACTIONS(ATOM) = //p' "$file")
    for action in MOVE:4 RESIZE:2 MINIMIZE:8 MAXIMIZE_VERT:16 CLOSE:32; do
      name=${action%:*} bit=${action#*:}
      has=no; [[ ", $allowed," == *", _NET_WM_ACTION_$name,"* ]] && has=yes
      want=no; (( functions & bit )) && want=yes
      [ "$has" = "$want" ] && continue
      case $name in
        MOVE|RESIZE) echo "FRAME: the window manager allows $window ${name,,}: $has, must be $want" >&2; failed=1 ;;
        # openbox keeps these on every window with a title bar, whatever the hints say.
        *) echo "note: the window manager allows $window ${name,,} all the same: $has" >&2 ;;
      esac
    done
  done
  return "$failed"
}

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

# Under xcb, the real platform, not offscreen; a fixed screen size keeps the pictures comparable. Then the same on
# two small laptop screens, into subfolders: 1280x720 at scale 1.0 and 1366x768 at scale 1.25, where a window
# larger than the screen scrolls (taken once more scrolled to its far corner, NAME-scrolled.png).
for screen in "1280x900 1 ." "1280x720 1 1280x720" "1366x768 1.25 1366x768-1.25"; do
  read -r size scale sub <<<"$screen"
  mkdir -p "$out/$sub"
  rm -f "$session/wm-ready"
  xvfb-run -a -s "-screen 0 ${size}x24" env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
      "$root/scripts/screenshots.sh" --session "$session/wm-ready" \
      "$build/apps/editor/velmora-screenshots" "$out/$sub" "$work/league.sav" tor
  ls "$work" | grep -v '^league.sav$' && { echo "component files left behind" >&2; exit 1; }
  check_frames "$out/$sub" || { echo "a window's frame allows what the window must not ($size)" >&2; exit 1; }
done
echo "pictures in $out, $out/1280x720 and $out/1366x768-1.25"
