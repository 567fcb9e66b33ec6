#!/usr/bin/env bash
# Packs the .deb from a build folder that is already built (build/ by default) and checks what it installs:
# lintian finds no error, the AppStream metainfo and the desktop entry validate (the entry without a hint), every
# icon size, manual page and the completion are in it, the file type of saves wins over SPSS's, and the completion
# names what velmora-cli takes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package" >"$build/cpack.log" 2>&1 \
  || { cat "$build/cpack.log"; exit 1; }
deb=$(echo "$build"/package/velmora-editor_*.deb)
lintian --fail-on error "$deb" 2>/dev/null || { echo "check-package: lintian found errors in $deb"; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
expected=(usr/bin/velmora-editor usr/bin/velmora-cli usr/share/man/man1/velmora-editor.1.gz
  usr/share/man/man1/velmora-cli.1.gz usr/share/bash-completion/completions/velmora-cli
  usr/share/mime/packages/velmora-save.xml usr/share/applications/velmora-editor.desktop
  usr/share/doc/velmora-editor/copyright usr/share/doc/velmora-editor/changelog.Debian.gz)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/velmora-editor.png")
done
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || { echo "check-package: the package lacks /$file"; exit 1; }
done

appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >/dev/null \
  || { appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml; exit 1; }
hints=$(desktop-file-validate "$share/applications/velmora-editor.desktop" 2>&1) || true
[ -z "$hints" ] || { echo "check-package: desktop-file-validate: $hints"; exit 1; }

scripts/check-mime.sh "$share/mime/packages/velmora-save.xml" "$root/usr/bin/velmora-cli"
tests/desktop/completion_test.sh "$share/bash-completion/completions/velmora-cli" "$root/usr/bin/velmora-cli"
echo "check-package: $(basename "$deb") is whole, lintian finds no error"
