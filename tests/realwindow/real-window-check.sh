#!/usr/bin/env bash
# Installs Quillstrip into a throw-away prefix, starts it on its own Xvfb display and drives it as
# a person would: converts the sample text and saves it through the real save dialog, then converts
# two files in the batch window. Checks the bytes written. Optional $2: a folder for screenshots.
set -euo pipefail
build_dir=$(realpath "$1")
shots=${2:-}
work=$(mktemp -d /tmp/quillstrip-check.XXXXXX)
pids=()
# The program goes before its display, so it never sees the X server vanish.
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "-- $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null

# The display is ready when Xvfb writes its number to the pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" &
pids+=($!)
read -r -t 30 display_number <"$work/displayfd" || fail "Xvfb did not start"
export DISPLAY=":$display_number"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$work/prefix/etc/xdg"
export TEMP="$work/temp" QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=0
mkdir -p "$HOME/Desktop" "$TEMP" "$work/out"
unset QT_SCALE_FACTOR

"$work/prefix/bin/quillstrip" &
pids+=($!)

# Waits (bounded) for a window whose title matches $1 and prints its id.
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# Clicks the middle of a control given in twips (left, top, width, height) inside window $1.
click_twips() {
    local x=$((($2 + $4 / 2) / 15)) y=$((($3 + $5 / 2) / 15))
    xdotool mousemove --window "$1" "$x" "$y" click 1
}
shot() { [ -z "$shots" ] || import -window "$1" "$shots/$2.png"; }
# Keys go to the focused window: Qt ignores the synthetic events that "--window" sends.
type_into() { xdotool windowfocus --sync "$1" type --delay 5 "$2"; }
press() { xdotool windowfocus --sync "$1" key "$2"; }
# Answers the next message box, titled with the application title, with key $2 (Return: its
# default button). Its text is not readable from outside on X11; the files that the step wrote
# show whether it succeeded.
answer_message() {
    local box
    box=$(window '^Quillstrip$') || fail "no message box after $1"
    press "$box" "${2:-Return}"
}

step "main window"
main=$(window '^Quillstrip Software$') || fail "the main window did not appear"
click_twips "$main" 4080 3460 3840 405           # Load Sample/Example Data
click_twips "$main" 120 3970 7800 405            # Start Conversion
answer_message "Start Conversion"
shot "$main" main-window

step "save through the real dialog"
click_twips "$main" 120 6820 3840 405            # Save Results As Text File
dialog=$(window '^Save$') || fail "no save dialog"
type_into "$dialog" "$work/out/result.txt"
press "$dialog" Return
timeout 20 bash -c "until [ -s '$work/out/result.txt' ]; do :; done" || fail "nothing saved"
expected=$'Pokemon becomes Pokemon and Oland becomes Oland\r\n\r\n'
[ "$(cat "$work/out/result.txt"; echo x)" = "${expected}x" ] ||
    fail "saved bytes differ: $(od -c "$work/out/result.txt" | head -n 5)"

step "batch window"
mkdir -p "$work/in"
printf 'Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9e\n' >"$work/in/one.txt"
printf 'Z\xc3\xbcrich, Kraków\n' >"$work/in/two.txt"
click_twips "$main" 120 120 7800 405             # Remove Accents From Multiple Text Files
batch=$(timeout 20 bash -c "until xdotool search --onlyvisible --name '^Quillstrip Software\$' | grep -vx $main; do :; done" | head -n 1) ||
    fail "no batch window"
click_twips "$batch" 840 5040 5670 345            # Text1, the output folder
press "$batch" ctrl+a
type_into "$batch" "$work/out/"
click_twips "$batch" 120 3250 3840 405            # Add File(s)
dialog=$(window '^Add File') || fail "no open dialog"
type_into "$dialog" "$work/in"
press "$dialog" Return
type_into "$dialog" '"one.txt" "two.txt"'
press "$dialog" Return
click_twips "$batch" 4080 3760 3840 405           # Load Sample/Example Files
answer_message "Load Sample/Example Files" Escape # No: don't open the samples folder
click_twips "$batch" 120 6180 7800 405            # Start Removing
answer_message "Start Removing"
shot "$batch" batch-window
[ "$(cat "$work/out/one.txt"; echo x)" = $'Creme brulee\r\nx' ] || fail "one.txt: $(od -c "$work/out/one.txt")"
[ "$(cat "$work/out/two.txt"; echo x)" = $'Zurich, Krakow\r\nx' ] || fail "two.txt: $(od -c "$work/out/two.txt")"
for sample in "$work"/prefix/lib/quillstrip/Samples/*; do
    [ -s "$work/out/$(basename "$sample")" ] || fail "sample $(basename "$sample") not converted"
done
# Two files named on the command line, one relative to the current folder: a second copy of the
# program starts with its batch window and both files in its list, and converts them.
command_line_files() {
    step "files from the command line"
    mkdir -p "$work/from-command-line"
    (cd "$work/in" && exec "$work/prefix/bin/quillstrip" "$work/in/one.txt" two.txt) &
    pids+=($!)
    local started
    started=$(timeout 20 bash -c "until xdotool search --onlyvisible --name '^Quillstrip Software\$' | grep -vx -e $main -e $batch; do :; done" | head -n 1) ||
        fail "no batch window from the command line"
    click_twips "$started" 840 5040 5670 345       # Text1, the output folder
    press "$started" ctrl+a
    type_into "$started" "$work/from-command-line/"
    click_twips "$started" 120 6180 7800 405       # Start Removing
    answer_message "Start Removing (command line)"
    [ "$(ls "$work/from-command-line")" = $'one.txt\ntwo.txt' ] ||
        fail "converted from the command line: $(ls "$work/from-command-line")"
    cmp "$work/out/one.txt" "$work/from-command-line/one.txt" || fail "one.txt differs"
    cmp "$work/out/two.txt" "$work/from-command-line/two.txt" || fail "two.txt differs"
}
command_line_files

echo "real-window check passed"
