#!/usr/bin/env bash
# tarvilon.exe under wine on a virtual X screen with openbox, driven as a user
# drives it: real clicks and key presses from xdotool, the windows read from
# inside by window_probe.exe (what Windows reports of them, so no test hook in
# the program). One run of the program, in steps that each name themselves
# when they fail:
#   the window: caption, place, client size, no maximize, the taskbar's title;
#   a first encryption with the dialog cancelled: "Файл не выбран !";
#   the golden fixture encrypted, its output compared byte for byte;
#   a cancelled dialog encrypting the file chosen last again, padded to 127;
#   the output deciphered back (chosen by its 8.3 name: xdotool cannot type
#   Cyrillic into wine);
#   the output chosen as the input: "I/O error 32.", the output intact;
#   a click on "дешифровать" while that error box is up, which starts no
#   command under it;
#   Alt+F4 and exit code 0.
# Every wait is bounded; a failure saves the screen as
# program_under_wine-failure.png in the folder the test started in.
#
#   program_under_wine_test.sh TARVILON_EXE WINDOW_PROBE_EXE FIXTURES_FOLDER
# Runs under tests/support/under_x11.sh (DISPLAY, and the wine session ended
# around it), with WINEPREFIX and the rest of wine's settings in the environment.
set -euo pipefail
program=$1
probe_exe=$2
fixtures=$3
source "$(dirname "$0")/../../../scripts/x11-session.bash"  # x11_close

readonly wait_ms=10000         # a window or a text the program has to get to
readonly start_wait_ms=30000   # the first window: wine starts the program's process
started_in=$PWD
work=$(mktemp -d)     # the program's folder: the input and its outputs, nothing else
scratch=$(mktemp -d)  # the expected bytes and the logs
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    rm -rf "$work" "$scratch"
}
trap cleanup EXIT

step="starting"
begin() { step=$1; echo "program_under_wine: $step"; }
fail() {
    echo "program_under_wine: $step: $*" >&2
    import -window root "$started_in/program_under_wine-failure.png" 2>/dev/null || true
    [ ! -s "$scratch/program.log" ] || { echo "--- the program's output:"; cat "$scratch/program.log"; } >&2
    exit 1
}
# The probe, its output without wine's carriage returns; a hang of wine
# itself is cut off too.
probe() { timeout 60 wine "$probe_exe" "$@" 2>"$scratch/probe.err" | tr -d '\r'; }
probe_or_fail() { probe "$@" || fail "$(cat "$scratch/probe.err")"; }
x() { timeout 10 xdotool "$@" || fail "xdotool $* failed"; }
# Wine's view of a Linux path: drive Z: is /.
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

expect_equal() {  # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected \"$2\", saw \"$3\""
}
expect_file() {  # NAME EXPECTED_BYTES_FILE
    [ -f "$work/$1" ] || fail "no file \"$1\"; the folder holds: $(ls "$work")"
    cmp "$2" "$work/$1" || fail "\"$1\" differs from $(basename "$2")"
}
expect_folder() {  # the names the folder holds, sorted
    local listing
    listing=$(cd "$work" && LC_ALL=C ls -A | tr '\n' '|')
    expect_equal "the folder" "$1" "$listing"
}

# --- the program's pieces, as the probe sees them
main_field() { sed -n "s/^$1 //p" <<< "$main_report"; }
control_centre() {  # KIND [TEXT]: "x y" of the first control of the kind (with that text)
    awk -v kind="$1" -v text="${2-}" -v any="$(($# < 2))" '$1 == "control" && $2 == kind {
        t = $0; sub(/^control [^ ]+ [^ ]+ [^ ]+ ?/, "", t); if (any || t == text) { print $3, $4; exit } }' \
        <<< "$main_report"
}

activate_main() { x windowactivate --sync "$form_window"; }
click() {  # KIND [TEXT]
    local at
    at=$(control_centre "$@")
    [ -n "$at" ] || fail "no $* in the window"
    activate_main
    # shellcheck disable=SC2086  # "x y"
    x mousemove --sync $at click 1
}
set_count() {
    click edit
    x key Home shift+End
    x type "$1"
    probe_or_fail edit "$1" "$wait_ms" >/dev/null
}
# Waits for the program's modal window of KIND (file, error, information);
# sets `modal_window` (its X window) and `modal_text` (its description).
wait_modal() {
    local seen
    seen=$(probe_or_fail modal "$1" "$wait_ms")
    modal_window=${seen%% *}
    modal_text=${seen#* }
}
press_in_modal() { x windowactivate --sync "$modal_window"; x key "$@"; }
# A click on a control of the main window as it lies beside the modal
# window, which is not activated first: it is disabled under the modal one.
# Fails where the modal window, with openbox's frame, covers the control.
click_beside_modal() {  # KIND [TEXT]
    local at x y frame box_left box_top box_width box_height left right top bottom
    at=$(control_centre "$@")
    [ -n "$at" ] || fail "no $* in the window"
    read -r x y <<< "$at"
    frame=$(xwininfo -id "$modal_window")
    box_left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<< "$frame")
    box_top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<< "$frame")
    box_width=$(sed -n 's/^ *Width: *//p' <<< "$frame")
    box_height=$(sed -n 's/^ *Height: *//p' <<< "$frame")
    IFS=', ' read -r left right top bottom <<< "$(xprop -id "$modal_window" _NET_FRAME_EXTENTS | sed 's/.*= *//')"
    if (( x >= box_left - left && x < box_left + box_width + right &&
          y >= box_top - top && y < box_top + box_height + bottom )); then
        fail "the modal window covers the $* at $x $y"
    fi
    x mousemove --sync "$x" "$y" click 1
}
choose_file() {  # PATH, typed into the file dialog's name box
    wait_modal file
    press_in_modal Home shift+End
    x type "$1"
    probe_or_fail file-name "$1" "$wait_ms" >/dev/null
    x key Return
}
cancel_dialog() { wait_modal file; press_in_modal Escape; }
answer_box() {  # KIND DESCRIPTION: the box that has to come, then Enter, then the window is back
    wait_modal "$1"
    expect_equal "the $1 box" "$2" "$modal_text"
    press_in_modal Return
    probe_or_fail idle "$wait_ms" >/dev/null
}

