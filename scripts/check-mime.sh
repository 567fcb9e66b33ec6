#!/usr/bin/env bash
# Checks that the desktop types a save as the editor's and a data file of SPSS, which claims *.sav too, as SPSS's:
# the file type installed beside the system's own types, as a package puts it into /usr/share/mime, and under a
# prefix of its own (through XDG_DATA_DIRS, then XDG_DATA_HOME); asked of gio, of xdg-mime as a desktop without a
# name asks it, and of xdg-mime as GNOME asks it.
#   scripts/check-mime.sh TYPE.XML VELMORA_CLI
set -euo pipefail
xml=$(realpath "$1")
cli=$(realpath "$2")

for tool in update-mime-database gio xdg-mime mimetype; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-mime: skipped, $tool is not installed (scripts/install-deps.sh installs it)"
    exit 0
  fi
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/prefix/share/mime/packages" "$dir/system/share/mime/packages" "$dir/empty" "$dir/files"
cp "$xml" "$dir/prefix/share/mime/packages/"
find /usr/share/mime/packages -maxdepth 1 -name "*.xml" ! -name "$(basename "$xml")" -exec cp {} "$dir/system/share/mime/packages/" \;
cp "$xml" "$dir/system/share/mime/packages/"
update-mime-database "$dir/prefix/share/mime" >/dev/null 2>&1
update-mime-database "$dir/system/share/mime" >/dev/null 2>&1
"$cli" sample "$dir/files/league.sav" --staff 20 >/dev/null
cp "$dir/files/league.sav" "$dir/files/CAREER1.SAV"
# A compressed save is the editor's too: it opens to say that it cannot be edited.
cp "$dir/files/league.sav" "$dir/files/compressed.sav"
printf '\004' | dd of="$dir/files/compressed.sav" conv=notrunc status=none
# The start of an SPSS data file: its magic, then the product line.
printf '$FL2@(#) SPSS DATA FILE MS Windows 20.0.0%24s\002\000\000\000' '' >"$dir/files/survey.sav"

ours=application/x-velmora-save
failures=0
expect() { # WHERE HOW FILE TYPE GOT
  if [ "$5" != "$4" ]; then
    echo "check-mime: $1, $2 types $3 as '$5', not $4"
    failures=$((failures + 1))
  fi
}
for where in "beside the system's types" XDG_DATA_DIRS XDG_DATA_HOME; do
  case $where in
  XDG_DATA_DIRS) env=(XDG_DATA_DIRS="$dir/prefix/share:/usr/share" XDG_DATA_HOME="$dir/empty") ;;
  XDG_DATA_HOME) env=(XDG_DATA_DIRS=/usr/share XDG_DATA_HOME="$dir/prefix/share") ;;
  *) env=(XDG_DATA_DIRS="$dir/system/share" XDG_DATA_HOME="$dir/empty") ;;
  esac
  for file in league.sav CAREER1.SAV compressed.sav survey.sav; do
    want=$ours
    [ $file = survey.sav ] && want=application/x-spss-sav
    path="$dir/files/$file"
    expect "$where" gio $file $want \
      "$(env "${env[@]}" gio info -a standard::content-type "$path" | sed -n 's/^ *standard::content-type: //p')"
    expect "$where" xdg-mime $file $want "$(env -u XDG_CURRENT_DESKTOP "${env[@]}" xdg-mime query filetype "$path")"
    expect "$where" "xdg-mime on GNOME" $file $want \
      "$(env "${env[@]}" XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$path")"
  done
done
if [ $failures -ne 0 ]; then
  echo "check-mime: $failures wrong"
  exit 1
fi
echo "check-mime: saves are typed as $ours, SPSS data as SPSS's"
