#!/usr/bin/env bash
# Speed and memory of tarvilon-cli and the window's start-up, each beside a
# peer that runs in the same rounds (one run of every command per round, so
# that a change of load on the machine falls on both alike). Prints one
# table of every goal, met or MISSED, and exits 1 when one is missed.
#
#   whole files (256 MiB of Russian text), encrypt and decrypt, file to file
#     (--no-sync) and pipe to pipe: at most 1.1 x the time of cat on the
#     same input (tr printed beside);
#   a count (-n) of all 256 MiB from a pipe, which looks at the pipe before
#     each read so as to take no byte past the last one used: at most 1.1 x
#     the time of cat between the same pipes, and of the same run without
#     -n; from a socket (bench/socket_input.py), at most 1.1 x the same run
#     without -n; under wine, from a pipe of Windows' own
#     (tests/cli/system/win32/pipe_feed.cpp), at most 2 x the same run
#     without -n (wine carries every byte through its server twice, once for
#     the look and once for the read; a byte at a time it took some 300 x);
#   --utf8 encrypt (UTF-8 in) and decrypt (UTF-8 out): at least 8 x faster
#     than iconv | tr doing the same, at most 3 x the time of cat on the UTF-8
#     side of the data;
#   in memory: the transform at least 0.7 of the faster of memcpy and a copy
#     loop, on a 64 KiB buffer (in the cache) and a 1 MiB one;
#   memory: the maximum resident size of every kind of run under 16 MiB;
#   the window: start to first mapped window within 1.2 x of a bare Qt
#     window with the same controls (under Xvfb and openbox).
#
# The files are measured on tmpfs (/dev/shm) and on the disk (/var/tmp, or
# the build folder where /var/tmp is no disk), held in the page cache; the
# output's old blocks are synced away before each run.
#
#   bench/run.sh [BUILD_DIR]     default: build (configured and built if needed)
#   BENCH_DIR=FOLDER             measure the files there only
#   BENCH_RUNS=N                 rounds; default: 10
#   BENCH_WINDOWS_BUILD=FOLDER   the Windows build for the rows under wine;
#                                default: build-windows, left out where it is
#                                not configured (cmake --preset windows)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/x11-session.bash

repo=$(pwd)
build=${1:-build}
runs=${BENCH_RUNS:-10}
for tool in /usr/bin/time iconv tr Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing: run scripts/install-deps run bench" >&2; exit 2; }
done
targets=(tarvilon tarvilon-cli tarvilon_transform_benchmark tarvilon_bare_window tarvilon_map_timer)
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
build=$(realpath "$build")
cli=$build/cli/tarvilon-cli

# Under wine: the Windows program, the feeder that gives it a pipe of
# Windows' own (wine's own cmd.exe makes a pipe of a temporary file, and a
# Linux pipe reaches a Windows program as one it cannot look into), and the
# build's wine prefix, as its tests use it.
windows_build=${BENCH_WINDOWS_BUILD:-build-windows}
wine_cli=
if [ -f "$windows_build/CMakeCache.txt" ] && command -v wine >/dev/null; then
  cmake --build "$windows_build" -j "$(nproc)" --target tarvilon-cli tarvilon_pipe_feed >/dev/null
  windows_build=$(realpath "$windows_build")
  wine_cli=$windows_build/cli/tarvilon-cli.exe
  pipe_feed=$windows_build/tests/cli/system/tarvilon_pipe_feed.exe
  export WINEPREFIX=$windows_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  [ -d "$WINEPREFIX" ] || { wineboot --init && wineserver --wait; } >/dev/null 2>&1
  # A server that outlives each run by half a minute, as in a session that
  # runs one program after another: without it every run, the other rounds
  # between, would start a server of its own, and both rows would mostly
  # measure that. One already running goes first (exit code 2). The half
  # minute counts from the last program's end: one is run at once.
  wineserver -p30 2>/dev/null || { wineserver --wait && wineserver -p30; }
  wine "$wine_cli" --version >/dev/null