encrypted="шифровынный текст.txt"
decrypted="дешифровынный текст.txt"
cp "$fixtures/plain-1251.txt" "$work/plain.txt"
plain_size=$(stat -c %s "$work/plain.txt")
# The fixture's first line: lowercase Russian, spaces and punctuation only,
# so it comes back from a round trip unchanged.
first_line=$(head -n 1 "$work/plain.txt" | tr -d '\r\n' | wc -c)
head -c "$first_line" "$fixtures/plain-1251.txt" > "$scratch/first-line"
# The whole encipherment padded with byte 26 up to 127 characters.
{ cat "$fixtures/plain-1251.enc"; head -c $((127 - plain_size)) /dev/zero | tr '\0' '\032'; } > "$scratch/padded"

begin "the window"
cd "$work"
wine "$program" > "$scratch/program.log" 2>&1 &
program_pid=$!
main_report=$(probe_or_fail main "$start_wait_ms")
expect_equal "the caption" "тарвилон" "$(main_field caption)"
expect_equal "the client size" "313 91" "$(main_field client)"
read -r left top _ <<< "$(main_field outer)"
expect_equal "the outer corner" "388 264" "$left $top"
expect_equal "a maximize box" "no" "$(main_field maximize-box)"
expect_equal "a sizing border" "no" "$(main_field sizing-border)"
expect_equal "a minimize box" "yes" "$(main_field minimize-box)"
expect_equal "the application's title" "tarvilon" "$(main_field application)"
form_window=$(main_field x11)
application_window=$(main_field x11-application)
# What the desktop sees: openbox frames the window around a client of the
# same size; the taskbar lists the application window under the title, not
# the form.
x11_poll x11_framed "$form_window" || fail "openbox never framed the window"
geometry=$(xwininfo -id "$form_window")
width=$(sed -n 's/^ *Width: //p' <<< "$geometry")
height=$(sed -n 's/^ *Height: //p' <<< "$geometry")
expect_equal "the X window's size" "313 91" "$width $height"
# Where openbox puts its frame around wine's window is not checked: it moves
# with wine's version (wine 8.0 puts it 2 px right and 1 px down of the corner
# the program set, wine 10.0 9 px lower). The corner is checked from inside,
# with GetWindowRect, above.
xprop -id "$form_window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  fail "the form has a taskbar entry of its own"
expect_equal "the taskbar's title" '_NET_WM_NAME(UTF8_STRING) = "tarvilon"' \
  "$(xprop -id "$application_window" _NET_WM_NAME)"
if xprop -id "$application_window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
  fail "the application window is kept off the taskbar"
fi

begin "a first encryption with the dialog cancelled"
set_count 5
click button "шифровать"
cancel_dialog
answer_box information "Information: Файл не выбран !"
expect_folder "plain.txt|"

begin "encrypting the golden fixture"
set_count "$plain_size"
click button "шифровать"
choose_file "$(windows_path "$work/plain.txt")"
answer_box information "Information: шифрование выполненно успешно!"
expect_file "$encrypted" "$fixtures/plain-1251.enc"

begin "a cancelled dialog encrypting the file chosen last again"
set_count 127
click button "шифровать"
cancel_dialog
answer_box information "Information: шифрование выполненно успешно!"
expect_file "$encrypted" "$scratch/padded"

begin "deciphering the output back"
encrypted_short=$(probe_or_fail short-names "$(windows_path "$work")" | awk -F '\t' -v n="$encrypted" '$2 == n { print $1 }')
[ -n "$encrypted_short" ] || fail "no 8.3 name for \"$encrypted\""
set_count "$first_line"
click button "дешифровать"
choose_file "$(windows_path "$work")\\$encrypted_short"
answer_box information "Information: дешифрование выполненно успешно!"
expect_file "$decrypted" "$scratch/first-line"

begin "encrypting the output itself"
set_count 127
click button "шифровать"
choose_file "$(windows_path "$work")\\$encrypted_short"
answer_box error "error tarvilon: I/O error 32."
expect_file "$encrypted" "$scratch/padded"
expect_folder "plain.txt|$decrypted|$encrypted|"

begin "a click on the window while the error box is up"
set_count 127
click button "шифровать"
choose_file "$(windows_path "$work")\\$encrypted_short"
wait_modal error
expect_equal "the error box" "error tarvilon: I/O error 32." "$modal_text"
x11_poll x11_framed "$modal_window" || fail "openbox never framed the error box"
# Taken, the click would start the decryption under the box: its file dialog
# would stay up after the box is answered, and the window never be idle.
click_beside_modal button "дешифровать"
press_in_modal Return
probe_or_fail idle "$wait_ms" >/dev/null
expect_folder "plain.txt|$decrypted|$encrypted|"

begin "closing with Alt+F4"
x11_close "$form_window" "$program_pid" || fail "the program still runs after Alt+F4"
status=0
wait "$program_pid" || status=$?
program_pid=
expect_equal "the exit code" 0 "$status"
echo "program_under_wine: every step passed"
