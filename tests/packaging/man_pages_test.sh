#!/usr/bin/env bash
# The installed manual pages, in English and in Russian: found by man (man -L
# ru for the Russian ones), formatted without a single groff warning (as
# lintian formats them; the English ones in the C locale too, where the
# Russian letters have no glyphs), and saying what the programs do.
# tarvilon-cli(1) shows every option of --help (the Russian page of the
# Russian --help), its version and examples, and a pairing table that the
# program itself confirms pair by pair; tarvilon(1) names the window's output
# files and every message text the commands show.
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" > /dev/null
export LC_ALL=C.UTF-8 MANPATH=$stage/usr/share/man MANWIDTH=200
unset LANGUAGE  # the English pages and the English --help, whatever the caller speaks
cli=$stage/usr/bin/tarvilon-cli
fail() { echo "$*"; exit 1; }

for language in en ru; do
  folder=$stage/usr/share/man/man1
  [ $language = ru ] && folder=$stage/usr/share/man/ru/man1
  for name in tarvilon tarvilon-cli; do
    page=$(man -L $language -w "$name")
    [ "$page" = "$folder/$name.1.gz" ] || fail "man -L $language finds $name at $page"
    warnings=$( { gzip -dc "$page" | groff -man -Tutf8 -k -ww -z; } 2>&1)
    [ -z "$warnings" ] || fail "groff on $name(1) ($language): $warnings"
    warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "man on $name(1) ($language): $warnings"
    if [ $language = en ]; then
      warnings=$(LC_ALL=C man --warnings -l "$page" 2>&1 > /dev/null)
      [ -z "$warnings" ] || fail "man on $name(1) in the C locale: $warnings"
    fi
    man -l "$page" > "$stage/$name.$language.txt"
  done
done

# tarvilon-cli(1) in a language: every option its --help lists, the version,
# the sections the page adds, the examples of --help, each whole on a line of
# its own, and the pairing table: each plain character's Windows-1251 code as
# the page gives it, and the program enciphers it to the page's partner and
# back. The Russian help is the program's in a Russian locale (LANGUAGE
# chooses it in C.UTF-8).
check_cli_page() {
  local language=$1 text=$stage/tarvilon-cli.$1.txt examples_heading=$2 pairing=$3 stop=$4 comma=$5 space=$6
  shift 6
  local help
  help=$(if [ "$language" = ru ]; then LANGUAGE=ru "$cli" --help; else "$cli" --help; fi)
  for option in $(printf '%s\n' "$help" | grep -oE '(^|[ [|])--?[a-z][a-z0-9-]*' | tr -d ' [|' | sort -u); do
    grep -qe "$option\b" "$text" || fail "tarvilon-cli(1) ($language) lacks the option $option"
  done
  grep -q "^$("$cli" --version) " "$text" || fail "tarvilon-cli(1) ($language) is not of version $("$cli" --version)"
  for section in "$@" "$pairing"; do
    grep -qx "$section" "$text" || fail "tarvilon-cli(1) ($language) has no section $section"
  done
  printf '%s\n' "$help" | sed -n "/^$examples_heading:/,/^\$/s/^ *\(tarvilon-cli .*\)/\1/p" > "$stage/examples"
  [ -s "$stage/examples" ] || fail "tarvilon-cli --help ($language) shows no examples"
  while IFS= read -r example; do
    grep -qxF "       $example" <(sed -n "/^$examples_heading\$/I,/^[^ ]/p" "$text" | sed 's/^ *\(tarvilon-cli\)/       \1/') ||
      fail "the examples of tarvilon-cli(1) ($language) lack: $example"
  done < "$stage/examples"
  local pairs=0
  while IFS=$'\t' read -r plain code cipher; do
    [ "$(printf '%s' "$plain" | iconv -f UTF-8 -t CP1251 | od -An -tx1 | tr -d ' ' | tr a-f A-F)" = "$code" ] ||
      fail "tarvilon-cli(1) ($language) gives $plain the code $code"
    byte=$(printf "\\x$code")
    [ "$(printf '%s' "$byte" | "$cli" encrypt)" = "$cipher" ] || fail "tarvilon-cli(1) ($language) pairs $plain with $cipher"
    [ "$(printf '%s' "$cipher" | "$cli" decrypt)" = "$byte" ] ||
      fail "tarvilon-cli(1) ($language): $cipher does not decipher to $plain"
    pairs=$((pairs + 1))
  done < <(sed -n "/^$pairing\$/,/^[^ ]/p" "$text" | awk -v OFS='\t' -v stop="$stop" -v comma="$comma" -v space="$space" '{
             for (i = 1; i + 2 <= NF; i++)
               if ($(i + 1) ~ /^[0-9A-F][0-9A-F]$/ && $(i + 2) ~ /^[A-Z0-9]$/) {
                 plain = $i == stop ? "." : $i == comma ? "," : $i == space ? " " : $i
                 print plain, $(i + 1), $(i + 2)
               }
           }')
  [ $pairs -eq 36 ] || fail "the pairing table of tarvilon-cli(1) ($language) has $pairs pairs, not 36"
}
check_cli_page en Examples 'THE PAIRING' stop comma space \
  NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'SEE ALSO'
check_cli_page ru Примеры 'ТАБЛИЦА ЗАМЕНЫ' точка запятая пробел \
  ИМЯ ОБЗОР ОПИСАНИЕ 'КОД ВОЗВРАТА' ОКРУЖЕНИЕ ФАЙЛЫ ПРИМЕРЫ 'СМОТРИТЕ ТАКЖЕ'
# The Russian page is the Russian help's: its synopsis and its words.
grep -q 'Использование\|tarvilon-cli encrypt|decrypt .*ФАЙЛ' "$stage/tarvilon-cli.ru.txt" ||
  fail "the synopsis of tarvilon-cli(1) (ru) is not the Russian help's"
grep -q 'показать эту справку и выйти' "$stage/tarvilon-cli.ru.txt" || fail "tarvilon-cli(1) (ru) is not the Russian help"

# tarvilon(1): the output names and every text the commands show, as the
# program has them.
texts=$(grep -oE '"[^"]*"' "$source/app/cipher_commands.cpp" | LC_ALL=C grep -v '^"[ -~]*"$' | tr -d '"')
[ "$(printf '%s\n' "$texts" | wc -l)" -ge 10 ] || fail "found only these texts in the commands: $texts"
for language in en ru; do
  text=$stage/tarvilon.$language.txt
  while IFS= read -r message; do
    grep -qF -- "$message" "$text" || fail "tarvilon(1) ($language) does not show: $message"
  done <<< "$texts"
  grep -q "^tarvilon $("$cli" --version | cut -d' ' -f2) " "$text" || fail "tarvilon(1) ($language) is not of this version"
done
echo "manual pages valid"
