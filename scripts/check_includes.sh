#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own: the folders are layered, each may include its own
# and those before it in the order below, never one after it, so that no folder reaches up and none depends on
# another in a circle. A new folder takes its place in the order before anything includes it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first. src/ then apps/; tests, benchmarks and fuzz targets stand above all of it and are not checked.
order=(
  records workspace sample forms ui
  person bulk club scout changes export
  batch import
  shell
  cli editor
)

declare -A rank=()
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

failed=0
while IFS= read -r -d '' file; do
  from=$(basename "$(dirname "$file")")
  if [ -z "${rank[$from]+set}" ]; then
    echo "$file: folder $from has no place in the order of folders (scripts/check_includes.sh)"
    failed=1
    continue
  fi
  # Only quoted includes with a folder name in them; a bare name is the folder's own or a generated header.
  while IFS=: read -r line target; do
    to=${target%%/*}
    if [ -z "${rank[$to]+set}" ]; then
      echo "$file:$line: includes $target, of a folder with no place in the order of folders"
      failed=1
    elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
      echo "$file:$line: $from includes $target, from $to, which stands above it"
      failed=1
    fi
  done < <(awk -F'"' '/^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\/[^"]+"/ { print FNR ":" $2 }' "$file")
done < <(find src apps -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print0 | sort -z)

[ "$failed" -eq 0 ] || { echo "Includes must run from a folder to its own or to one before it in the order."; exit 1; }
