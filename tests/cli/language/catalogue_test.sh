#!/bin/sh
# The catalogues hold every text the command line says, translated: the
# template po/tarvilon-cli.pot is what po/make-template makes of the sources
# now (no text missing, none left over), POTFILES.in names every source
# with such texts, and each language's .po translates every text of the
# template, none fuzzy, none untranslated, none obsolete, with the same
# places as the English (msgfmt --check).
set -eu
source=$1
po=$source/po
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

# Every source that says a text through Translate or Translatable is listed.
for file in $(cd "$source" && grep -rlE '\b(Translate|Translatable)\("' cli runtime engine app toolkit 2> /dev/null | sort); do
  case $file in cli/report/translate.h) continue ;; esac
  grep -qx "$file" "$po/POTFILES.in" || fail "po/POTFILES.in lacks $file, which has texts to translate"
done

"$po/make-template" "$work/new.pot"
# The header (its dates and version) aside.
sed '1,/^$/d' "$po/tarvilon-cli.pot" > "$work/old.body"
sed '1,/^$/d' "$work/new.pot" > "$work/new.body"
diff -u "$work/old.body" "$work/new.body" > "$work/template.diff" ||
  fail "po/tarvilon-cli.pot is stale (cmake --build build --target tarvilon_update_po):
$(cat "$work/template.diff")"

for language in $(grep -v '^#' "$po/LINGUAS"); do
  file=$po/$language.po
  statistics=$(msgfmt --check --statistics -o "$work/$language.mo" "$file" 2>&1) ||
    fail "msgfmt --check on $language.po: $statistics"
  if printf '%s\n' "$statistics" | grep -qE 'fuzzy|untranslated'; then
    fail "$language.po is not complete: $statistics"
  fi
  # Every text of the sources translated, none fuzzy (missing to msgcmp)...
  msgcmp "$file" "$work/new.pot" > "$work/missing" 2>&1 ||
    fail "$language.po lacks texts of the sources: $(cat "$work/missing")"
  # ... and no text the sources no longer say.
  msgcmp --use-untranslated "$work/new.pot" "$file" > "$work/stale" 2>&1 ||
    fail "$language.po has texts the sources no longer say: $(cat "$work/stale")"
  [ -z "$(msgattrib --only-obsolete "$file")" ] || fail "$language.po keeps obsolete texts: msgattrib --no-obsolete"
  echo "$language.po: $statistics"
done
echo "catalogues complete"
