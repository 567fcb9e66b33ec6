#!/usr/bin/env bash
# Fuzzes opening, reading, searching, saving and closing a save, then reading a save for comparing and exporting,
# for SECONDS each (default 60), with AddressSanitizer and UndefinedBehaviorSanitizer, from a corpus seeded with
# sample worlds:   scripts/fuzz.sh [SECONDS]
# Inputs that fail are written to fuzz/findings/; each one belongs in a test once understood.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=build-fuzz
# The whole core is instrumented for coverage, not only the targets, so that the fuzzer is led into the code it tests.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_TESTS=OFF \
    -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_BUILD_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    >/dev/null
cmake --build "$build" --target velmora_open_fuzz velmora_compare_fuzz velmora-cli

corpus=$build/corpus
mkdir -p "$corpus" fuzz/findings
for seed in 1 2 3; do
  [ -f "$corpus/sample-$seed.sav" ] || "$build/apps/cli/velmora-cli" sample "$corpus/sample-$seed.sav" \
      --staff 40 --seed "$seed" >/dev/null
done
for target in velmora_open_fuzz velmora_compare_fuzz; do
  "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -artifact_prefix=fuzz/findings/ -print_final_stats=1
done
