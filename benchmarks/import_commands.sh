#!/usr/bin/env bash
# Times velmora-cli import of an unchanged table against the export that wrote it, and run of a script of 20 edits
# against one edit, each beside cp of the same save into a new file, interleaved round by round (cp, export,
# import, edit, run, cp, ...) on one pinned processor, so that a machine that speeds up or slows down meanwhile
# affects all alike. Prints min / median / max of each, and of the ratios taken within each round.
#   benchmarks/import_commands.sh [SAVE] [RUNS]     (default: a 47 001-person sample made once, 9 runs)
#   VELMORA_BENCH_CORE: the core to pin to (default 14), as in the other benchmarks.
# Left out of every timing: making the fresh copy of the save each editing command runs on, and deleting what the
# round wrote. The import's table is the export of the save as it is, so the import finds nothing to write and does
# not save; the edits save, each keeping its first backup as a second name of the save.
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
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${VELMORA_BENCH_CORE:-14}"); fi

"$cli" export "$save" people --out "$work/table.csv" >/dev/null
: > "$work/script.txt"
for k in $(seq 20 39); do echo "edit $k txtCaps=$((k + 1))" >> "$work/script.txt"; done

now() { date +%s%N; }
stats() { sort -g | awk '{v[NR]=$1} END {printf "%8.3f %8.3f %8.3f", v[1], v[int((NR+1)/2)], v[NR]}'; }
# Milliseconds the command takes, its output dropped.
timed() {
  local t0 t1
  t0=$(now)
  "${pin[@]}" "$@" >/dev/null 2>&1 || true
  t1=$(now)
  echo $(( (t1 - t0) / 1000 ))
}
fresh() { rm -f "$work"/under-test.sav*; cp "$save" "$work/under-test.sav"; }

declare -A took
for ((i = 0; i <= runs; i++)); do
  fresh
  cp_us=$(timed cp "$save" "$work/copy-$i.sav"); rm -f "$work/copy-$i.sav"
  export_us=$(timed "$cli" export "$work/under-test.sav" people --out "$work/export-$i.csv")
  rm -f "$work/export-$i.csv"
  import_us=$(timed "$cli" import "$work/under-test.sav" people "$work/table.csv")
  fresh
  edit_us=$(timed "$cli" edit "$work/under-test.sav" 20 txtCaps=21)
  fresh
  run_us=$(timed "$cli" run "$work/under-test.sav" "$work/script.txt")
  ((i == 0)) && continue # a warm-up round
  for n in cp export import edit run; do v=${n}_us; took[$n]+="${!v} "; done
  took[import/export]+="$(awk -v a="$import_us" -v b="$export_us" 'BEGIN {printf "%.4f", a / b}') "
  took[run/edit]+="$(awk -v a="$run_us" -v b="$edit_us" 'BEGIN {printf "%.4f", a / b}') "
done

echo "save: $save ($(stat -c %s "$save") bytes), ${pin[*]:-unpinned}, $runs rounds, min median max"
for n in cp export import edit run; do
  printf '%-24s ms %s\n' "$n" "$(tr ' ' '\n' <<< "${took[$n]}" | grep . | awk '{print $1 / 1000}' | stats)"
done
ratio() { tr ' ' '\n' <<< "${took[$1]}" | grep . | stats; }
printf '%-24s    %s   (goal: at most 2)\n' "import / export" "$(ratio import/export)"
printf '%-24s    %s   (goal: at most 1.5)\n' "run of 20 edits / edit" "$(ratio run/edit)"
