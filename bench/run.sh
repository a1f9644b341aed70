#!/usr/bin/env bash
# Speed and memory of tarvilon-cli, measured side by side in one run:
#  - whole-file encryption and decryption of a 256 MiB Windows-1251 text held
#    in the page cache, to a new file, beside `LC_ALL=C tr` with the same
#    pairing and beside `cat` copying the same file (goals: at least 4 times
#    faster than tr, at most 1.3 times the time of cat);
#  - the same with the default sync to disk, beside a synced copy (dd
#    conv=fsync): no goal, the disk sets the pace;
#  - the in-memory transform of a 1 MiB buffer beside memcpy (Google
#    Benchmark; goal: at least half the speed);
#  - the maximum resident size of runs over large inputs (goal: under 16 MiB).
# Prints medians and ratios; exits 1 when a goal is missed.
#
#   bench/run.sh [BUILD_DIR]     default: build (configured and built if needed)
#   BENCH_DIR=FOLDER             where the files go; default: $TMPDIR or /tmp
#   BENCH_RUNS=N                 timed runs per command; default: 20
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${BENCH_RUNS:-20}
cli=$build/cli/tarvilon-cli
transform_benchmark=$build/bench/tarvilon_transform_benchmark
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing: run scripts/install-deps" >&2; exit 2; }
done
if [ ! -x "$cli" ] || [ ! -x "$transform_benchmark" ]; then
  cmake -S . -B "$build" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target tarvilon-cli tarvilon_transform_benchmark >/dev/null

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/tarvilon-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cli=$(realpath "$cli")

# 256 MiB of Russian text with punctuation, capitals and CRLF line breaks,
# doubled from the test fixture.
size=$((256 << 20))
cp tests/cli/fixtures/letter-1251.txt "$work/in"
while [ "$(stat -c %s "$work/in")" -lt "$size" ]; do
  cat "$work/in" "$work/in" > "$work/in.next" && mv "$work/in.next" "$work/in"
done
truncate -s "$size" "$work/in"
"$cli" encrypt --no-sync -o "$work/in.enc" "$work/in"
cat "$work/in" "$work/in.enc" > /dev/null  # into the page cache

# The pairing as tr sets; full stop and comma in octal to keep commas out of
# hyperfine's CSV.
plain='\340-\377\270\056\054 '
cipher='A-Z0-9'

cd "$work"
hyperfine --style none --warmup 2 --runs "$runs" --export-csv times.csv \
  --prepare 'rm -f out.*; sync' \
  -n cat "cat in > out.cat" \
  -n tr-encrypt "LC_ALL=C tr '$plain' '$cipher' < in > out.tr-enc" \
  -n tr-decrypt "LC_ALL=C tr '$cipher' '$plain' < in.enc > out.tr-dec" \
  -n cli-encrypt-nosync "'$cli' encrypt --no-sync -o out.enc in" \
  -n cli-decrypt-nosync "'$cli' decrypt --no-sync -o out.dec in.enc" \
  -n dd-fsync "dd if=in of=out.dd bs=1M conv=fsync status=none" \
  -n cli-encrypt "'$cli' encrypt -o out.enc in" \
  -n cli-decrypt "'$cli' decrypt -o out.dec in.enc" > /dev/null

# Same bytes as tr: the pairing is the same.
LC_ALL=C tr "$plain" "$cipher" < in > check.tr
"$cli" encrypt -o check.cli in
cmp -s check.tr check.cli || { echo "bench: tarvilon-cli and tr disagree" >&2; exit 1; }
rm -f check.* out.*

median() { awk -F, -v name="$1" '$1 == name { print $4 * 1000 }' times.csv; }
# verdict CONDITION: "met" or "MISSED"; a miss is remembered in a file, as
# verdicts are taken in subshells.
verdict() {
  if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; touch "$work/missed"; fi
}

cat_ms=$(median cat)
fs=$(stat -f -c %T .)
printf 'tarvilon-cli, 256 MiB Windows-1251 text in the page cache, files in %s (%s), %s runs, medians\n\n' \
  "${BENCH_DIR:-${TMPDIR:-/tmp}}" "$fs" "$runs"
