#!/usr/bin/env bash
# Times whole velmora-cli commands against the floor of what they must do at least, measured in the same run:
#   - a command that only reads the save: cp of the save into a file that does not exist yet (the copy of the round
#     before is removed in hyperfine's --prepare, outside the timing);
#   - a command that saves: that cp followed by an fsync of the copy (coreutils' `sync FILE`), the least a crash-safe
#     save of a new copy costs.
# Everything runs pinned to one core (taskset) under hyperfine, round by round: each round times the floor and the
# command (warm-up runs first, the order swapped every other round), so that a machine that speeds up or slows down
# meanwhile touches both sides of a ratio alike. The ratio of a round is the command's median over the floor's; the
# table gives min / median / max of that ratio over the rounds, the medians of both in ms, and the peak memory of one
# run of each (GNU time's %M).
# A command that exits with any code but 0 fails the whole run instead of being timed (hyperfine's own rule).
# The editor: exec to its main window mapped, exposed and painted enabled, with its lists filled and its first
# search's rows painted, started as velmora-editor starts, against a bare Qt Widgets window of the same build, to
# mapped, exposed and painted, on the same X server ($DISPLAY, else an Xvfb of its own; skipped without either). Both
# end with _Exit the moment they are ready, so neither counts its teardown; a save that does not open fails the run.
# Left out: the cache effects of a cold disk (the save is in the page cache for every run, as it is for a user
# after the first), the window manager (Xvfb has none), and the editor's second tab, which it builds in the event
# loop's first idle turn after the window is ready (or when the tab is chosen first).
#   benchmarks/whole_commands.sh [SAVE] [ROUNDS] [ONLY]
#   SAVE: default a 47 001-person sample made once; it is copied and never written. ROUNDS: default 7.
#   ONLY: a regular expression; only the lines whose name matches it are timed.
#   VELMORA_BENCH_CORE: the core to pin to (default 14). Needs hyperfine (apt-get install hyperfine) and jq.
#   VELMORA_CLI: the velmora-cli to time, such as a copy of another branch's build (default: this build's).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${VELMORA_CLI:-$root/build/apps/cli/velmora-cli}
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 2; }
for tool in hyperfine jq taskset /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install hyperfine jq util-linux time" >&2; exit 2; }
done
core=${VELMORA_BENCH_CORE:-14}
rounds=${2:-7}
only=${3:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${1:-}" ]; then
  cp -- "$1" "$work/pristine.sav" # the save given is only ever read
else
  "$cli" sample "$work/pristine.sav" >/dev/null
fi
save=$work/under-test.sav
cp "$work/pristine.sav" "$save"
# A second save of the same world with a few edits, for diff.
cp "$work/pristine.sav" "$work/edited.sav"
"$cli" edit "$work/edited.sav" 4 txtCaps=12 >/dev/null
"$cli" bulk "$work/edited.sav" 4 mnuAb200 >/dev/null
rm -f "$work"/edited.sav.*.bak

# What runs before each timed run, outside the timing. A saving command gets the save as it was and no backups, so
# that every run keeps its backup as a first save does.
printf 'rm -f %q\n' "$work/copy.sav" >"$work/floor-prepare.sh"
printf 'rm -f %q %q.*.bak %q\ncp %q %q\n' "$work/out.csv" "$save" "$work/copy.sav" "$work/pristine.sav" "$save" \
  >"$work/save-prepare.sh"
printf 'rm -f %q\n' "$work/out.csv" >"$work/read-prepare.sh"
# The editor ends without its clean-up: what it left beside the save goes before the next run.
printf 'rm -f %q*.dat\n' "$save" >"$work/editor-prepare.sh"

staff=$("$cli" info "$save" | jq .staff)
echo "save: $(stat -c %s "$save") bytes, $staff people; $rounds rounds, pinned to core $core"
echo "ratio: the command's median over the floor's, round by round; min / median / max over the rounds"
printf '%-34s %-9s %9s %9s   %-20s %10s %10s\n' "command" "floor" "floor ms" "cmd ms" "ratio min med max" \
  "peak MB" "floor MB"

# peak CMD...: the command's peak resident memory in MB, one run after the preparation given in $prep.
peak() {
  bash "$prep"
  /usr/bin/time -o "$work/peak.txt" -f %M "$@" >/dev/null 2>&1 || { echo "$*: failed" >&2; exit 1; }
  awk '{printf "%.1f", $1 / 1024}' "$work/peak.txt"
}

# bench NAME KIND COMMAND...   KIND: read (floor: cp), save (floor: cp + fsync of the copy) or window (floor: a bare
# Qt window to mapped). The command's words are passed on as they are, quoted.
bench() {
  local name=$1 kind=$2; shift 2
  [[ $name =~ $only ]] || return 0
  local floor shell=(-N) floorName floorPeakCmd=(cp "$save.floor" "$work/copy.sav")
  if [ "$kind" = window ]; then
    floor=$bare
    floorName="bare Qt"
    floorPeakCmd=("$bare")
    prep=$work/editor-prepare.sh
  elif [ "$kind" = save ]; then
    # Two programs in a row need a shell; hyperfine takes the shell's own start off both sides.
    floor="cp $save.floor $work/copy.sav && sync $work/copy.sav"
    floorName="cp+fsync"
    shell=(--shell=bash)
    prep=$work/save-prepare.sh
  else
    floor="cp $save.floor $work/copy.sav"
    floorName="cp"
    prep=$work/read-prepare.sh
  fi
  cp "$work/pristine.sav" "$save.floor" # the floor copies a file of its own, not the one the command rewrites
  # Each word in single quotes, so that a shell (the floor of a saving command needs one) takes `Index<20` as it is.
  local command="" word
  for word in "$@"; do command+="'${word//\'/\'\\\'\'}' "; done
  local ratios=() floors=() cmds=()
  for ((r = 0; r < rounds; r++)); do
    local order=(-n floor --prepare "bash $work/floor-prepare.sh" "$floor" -n cmd --prepare "bash $prep" "$command")
    ((r % 2)) && order=(-n cmd --prepare "bash $prep" "$command" -n floor --prepare "bash $work/floor-prepare.sh" "$floor")
    if ! taskset -c "$core" hyperfine "${shell[@]}" --style none --warmup 2 --runs 5 \
      --export-json "$work/round.json" "${order[@]}" >"$work/hyperfine.log" 2>&1; then
      echo "$name: a run failed (unexpected exit code?), not timed:" >&2
      cat "$work/hyperfine.log" >&2
      "$@" >&2 || true
      exit 1
    fi
    local line
    line=$(jq -r '(.results | map({(.command): .median}) | add) as $m | "\($m.floor) \($m.cmd)"' "$work/round.json")
    floors+=("${line% *}"); cmds+=("${line#* }")
    ratios+=("$(awk -v f="${line% *}" -v c="${line#* }" 'BEGIN {printf "%.3f", c / f}')")
  done
  local med='sort -g | awk "{v[NR]=\$1} END {printf \"%.1f\", v[int((NR+1)/2)] * 1000}"'
  local ratioStats
  ratioStats=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{v[NR]=$1} END {printf "%.2f %.2f %.2f", v[1], v[int((NR+1)/2)], v[NR]}')
  local cmdPeak floorPeak
  cmdPeak=$(peak "$@")
  prep=$work/floor-prepare.sh
  floorPeak=$(peak "${floorPeakCmd[@]}")
  printf '%-34s %-9s %9s %9s   %-20s %10s %10s\n' "$name" "$floorName" \
    "$(printf '%s\n' "${floors[@]}" | eval "$med")" "$(printf '%s\n' "${cmds[@]}" | eval "$med")" "$ratioStats" \
    "$cmdPeak" "$floorPeak"
  rm -f "$save.floor"
}

# The names a search scanned: all of them, unless its list filled up (500 rows) before the end.
scanned() {
  "$cli" search "$save" "$1" | jq --argjson all "$staff" 'if (.rows | length) >= 500 then .rows[-1].staff + 1 else $all end'
}

bench "info" read "$cli" info "$save"
# Patterns of every kind the search language has; "#" and "*" alone are refused as too short, so they are not timed.
for pattern in son '?a?e?n' '*a*e*' '[a-m]*[!x]' zzqx; do
  bench "search $pattern ($(scanned "$pattern") names)" read "$cli" search "$save" "$pattern"
done
bench "search by staff index" read "$cli" search "$save" 4711
bench "person" read "$cli" person "$save" 4
bench "squad" read "$cli" squad "$save" 4
bench "club" read "$cli" club "$save" 5
bench "clubs" read "$cli" clubs "$save" Spor
bench "scout" read "$cli" scout "$save" 'txtRating(0)=150'
bench "diff" read "$cli" diff "$work/pristine.sav" "$work/edited.sav"
bench "export people --format csv --out" read "$cli" export "$save" people --format csv --out "$work/out.csv"
# What that export must do at least besides opening and closing (the info line): its table written into a new file
# and waited for until it is on the disk, as the export does; here dd, with no table to make. The two lines
# together are the least the export's ratio can be.
if [[ "export table written and synced" =~ $only ]]; then
  "$cli" export "$save" people --format csv --out "$work/table.csv" >/dev/null
  bench "export table written and synced" read dd if="$work/table.csv" of="$work/out.csv" bs=1M conv=fsync status=none
fi
bench "save" save "$cli" save "$save"
bench "edit" save "$cli" edit "$save" 4 txtCaps=12
bench "bulk" save "$cli" bulk "$save" 4 mnuAb200
bench "club-edit" save "$cli" club-edit "$save" 5 txtAvgAttendance=30000
# A batch prints every change it saved: those of 20 people, or of 10 000 (2.5 MB of JSON).
bench "batch, 20 people" save "$cli" batch "$save" people --where 'Index<20' --set Caps+=1
bench "batch, 10 000 people" save "$cli" batch "$save" people --where 'Index<10000' --set Caps+=1

launch=$root/build/benchmarks/velmora_editor_launch
bare=$root/build/benchmarks/velmora_bare_window
if [[ "editor" =~ $only ]] && [ -x "$launch" ] && [ -x "$bare" ]; then
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    display=:$((200 + RANDOM % 500))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
    for ((i = 0; i < 50; i++)); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    export DISPLAY=$display
  fi
  if [ -n "${DISPLAY:-}" ]; then
    # A settings folder of its own, which the first run writes the save's folder into, as a user's first open does.
    mkdir -p -m 700 "$work/runtime" "$work/config"
    export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
    bench "editor to its main window ready" window "$launch" --exit-at-ready "$save"
    # What no launch of the editor can go below: the bare window with the editor's open of the save before it shows,
    # and besides with a line of text in it (the fonts). Their ratios are the floor of the editor's.
    bench "editor's floor: bare + the open" window "$bare" --open "$save"
    bench "editor's floor: bare + open + text" window "$bare" --text --open "$save"
  else
    echo "editor: skipped, no X display and no Xvfb (apt-get install xvfb)"
  fi
fi
