#!/usr/bin/env bash
# The conversion options through the installed program's real windows, by keyboard: converts a
# text in the main window and files in the batch window with the default options, chooses another
# value of every option in the batch window's "Options…", converts both again, then restarts the
# program and converts once more without touching the options. Checks the bytes written each time.
source "$(dirname "$0")/x-session.sh"

# One input per option, each line ended by LF: German letters, Greek letters and a Windows-1250
# line; the main window's text holds all three.
mkdir -p "$work/in"
printf 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\n' >"$work/in/german.txt"
printf '\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1\n' >"$work/in/greek.txt"
printf '\xc5\x81\xc3\xb3d\xc5\xba, P\xc5\x99\xc3\xadli\xc5\xa1\n' | iconv -f UTF-8 -t WINDOWS-1250 >"$work/in/polish.txt"
cat "$work/in"/{german,greek,polish}.txt >"$work/in/text.txt"
inputs='"german.txt" "greek.txt" "polish.txt"'

# Chooses in the options dialog of window $1, by each drop-down's first letters: "German (ä → ae)",
# "Write in Latin letters", "LF (Linux, macOS)" and "Central European (Windows-1250)"; then OK.
choose_options() {
    local dialog
    dialog=$(act_for_window '^Options$' press "$1" alt+n) || fail "no options dialog"
    press "$dialog" g Tab w Tab l Tab c Return
    wait_closed '^Options$'
}
# Loads the text into main window $1 ("Load Text From Text File" reads it by the options), converts
# it and saves the result as $work/out/$2.
convert_text() {
    local dialog
    dialog=$(act_for_window '^Open$' press "$1" alt+l) || fail "no open dialog"
    type_into "$dialog" "$work/in/text.txt"
    press "$dialog" Return
    act_for_message "Start Conversion" Return press "$1" ctrl+Return
    dialog=$(act_for_window '^Save$' press "$1" alt+s) || fail "no save dialog"
    type_into "$dialog" "$work/out/$2"
    press "$dialog" Return
    wait_for_file "$work/out/$2" || fail "nothing saved as $2"
}
# Opens the batch window from main window $1, adds the inputs and prints the batch window's id.
open_batch() {
    local batch dialog
    press "$1" alt+m
    batch=$(other_program_window "$1") || fail "no batch window"
    dialog=$(act_for_window '^Add File' press "$batch" ctrl+o) || fail "no open dialog"
    type_into "$dialog" "$work/in"
    press "$dialog" Return
    type_into "$dialog" "$inputs"
    press "$dialog" Return
    wait_closed '^Add File'
    echo "$batch"
}
# Runs batch window $1 into the desktop folder and moves the results to $work/out/$2/.
run_batch() {
    act_for_message "Start Removing" Return press "$1" alt+r
    mkdir "$work/out/$2"
    mv "$HOME/Desktop"/{german,greek,polish}.txt "$work/out/$2/"
}
expect_changed() { ! cmp -s "$work/out/$1" "$work/out/$2" || fail "$2 is what the defaults gave"; }
# The results main-$1.txt and batch-$1/ with the options chosen, every line ended by LF; the main
# window ends its text with a line end for the conversion and again when saving.
expect_options_results() {
    expect_bytes "$work/out/batch-$1/german.txt" $'Gruesse aus Koeln\n'
    expect_bytes "$work/out/batch-$1/greek.txt" $'Athena\n'
    expect_bytes "$work/out/batch-$1/polish.txt" $'Lodz, Prilis\n'
    expect_bytes "$work/out/main-$1.txt" $'Gruesse aus Koeln\nAthena\nLodz, Prilis\n\n\n'
    expect_changed main-defaults.txt "main-$1.txt"
    for file in german greek polish; do
        expect_changed "batch-defaults/$file.txt" "batch-$1/$file.txt"
    done
}
# Starts the program and converts the text into main-$1.txt, then the files into batch-$1/; sets
# main and batch, the windows' ids.
start_and_convert() {
    start_program
    main=$(window '^Quillstrip Software$') || fail "the main window did not appear"
    convert_text "$main" "main-$1.txt"
    batch=$(open_batch "$main")
    run_batch "$batch" "batch-$1"
}

step "default options"
start_and_convert defaults

step "other options, chosen in the batch window"
choose_options "$batch"
run_batch "$batch" batch-options
press "$batch" alt+b                             # < Back
main=$(other_program_window "$batch") || fail "no main window after < Back"
convert_text "$main" main-options.txt
expect_options_results options
stop_program

step "the options after a restart"
start_and_convert restarted
expect_options_results restarted

echo "options check passed"