printf '%-40s %10s %9s %9s\n' "to a new file" "median" "vs tr" "vs cat"
printf '%-40s %7.1f ms\n' "cat" "$cat_ms"
for direction in encrypt decrypt; do
  printf '%-40s %7.1f ms\n' "tr ($direction)" "$(median tr-$direction)"
done
for direction in encrypt decrypt; do
  ms=$(median cli-$direction-nosync)
  tr_ms=$(median tr-$direction)
  faster=$(awk -v a="$tr_ms" -v b="$ms" 'BEGIN { printf "%.2f", a / b }')
  slower=$(awk -v a="$ms" -v b="$cat_ms" 'BEGIN { printf "%.2f", a / b }')
  printf '%-40s %7.1f ms %8sx %8sx   >= 4x faster than tr: %s, <= 1.3x cat: %s\n' \
    "tarvilon-cli $direction --no-sync" "$ms" "$faster" "$slower" \
    "$(verdict "$faster >= 4")" "$(verdict "$slower <= 1.3")"
done
echo
dd_ms=$(median dd-fsync)
printf '%-40s %10s %9s\n' "synced to disk (the default)" "median" "vs dd"
printf '%-40s %7.1f ms\n' "dd bs=1M conv=fsync" "$dd_ms"
for direction in encrypt decrypt; do
  ms=$(median cli-$direction)
  printf '%-40s %7.1f ms %8sx\n' "tarvilon-cli $direction" "$ms" \
    "$(awk -v a="$ms" -v b="$dd_ms" 'BEGIN { printf "%.2f", a / b }')"
done

# The in-memory transform: medians of five repetitions.
"$OLDPWD/$transform_benchmark" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv > transform.csv 2> transform.context
rate() { awk -F, -v name="\"$1_median\"" '$1 == name { print $6 / 1e9 }' transform.csv; }
variant=$(awk '$1 == "fast_transform:" { print $2 }' transform.context)
memcpy_rate=$(rate BM_Memcpy/1048576)
echo
printf '%-40s %10s %9s\n' "in memory, 1 MiB buffer ($variant)" "GB/s" "vs memcpy"
printf '%-40s %10.1f\n' "memcpy" "$memcpy_rate"
for direction in Encrypt Decrypt; do
  r=$(rate "BM_FastTransform/$direction/1048576")
  ratio=$(awk -v a="$r" -v b="$memcpy_rate" 'BEGIN { printf "%.2f", a / b }')
  printf '%-40s %10.1f %9s   >= 0.5 of memcpy: %s\n' "transform ($direction)" "$r" "$ratio" "$(verdict "$ratio >= 0.5")"
done

# Resident size: whole files with and without conversion, and a count whose
# padding is four times the input.
"$cli" decrypt --no-sync --utf8 -o in.utf8 in.enc
rss() {  # rss LABEL COMMAND...
  /usr/bin/time -f %M -o rss.txt "${@:2}" > /dev/null
  local mib
  mib=$(awk '{ printf "%.1f", $1 / 1024 }' rss.txt)
  printf '%-40s %10s   < 16 MiB: %s\n' "$1" "$mib" "$(verdict "$mib < 16")"
}
echo
printf '%-40s %10s\n' "maximum resident size" "MiB"
rss "encrypt, 256 MiB" "$cli" encrypt -o out.rss in
rss "decrypt, 256 MiB" "$cli" decrypt -o out.rss in.enc
rss "decrypt --utf8, 256 MiB" "$cli" decrypt --utf8 -o out.rss in.enc
rss "encrypt --utf8, $(($(stat -c %s in.utf8) >> 20)) MiB of UTF-8" "$cli" encrypt --utf8 -o out.rss in.utf8
rss "encrypt -n 1 GiB (768 MiB of padding)" "$cli" encrypt -n $((1 << 30)) -o out.rss in
rss "encrypt, 256 MiB from a pipe to a pipe" sh -c "cat in | '$cli' encrypt | cat > /dev/null"
[ ! -e "$work/missed" ]
