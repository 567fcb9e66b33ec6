#!/usr/bin/env bash
# The bash completion of velmora-cli, asked as bash asks it: completion_test.sh COMPLETION VELMORA_CLI
set -uo pipefail
completion=$(realpath "$1")
cli=$(realpath "$2")
compopt() { :; } # only bash's own completion may call it
# shellcheck source=/dev/null
source "$completion"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" && mkdir saves && touch league.sav CAREER1.SAV notes.txt
failures=0

# expect LINE WORDS...: the completions of LINE, typed up to its end, are exactly WORDS (in any order).
expect()
{
    local line="$cli ${1}"
    shift
    COMP_LINE=$line COMP_POINT=${#line}
    read -r -a COMP_WORDS <<<"$line"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _velmora_cli
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    want=$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')
    if [[ $got != "$want" ]]; then
        echo "FAIL: '${line#"$cli "}' gave [$got], not [$want]"
        failures=$((failures + 1))
    fi
}

expect "cl" club club-edit club-pref clubs
expect "--v" --version
expect "con" controls
expect "controls frmC" frmClub
expect "edit league.sav 5 txtCa" "txtCaps="
expect "edit league.sav 5 txtCaps=7 txtAtt(4" "txtAtt(4)=" "txtAtt(40)=" "txtAtt(41)="
expect "edit league.sav 5 cmdLis"
expect "edit league.sav 5 txtCaps="
expect "club-edit league.sav 3 txtShort" "txtShortName="
expect "scout league.sav chkE" "chkExpired="
expect "bulk league.sav 5 mnuM" mnuMorale
expect "export league.sav p" people
expect "export league.sav people --format j" json
expect "info " saves league.sav CAREER1.SAV
expect "diff league.sav n" notes.txt

if ((failures)); then
    echo "$failures completion(s) wrong"
    exit 1
fi
echo "every completion as expected"