fi

if [ -n "${BENCH_DIR:-}" ]; then
  places=("$BENCH_DIR")
else
  disk=/var/tmp
  [ "$(stat -f -c %T "$disk")" != tmpfs ] || disk=$build
  places=(/dev/shm "$disk")
fi

table=$(mktemp)
cleanup() { rm -f "$table" "$table.missed"; rm -rf "${work:-}"; }
trap cleanup EXIT
# row WHAT MEDIAN_MS PEER PEER_MS RATIO GOAL VERDICT
row() { printf '  %-40s %9s   %-14s %9s %7s   %-20s %s\n' "$@" >> "$table"; }
heading() { printf '%s\n' "$1" >> "$table"; }
# verdict CONDITION: met or MISSED; a miss is remembered in a file, as
# verdicts are taken in subshells.
verdict() {
  if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; touch "$table.missed"; fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# --- Timed rounds --------------------------------------------------------

# One round runs each command once; times go to times/NAME, one a line.
declare -a names commands
add() { names+=("$1"); commands+=("$2"); }
run_rounds() {
  local r i t0 t1
  for ((r = 0; r < runs; r++)); do
    for ((i = 0; i < ${#names[@]}; i++)); do
      rm -f out.*
      sync
      t0=$EPOCHREALTIME
      eval "${commands[$i]}" || { echo "bench: '${commands[$i]}' failed" >&2; exit 1; }
      t1=$EPOCHREALTIME
      echo $((${t1/./} - ${t0/./})) >> "times/${names[$i]}"
    done
  done
  rm -f out.*
}
median() {  # in ms
  sort -n "times/$1" | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

# The pairing as tr sets it.
plain='\340-\377\270\056\054 '
cipher='A-Z0-9'

# 256 MiB of Russian text with punctuation, capitals and line breaks, from
# the test fixture; its encipherment; its UTF-8 (made by iconv).
make_inputs() {
  local size=$((256 << 20))
  cp "$repo/tests/cli/fixtures/letter-1251.txt" in
  while [ "$(stat -c %s in)" -lt "$size" ]; do cat in in > in.next && mv in.next in; done
  truncate -s "$size" in
  LC_ALL=C tr "$plain" "$cipher" < in > in.enc
  iconv -f CP1251 -t UTF-8 < in > in.utf8
  # The program's bytes are checked against the peers' once.
  "$cli" encrypt --no-sync -o check in && cmp -s check in.enc || return 1
  "$cli" decrypt --no-sync -o check in.enc && cmp -s check <(LC_ALL=C tr "$cipher" "$plain" < in.enc) || return 1
  "$cli" encrypt --utf8 --no-sync -o check in.utf8 && cmp -s check in.enc || return 1
  "$cli" decrypt --utf8 --no-sync -o check in.enc &&
    cmp -s check <(LC_ALL=C tr "$cipher" "$plain" < in.enc | iconv -f CP1251 -t UTF-8) || return 1
  rm -f check
  cat in in.enc in.utf8 > /dev/null  # into the page cache
}

measure_place() {
  local place=$1 first=$2 fs
  work=$(mktemp -d "$place/tarvilon-bench.XXXXXX")
  cd "$work"
  mkdir times
  make_inputs || { echo "bench: tarvilon-cli and the peers disagree" >&2; exit 1; }
  names=() commands=()
  add cat-in "cat in > out.1"
  add cat-enc "cat in.enc > out.1"
  add cat-utf8 "cat in.utf8 > out.1"
  add tr-encrypt "LC_ALL=C tr '$plain' '$cipher' < in > out.1"
  add tr-decrypt "LC_ALL=C tr '$cipher' '$plain' < in.enc > out.1"
  add encrypt "'$cli' encrypt --no-sync -o out.1 in"
  add decrypt "'$cli' decrypt --no-sync -o out.1 in.enc"
  add iconv-encrypt "iconv -f UTF-8 -t CP1251 < in.utf8 | LC_ALL=C tr '$plain' '$cipher' > out.1"
  add iconv-decrypt "LC_ALL=C tr '$cipher' '$plain' < in.enc | iconv -f CP1251 -t UTF-8 > out.1"
  add encrypt-utf8 "'$cli' encrypt --utf8 --no-sync -o out.1 in.utf8"
  add decrypt-utf8 "'$cli' decrypt --utf8 --no-sync -o out.1 in.enc"
  # What reading the input and writing the output take without any work
  # between: no program can be faster than the longer of the two.
  add read-utf8 "cat in.utf8 > /dev/null"
  add read-enc "cat in.enc > /dev/null"
  add write-enc "dd if=/dev/zero of=out.1 bs=256K count=1024 status=none"
  add write-utf8 "dd if=/dev/zero of=out.1 bs=256K count=$((($(stat -c %s in.utf8) + (256 << 10) - 1) >> 18)) status=none"
  add dd-fsync "dd if=in of=out.1 bs=1M conv=fsync status=none"
  add encrypt-sync "'$cli' encrypt -o out.1 in"
  if [ "$first" = yes ]; then  # pipes do not depend on the folder
    add pipe-cat-in "cat in | cat | cat > /dev/null"
    add pipe-cat-enc "cat in.enc | cat | cat > /dev/null"
    add pipe-encrypt "cat in | '$cli' encrypt | cat > /dev/null"
    add pipe-decrypt "cat in.enc | '$cli' decrypt | cat > /dev/null"
    add pipe-count "cat in | '$cli' encrypt -n $(stat -c %s in) | cat > /dev/null"
    add socket-encrypt "python3 '$repo/bench/socket_input.py' in '$cli' encrypt > /dev/null"
    add socket-count "python3 '$repo/bench/socket_input.py' in '$cli' encrypt -n $(stat -c %s in) > /dev/null"
    if [ -n "$wine_cli" ]; then
      add wine-pipe-encrypt "wine '$pipe_feed' in NUL '$wine_cli' encrypt > /dev/null"
      add wine-pipe-count "wine '$pipe_feed' in NUL '$wine_cli' encrypt -n $(stat -c %s in) > /dev/null"
    fi
  fi
  run_rounds

  fs=$(stat -f -c %T .)
  heading "files in $place ($fs), 256 MiB of Windows-1251 text, $(($(stat -c %s in.utf8) >> 20)) MiB of UTF-8"
  local direction ms peer_ms r
  for direction in encrypt decrypt; do
    ms=$(median "$direction")
    peer_ms=$(median "$([ $direction = encrypt ] && echo cat-in || echo cat-enc)")
    r=$(ratio "$ms" "$peer_ms")
    row "$direction, file to file" "$ms ms" "cat" "$peer_ms ms" "${r}x" "<= 1.1 x cat" "$(verdict "$r <= 1.1")"
    peer_ms=$(median "tr-$direction")
    row "" "" "tr" "$peer_ms ms" "$(ratio "$peer_ms" "$ms")x" "(faster than tr)" ""
  done
  if [ "$first" = yes ]; then
    for direction in encrypt decrypt; do
      ms=$(median "pipe-$direction")
      peer_ms=$(median "$([ $direction = encrypt ] && echo pipe-cat-in || echo pipe-cat-enc)")
      r=$(ratio "$ms" "$peer_ms")
      row "$direction, pipe to pipe" "$ms ms" "cat" "$peer_ms ms" "${r}x" "<= 1.1 x cat" "$(verdict "$r <= 1.1")"
    done
    ms=$(median pipe-count)
    peer_ms=$(median pipe-cat-in)
    r=$(ratio "$ms" "$peer_ms")
    row "encrypt -n (all of it), pipe to pipe" "$ms ms" "cat" "$peer_ms ms" "${r}x" "<= 1.1 x cat" "$(verdict "$r <= 1.1")"
    peer_ms=$(median pipe-encrypt)
    r=$(ratio "$ms" "$peer_ms")
    row "" "" "without -n" "$peer_ms ms" "${r}x" "<= 1.1 x without" "$(verdict "$r <= 1.1")"
    ms=$(median socket-count)
    peer_ms=$(median socket-encrypt)
    r=$(ratio "$ms" "$peer_ms")
    row "encrypt -n (all of it), from a socket" "$ms ms" "without -n" "$peer_ms ms" "${r}x" "<= 1.1 x without" "$(verdict "$r <= 1.1")"
  fi
  for direction in encrypt decrypt; do
    ms=$(median "$direction-utf8")
    peer_ms=$(median "iconv-$direction")
    r=$(ratio "$peer_ms" "$ms")
    row "$direction --utf8, file to file" "$ms ms" "iconv | tr" "$peer_ms ms" "${r}x" ">= 8 x faster" "$(verdict "$r >= 8")"
    peer_ms=$(median cat-utf8)
    r=$(ratio "$ms" "$peer_ms")
    row "" "" "cat of UTF-8" "$peer_ms ms" "${r}x" "<= 3 x cat" "$(verdict "$r <= 3")"
    # Its input read, and its output written, each alone: a run that does
    # both at once takes at least the longer of the two.
    if [ $direction = encrypt ]; then
      ms=$(awk -v a="$(median read-utf8)" -v b="$(median write-enc)" 'BEGIN { printf "%.1f", (a > b ? a : b) }')
    else
      ms=$(awk -v a="$(median read-enc)" -v b="$(median write-utf8)" 'BEGIN { printf "%.1f", (a > b ? a : b) }')
    fi
    peer_ms=$(median "iconv-$direction")
    row "  the longer of reading, writing alone" "$ms ms" "iconv | tr" "$peer_ms ms" "$(ratio "$peer_ms" "$ms")x" "(at most)" ""
  done
  ms=$(median encrypt-sync)
  peer_ms=$(median dd-fsync)
  row "encrypt, synced (the default)" "$ms ms" "dd conv=fsync" "$peer_ms ms" "$(ratio "$ms" "$peer_ms")x" "(no goal)" ""
  if [ "$first" = yes ] && [ -n "$wine_cli" ]; then
    heading "under $(wine --version), the same 256 MiB through a pipe of Windows' own to standard output"
    ms=$(median wine-pipe-count)
    peer_ms=$(median wine-pipe-encrypt)
    r=$(ratio "$ms" "$peer_ms")
    row "encrypt -n (all of it), from a pipe" "$ms ms" "without -n" "$peer_ms ms" "${r}x" "<= 2 x without" "$(verdict "$r <= 2")"
  elif [ "$first" = yes ]; then
    heading "under wine: left out, no Windows build in $windows_build (cmake --preset windows)"
  fi

  if [ "$first" = yes ]; then
    # Resident size: whole files with and without conversion, a count whose
    # padding is four times the input, pipes.
    heading "maximum resident size"
    rss() {  # rss WHAT COMMAND...
      /usr/bin/time -f %M -o rss.txt "${@:2}" > /dev/null
      local mib
      mib=$(awk '{ printf "%.1f", $1 / 1024 }' rss.txt)
      row "$1" "$mib MiB" "" "" "" "< 16 MiB" "$(verdict "$mib < 16")"
    }
    rss "encrypt, 256 MiB" "$cli" encrypt -o out.rss in
    rss "decrypt, 256 MiB" "$cli" decrypt -o out.rss in.enc
    rss "decrypt --utf8, 256 MiB" "$cli" decrypt --utf8 -o out.rss in.enc
    rss "encrypt --utf8, UTF-8 of 256 MiB" "$cli" encrypt --utf8 -o out.rss in.utf8
    rss "decrypt --utf8 to standard output" "$cli" decrypt --utf8 in.enc
    rss "encrypt -n 1 GiB (768 MiB of padding)" "$cli" encrypt -n $((1 << 30)) -o out.rss in
    rss "encrypt, pipe to pipe" sh -c "cat in | '$cli' encrypt | cat > /dev/null"
    rm -f out.rss rss.txt
  fi
  cd "$repo"
  rm -rf "$work"
}

uptime_before=$(uptime | sed 's/.*load average: //')
for ((p = 0; p < ${#places[@]}; p++)); do
  measure_place "${places[$p]}" "$([ "$p" -eq 0 ] && echo yes || echo no)"
done

# --- In memory -----------------------------------------------------------

context=$(mktemp)
"$build/bench/tarvilon_transform_benchmark" --benchmark_repetitions="$runs" --benchmark_min_time=0.2 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2> "$context" > "$build/bench/transform.csv"
rate() { awk -F, -v name="\"$1_median\"" '$1 == name { printf "%.1f", $6 / 1e9 }' "$build/bench/transform.csv"; }
variant=$(awk '$1 == "fast_transform:" { print $2 }' "$context")
utf8_variant=$(awk '$1 == "utf8_cipher:" { print $2 }' "$context")
rm -f "$context"
heading "in memory (GB/s), the $variant transform from one buffer into another"
for size in 65536 1048576; do
  memcpy_rate=$(rate "BM_Memcpy/$size")
  loop_rate=$(rate "BM_CopyLoop/$size")
  copy_rate=$(awk -v a="$memcpy_rate" -v b="$loop_rate" 'BEGIN { print (a > b ? a : b) }')
  for direction in Encrypt Decrypt; do
    r=$(rate "BM_FastTransform/$direction/$size")
    q=$(ratio "$r" "$copy_rate")
    row "${direction,,}, $((size >> 10)) KiB" "$r" "memcpy, loop" "$memcpy_rate, $loop_rate" "$q" ">= 0.7 of a copy" "$(verdict "$q >= 0.7")"
  done
done
row "encrypt --utf8, 256 KiB ($utf8_variant)" "$(rate BM_EncryptFromUtf8/262144)" "" "" "" "(UTF-8 side)" ""
row "decrypt --utf8, 256 KiB ($utf8_variant)" "$(rate BM_DecryptToUtf8/262144)" "" "" "" "(UTF-8 side)" ""

# --- The window's start-up -----------------------------------------------

x11_start 1280x1024
trap 'x11_stop; cleanup' EXIT
startup=$(mktemp -d)
for ((r = 0; r < runs; r++)); do
  "$build/bench/tarvilon_map_timer" "$build/bench/tarvilon_bare_window" >> "$startup/bare"
  "$build/bench/tarvilon_map_timer" "$build/app/tarvilon" >> "$startup/window"
done
x11_stop
column_median() {  # column_median FILE COLUMN
  awk -v c="$2" '{ print $c }' "$1" | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m }'
}
heading "the window"
ms=$(column_median "$startup/window" 1)
peer_ms=$(column_median "$startup/bare" 1)
r=$(ratio "$ms" "$peer_ms")
row "start to first mapped window" "$ms ms" "bare Qt window" "$peer_ms ms" "${r}x" "<= 1.2 x bare" "$(verdict "$r <= 1.2")"
kib=$(column_median "$startup/window" 2)
peer_kib=$(column_median "$startup/bare" 2)
row "resident size 300 ms later" "$(awk -v k="$kib" 'BEGIN { printf "%.1f MiB", k / 1024 }')" "bare Qt window" \
  "$(awk -v k="$peer_kib" 'BEGIN { printf "%.1f MiB", k / 1024 }')" "$(ratio "$kib" "$peer_kib")x" "(no goal)" ""
rm -rf "$startup"

cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)
printf 'tarvilon speed and memory: %s, %s rounds, medians; load average %s before, %s after\n\n' \
  "$cpu" "$runs" "$uptime_before" "$(uptime | sed 's/.*load average: //')"
printf '  %-40s %9s   %-14s %9s %7s   %-20s %s\n' "" "median" "peer" "median" "ratio" "goal" ""
cat "$table"
[ ! -e "$table.missed" ]
