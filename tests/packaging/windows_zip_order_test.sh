#!/usr/bin/env bash
# The Windows ZIP's entries stand in one order on every machine, whatever
# order the file system lists the staged folder in (CPack takes that order):
# the ZIP is made twice, from a staged folder whose entries were made anew
# in sorted and in reversed order (staged_in_order.cmake), on tmpfs, which
# lists a folder in the order its entries were made. Both ZIPs must list
# their entries sorted by name and be the same bytes. Exits 77 (skipped)
# where no folder can be made to list its entries in two orders.
#
#   windows_zip_order_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# tmpfs where there is one, for its listing in the order of making.
base=${TMPDIR:-/tmp}
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ]; then base=/dev/shm; fi
out=$(mktemp -d "$base/tarvilon-zip-order-XXXXXX")
trap 'rm -rf "$out"' EXIT

for order in sorted reversed; do
  cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$out/$order" \
    -D CPACK_PRE_BUILD_SCRIPTS="$here/staged_in_order.cmake" \
    -D CPACK_TARVILON_TEST_ORDER="$order" -D CPACK_TARVILON_TEST_LISTING="$out/$order.staged" \
    > "$out/$order.log" 2>&1 || { cat "$out/$order.log"; exit 1; }
  zips=("$out/$order"/*.zip)
  [ -f "${zips[0]}" ] || { echo "cpack made no ZIP: $(ls "$out/$order")"; exit 1; }
  cp "${zips[0]}" "$out/$order.zip"
  python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
    "$out/$order.zip" > "$out/$order.entries"
done

if cmp -s "$out/sorted.staged" "$out/reversed.staged"; then
  echo "skipped: the file system under $base lists a folder in one order however it was made:" \
    "$(tr '\n' ' ' < "$out/sorted.staged")"
  exit 77
fi
for order in sorted reversed; do
  echo "staged in $order order, listed as: $(tr '\n' ' ' < "$out/$order.staged")"
  LC_ALL=C sort -c "$out/$order.entries" 2>/dev/null ||
    { echo "the ZIP's entries are not sorted:"; cat "$out/$order.entries"; exit 1; }
done
cmp "$out/sorted.zip" "$out/reversed.zip" || { echo "the two ZIPs differ"; exit 1; }
echo "both ZIPs list: $(tr '\n' ' ' < "$out/sorted.entries")"
