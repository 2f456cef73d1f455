#!/usr/bin/env bash
# Installs Quillstrip into a throw-away prefix, starts it on its own Xvfb display and drives it as
# a person would: first with the keyboard alone, then with the mouse, converting the sample text
# and saving it through the real save dialog, then converting files in the batch window. Checks
# the bytes written. Optional $2: a folder for screenshots.
source "$(dirname "$0")/x-session.sh"
shots=${2:-}

shot() { [ -z "$shots" ] || import -window "$1" "$shots/$2.png"; }

# From start-up with keys only: load the sample, convert and save it, then open the batch window,
# add a file and convert it.
keyboard_only_pass() {
    local main batch dialog
    step "keyboard only: main window"
    start_program
    main=$(window '^Quillstrip Software$') || fail "the main window did not appear"
    # The focus starts in the input box; two steps back is "Load Sample/Example Data". Return
    # presses it at once (an Alt+letter shows the button pressed for a moment first).
    press "$main" shift+Tab
    press "$main" shift+Tab
    press "$main" Return
    press "$main" ctrl+Return                    # Start Conversion
    answer_message "Start Conversion"
    press "$main" alt+s                          # Save Results As Text File
    dialog=$(window '^Save$') || fail "no save dialog"
    type_into "$dialog" "$work/out/keys.txt"
    press "$dialog" Return
    wait_for_file "$work/out/keys.txt" || fail "nothing saved by keys"
    expect_bytes "$work/out/keys.txt" $'Pokemon becomes Pokemon and Oland becomes Oland\r\n\r\n'

    step "keyboard only: batch window"
    printf 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\n' >"$work/in/keys.txt"
    press "$main" alt+m                          # Remove Accents From Multiple Text Files
    batch=$(other_program_window "$main") || fail "no batch window"
    press "$batch" ctrl+o                        # Add File(s)
    dialog=$(window '^Add File') || fail "no open dialog"
    type_into "$dialog" "$work/in/keys.txt"
    press "$dialog" Return
    # Start Removing, into the desktop folder.
    act_for_message "Start Removing" Return press "$batch" alt+r
    expect_bytes "$HOME/Desktop/keys.txt" $'Grusse aus Koln\r\n'
    stop_program
}

mkdir -p "$work/in"
keyboard_only_pass

start_program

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
wait_for_file "$work/out/result.txt" || fail "nothing saved"
expect_bytes "$work/out/result.txt" $'Pokemon becomes Pokemon and Oland becomes Oland\r\n\r\n'

step "batch window"
printf 'Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9e\n' >"$work/in/one.txt"
printf 'Z\xc3\xbcrich, Kraków\n' >"$work/in/two.txt"
click_twips "$main" 120 120 7800 405             # Remove Accents From Multiple Text Files
batch=$(other_program_window "$main") || fail "no batch window"
expect_fixed_size "$main"
expect_fixed_size "$batch"
# It shows where the main window was, though shorter: no jump.
[ "$(position "$batch")" = "$(position "$main")" ] ||
    fail "the batch window moved: $(position "$main") -> $(position "$batch")"
click_twips "$batch" 840 5040 5670 345            # Text1, the output folder
press "$batch" ctrl+a
type_into "$batch" "$work/out/"
click_twips "$batch" 120 3250 3840 405            # Add File(s)
dialog=$(window '^Add File') || fail "no open dialog"
type_into "$dialog" "$work/in"
press "$dialog" Return
type_into "$dialog" '"one.txt" "two.txt"'
press "$dialog" Return
# Escape answers No: don't open the samples folder.
act_for_message "Load Sample/Example Files" Escape click_twips "$batch" 4080 3760 3840 405
act_for_message "Start Removing" Return click_twips "$batch" 120 6180 7800 405
shot "$batch" batch-window
expect_bytes "$work/out/one.txt" $'Creme brulee\r\n'
expect_bytes "$work/out/two.txt" $'Zurich, Krakow\r\n'
for sample in "$prefix"/lib/quillstrip/Samples/*; do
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
