# bash completion for tarvilon-cli: the two commands, the options (each one
# only until it is given: the program takes every option once), file names
# for INPUT and for -o/--output, nothing for a count.

_tarvilon_cli() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -o | --output)
            _filedir
            return
            ;;
        -n | --count)
            return  # a number: nothing to offer
            ;;
    esac
    $split && return  # --count=... or an unknown --option=...

    # What the words before the cursor already hold: the operands (the command,
    # then INPUT), which options, whether "--" ended the options.
    local operands=0 options_ended=false i word
    local -A given=()
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if $options_ended; then
            ((operands++))
            continue
        fi
        case $word in
            --) options_ended=true ;;
            -o | --output | -n | --count) given[$word]=1; ((i++)) ;;
            --output=* | -o?*) given[--output]=1 ;;
            --count=* | -n?*) given[--count]=1 ;;
            -) ((operands++)) ;;  # standard input
            -*) given[$word]=1 ;;
            *) ((operands++)) ;;
        esac
    done

    if [[ $cur == -* ]] && ! $options_ended; then
        local candidates=() pair
        # Short and long forms of one option, as given alongside.
        for pair in "-n --count" "-o --output" "--utf8" "--no-sync" "-h --help" "--version"; do
            local taken=false form
            for form in $pair; do [[ -n ${given[$form]-} ]] && taken=true; done
            $taken || candidates+=($pair)
        done
        COMPREPLY=($(compgen -W "${candidates[*]}" -- "$cur"))
        return
    fi

    case $operands in
        0) COMPREPLY=($(compgen -W "encrypt decrypt" -- "$cur")) ;;
        1) _filedir ;;  # INPUT
        *) ;;           # one input at most
    esac
} &&
    complete -F _tarvilon_cli tarvilon-cli
