#!/usr/bin/env bash
# Times whole velmora-cli commands, and the editor's launch to its main window ready, against cp of the same save, in one run, pair by pair (cp, command, cp, command,
# ...), so that a machine that speeds up or slows down meanwhile affects both alike. Prints min / median / max of
# each and of the ratio command / cp, and the command's peak memory (GNU time).
#   benchmarks/whole_commands.sh [SAVE] [RUNS]     (default: a 47 001-person sample made once, 9 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$root/build/apps/cli/velmora-cli
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save=${1:-}
if [ -z "$save" ]; then
  save=$work/world.sav
  "$cli" sample "$save" >/dev/null
fi
runs=${2:-9}

now() { date +%s%N; }
# Prints "min median max" of the numbers on standard input.
stats() { sort -g | awk '{v[NR]=$1} END {printf "%.3f %.3f %.3f", v[1], v[int((NR+1)/2)], v[NR]}'; }

# bench NAME COMMAND...: the word SAVE in COMMAND stands for the save under test.
bench() {
  local name=$1; shift
  local cmd=()
  for a in "$@"; do [ "$a" = SAVE ] && cmd+=("$work/under-test.sav") || cmd+=("$a"); done
  local cps=() cmds=() ratios=()
  for ((i = 0; i <= runs; i++)); do
    cp "$save" "$work/under-test.sav"
    local t0; t0=$(now); cp "$save" "$work/copy.sav"; local t1; t1=$(now)
    "${cmd[@]}" >/dev/null || true
    local t2; t2=$(now)
    ((i == 0)) && continue # a warm-up run
    cps+=("$(( (t1 - t0) / 1000 ))"); cmds+=("$(( (t2 - t1) / 1000 ))")
    ratios+=("$(awk -v a=$(( t2 - t1 )) -v b=$(( t1 - t0 )) 'BEGIN {printf "%.4f", a / b}')")
  done
  local peak
  peak=$({ /usr/bin/time -f %M "${cmd[@]}" >/dev/null; } 2>&1 | tail -n 1)
  printf '%-22s cp ms %-26s command ms %-26s x cp %-22s peak %s KiB\n' "$name" \
    "$(printf '%s\n' "${cps[@]}" | awk '{print $1/1000}' | stats)" \
    "$(printf '%s\n' "${cmds[@]}" | awk '{print $1/1000}' | stats)" \
    "$(printf '%s\n' "${ratios[@]}" | stats)" "$peak"
}

echo "save: $save ($(stat -c %s "$save") bytes), $runs runs each, min median max"
bench "info" "$cli" info SAVE
bench "save" "$cli" save SAVE
for pattern in son '?a?e?n' '*a*e*' '[a-m]*[!x]'; do
  bench "search $pattern" "$cli" search SAVE "$pattern"
done
launch=$root/build/benchmarks/velmora_editor_launch
if [ -x "$launch" ]; then
  # The launch ends by itself once the main window is ready; offscreen unless a display is asked for.
  mkdir -p -m 700 "$work/runtime"
  bench "editor launch" env QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" XDG_RUNTIME_DIR="$work/runtime" "$launch" SAVE
fi
