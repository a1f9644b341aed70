#!/usr/bin/env bash
# The installed manual pages: found by man, formatted without a single groff
# warning (as lintian formats them), and saying what the programs do.
# tarvilon-cli(1) shows every option of --help, its version and examples, and
# a pairing table that the program itself confirms pair by pair; tarvilon(1)
# names the window's output files and every message text the commands show.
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

for name in tarvilon tarvilon-cli; do
  page=$(man -w "$name")
  [ "$page" = "$stage/usr/share/man/man1/$name.1.gz" ] || fail "man finds $name at $page"
  warnings=$( { gzip -dc "$page" | groff -man -Tutf8 -k -ww -z; } 2>&1)
  [ -z "$warnings" ] || fail "groff on $name(1): $warnings"
  warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man on $name(1): $warnings"
  man -l "$page" > "$stage/$name.txt"
done

# tarvilon-cli(1): every option --help lists, the version, the sections the
# page adds, and the examples of --help, each whole on a line of its own.
text=$stage/tarvilon-cli.txt
for option in $("$cli" --help | grep -oE '(^|[ [|])--?[a-z][a-z0-9-]*' | tr -d ' [|' | sort -u); do
  grep -qe "$option\b" "$text" || fail "tarvilon-cli(1) lacks the option $option"
done
grep -q "^$("$cli" --version) " "$text" || fail "tarvilon-cli(1) is not of version $("$cli" --version)"
for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'THE PAIRING' 'SEE ALSO'; do
  grep -qx "$section" "$text" || fail "tarvilon-cli(1) has no section $section"
done
"$cli" --help | sed -n '/^Examples:/,/^$/s/^ *\(tarvilon-cli .*\)/\1/p' > "$stage/examples"
[ -s "$stage/examples" ] || fail "tarvilon-cli --help shows no examples"
while IFS= read -r example; do
  grep -qxF "       $example" <(sed -n '/^EXAMPLES$/,/^[A-Z]/p' "$text" | sed 's/^ *\(tarvilon-cli\)/       \1/') ||
    fail "the EXAMPLES of tarvilon-cli(1) lack: $example"
done < "$stage/examples"

# The pairing table: each plain character's Windows-1251 code as the page
# gives it, and the program enciphers it to the page's partner and back.
pairs=0
while IFS=$'\t' read -r plain code cipher; do
  [ "$(printf '%s' "$plain" | iconv -f UTF-8 -t CP1251 | od -An -tx1 | tr -d ' ' | tr a-f A-F)" = "$code" ] ||
    fail "tarvilon-cli(1) gives $plain the code $code"
  byte=$(printf "\\x$code")
  [ "$(printf '%s' "$byte" | "$cli" encrypt)" = "$cipher" ] || fail "tarvilon-cli(1) pairs $plain with $cipher"
  [ "$(printf '%s' "$cipher" | "$cli" decrypt)" = "$byte" ] || fail "tarvilon-cli(1): $cipher does not decipher to $plain"
  pairs=$((pairs + 1))
done < <(sed -n '/^THE PAIRING$/,/^[A-Z]/p' "$text" | awk -v OFS='\t' '{
           for (i = 1; i + 2 <= NF; i++)
             if ($(i + 1) ~ /^[0-9A-F][0-9A-F]$/ && $(i + 2) ~ /^[A-Z0-9]$/) {
               plain = $i == "stop" ? "." : $i == "comma" ? "," : $i == "space" ? " " : $i
               print plain, $(i + 1), $(i + 2)
             }
         }')
[ $pairs -eq 36 ] || fail "the pairing table of tarvilon-cli(1) has $pairs pairs, not 36"

# tarvilon(1): the output names and every text the commands show, as the
# program has them.
text=$stage/tarvilon.txt
texts=$(grep -oE '"[^"]*"' "$source/app/cipher_commands.cpp" | LC_ALL=C grep -v '^"[ -~]*"$' | tr -d '"')
[ "$(printf '%s\n' "$texts" | wc -l)" -ge 10 ] || fail "found only these texts in the commands: $texts"
while IFS= read -r message; do
  grep -qF -- "$message" "$text" || fail "tarvilon(1) does not show: $message"
done <<< "$texts"
grep -q "^tarvilon $("$cli" --version | cut -d' ' -f2) " "$text" || fail "tarvilon(1) is not of this version"
echo "manual pages valid"
