# Completion of velmora-cli in bash: its subcommands, the saves and files its commands take, the choices of an
# argument, and the control names that edit, club-edit and scout set. All of it is asked of velmora-cli itself
# (its --help and `velmora-cli controls WINDOW`), so the completion stays true to the program installed.

# The positionals of a subcommand, in order, from its usage line ("... edit [OPTIONS] SAVE STAFF [SETTINGS...]").
_velmora_cli_positionals()
{
    "$1" "$2" --help 2>/dev/null | sed -n 's/^Usage: .* \[OPTIONS\] //p' | tr -d '[].'
}

# The choices of a positional that takes one of a set ("  KIND TEXT:{people,clubs} REQUIRED").
_velmora_cli_choices()
{
    "$1" "$2" --help 2>/dev/null | sed -n "s/^  $3 [A-Z]*:{\([^}]*\)}.*/\1/p" | tr ',' ' '
}

# The controls of a window that a setting can change (no buttons or frames), each followed by "=".
_velmora_cli_controls()
{
    "$1" controls "$2" 2>/dev/null | awk '
        /"kind":/ { kind = $2; gsub(/[",]/, "", kind) }
        /"name":/ { name = $2; gsub(/[",]/, "", name); if (kind != "button" && kind != "panel") print name "=" }'
}

_velmora_cli()
{
    local program=${COMP_WORDS[0]}
    # Split the line as the user typed it: bash also breaks words at "=" and ":", which settings contain.
    local line=${COMP_LINE:0:COMP_POINT}
    local -a words
    read -r -a words <<<"$line"
    [[ $line == *[[:space:]] || ${#words[@]} -eq 0 ]] && words+=("")
    local cur=${words[-1]}
    local plain=${cur//\\/}
    COMPREPLY=()

    local sub="" n=0 i
    for ((i = 1; i < ${#words[@]} - 1; i++)); do
        [[ ${words[i]} == -* ]] && continue
        if [[ -z $sub ]]; then sub=${words[i]}; else ((n++)); fi
    done

    if [[ -z $sub ]]; then
        local subs
        subs=$("$program" --help 2>/dev/null | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p')
        mapfile -t COMPREPLY < <(compgen -W "--help --version $subs" -- "$cur")
        return
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$("$program" "$sub" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # The value of an option that takes one.
    local previous=${words[-2]}
    if [[ $previous == --format ]]; then
        mapfile -t COMPREPLY < <(compgen -W "csv json" -- "$cur")
        return
    elif [[ $previous == --out ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
    elif [[ $previous == --* ]]; then
        return
    fi

    local -a positionals
    read -r -a positionals <<<"$(_velmora_cli_positionals "$program" "$sub")"
    ((${#positionals[@]})) || return
    local index=$n
    ((index >= ${#positionals[@]})) && index=$((${#positionals[@]} - 1))
    local name=${positionals[index]}
    case $name in
    SAVE | OLD | NEW | BACKUP | OUT)
        compopt -o filenames 2>/dev/null
        if [[ $name == SAVE ]]; then
            # Saves, in any letter case, and the folders on the way to them.
            mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.[sS][aA][vV]' -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
        ;;
    SETTINGS)
        [[ $cur == *=* ]] && return
        local window
        case $sub in
        edit) window=frmMain ;;
        club-edit) window=frmClub ;;
        scout) window=frmScout ;;
        *) return ;;
        esac
        # Quoted as bash needs it ("txtAtt\(5\)="), with no space after the "=".
        compopt -o filenames -o nospace 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -W "$(_velmora_cli_controls "$program" "$window")" -- "$plain")
        ;;
    *)
        mapfile -t COMPREPLY < <(compgen -W "$(_velmora_cli_choices "$program" "$sub" "$name")" -- "$cur")
        ;;
    esac
}

complete -F _velmora_cli velmora-cli
