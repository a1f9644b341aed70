#!/usr/bin/env bash
# The installed bash completion of tarvilon-cli, loaded the way bash-completion
# loads it when the command is first completed (from the data folder), then
# asked as bash asks it on Tab, line by line: the commands, the options not
# given yet, file names for INPUT and for -o/--output, nothing for a count.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" > /dev/null
mkdir -p "$stage/work/docs"
touch "$stage/work/letter.txt" "$stage/work/notes.enc"

# Each case: the line up to the cursor | the completions, sorted, by spaces.
cases=$(cat <<'END'
tarvilon-cli en|encrypt
tarvilon-cli |decrypt encrypt
tarvilon-cli --ut|--utf8
tarvilon-cli encrypt --ut|--utf8
tarvilon-cli --utf8 d|decrypt
tarvilon-cli -n 5 e|encrypt
tarvilon-cli encrypt --|--count --help --no-sync --output --utf8 --version
tarvilon-cli encrypt --utf8 --no-sync --|--count --help --output --version
tarvilon-cli encrypt -o out.enc -|--count --help --no-sync --utf8 --version -h -n
tarvilon-cli encrypt --output=out.enc --|--count --help --no-sync --utf8 --version
tarvilon-cli encrypt -n 5 --|--help --no-sync --output --utf8 --version
tarvilon-cli encrypt -o |docs letter.txt notes.enc
tarvilon-cli encrypt --output l|letter.txt
tarvilon-cli encrypt --output=n|notes.enc
tarvilon-cli decrypt |docs letter.txt notes.enc
tarvilon-cli decrypt --utf8 l|letter.txt
tarvilon-cli decrypt -- l|letter.txt
tarvilon-cli encrypt -n |
tarvilon-cli encrypt --count=|
tarvilon-cli encrypt --utf8=|
tarvilon-cli encrypt letter.txt |
tarvilon-cli encrypt - |
END
)

cd "$stage/work"
XDG_DATA_DIRS=$stage/usr/share CASES=$cases bash --norc --noprofile -c '
  set -u
  source /usr/share/bash-completion/bash_completion
  __load_completion tarvilon-cli
  registered=$(complete -p tarvilon-cli 2> /dev/null) || { echo "bash-completion found no completion for tarvilon-cli"; exit 1; }
  [[ $registered == *"-F _tarvilon_cli"* ]] || { echo "unexpected completion: $registered"; exit 1; }

  # The words as bash splits the line for a completion function: at blanks,
  # and "=" is a word of its own.
  failures=0
  while IFS="|" read -r line expected; do
    COMP_LINE=$line COMP_POINT=${#line}
    read -ra COMP_WORDS <<< "${line//=/ = }"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tarvilon_cli tarvilon-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " ")
    if [[ $got != "$expected" ]]; then
      echo "\"$line<Tab>\": got \"$got\", expected \"$expected\""
      failures=$((failures + 1))
    fi
  done <<< "$CASES"
  [ $failures -eq 0 ] || exit 1
  echo "completion: all cases right"
'
