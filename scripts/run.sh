#!/usr/bin/env bash
# Installs what is missing, builds, and opens the editor on SAVE, or on a sample world made once when none is given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
save="${1:-}"
if [ -z "$save" ]; then
  save="sample/world.sav"
  if [ ! -f "$save" ]; then
    mkdir -p sample
    build/apps/cli/velmora-cli sample "$save" >/dev/null
  fi
fi
exec build/apps/editor/velmora-editor "$save"
