#!/usr/bin/env bash
# Installs, with apt-get, every Debian 12 package that building, running and testing the editor needs; with
# --tests also what only the tests use (LibreOffice, for the round trip of a table through a spreadsheet).
# Does nothing when they are all there already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core xvfb xauth openbox x11-utils
  # The package and what the desktop makes of it: building and checking the .deb, its metainfo, desktop entry,
  # manual pages, and how the desktop types a save.
  dpkg-dev lintian appstream desktop-file-utils help2man
  shared-mime-info xdg-utils libglib2.0-bin libfile-mimeinfo-perl
)
[ "${1:-}" = --tests ] && packages+=(libreoffice-calc-nogui)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends -o Dpkg::Use-Pty=0 "${missing[@]}" >/dev/null
