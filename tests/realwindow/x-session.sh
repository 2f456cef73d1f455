# Sourced by the real-window checks: installs Quillstrip into a throw-away prefix, starts a private
# Xvfb display and gives the helpers that drive windows from outside. Expects $1, the build folder.
# Sets: work (temporary folder, removed at exit), prefix, DISPLAY, HOME and the XDG folders, TEMP.
set -euo pipefail
build_dir=$(realpath "$1")
work=$(mktemp -d /tmp/quillstrip-check.XXXXXX)
prefix="$work/prefix"
pids=()
# Programs go before their display, so none sees the X server vanish.
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "-- $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# The display is ready when Xvfb writes its number to the pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" &
pids+=($!)
read -r -t 30 display_number <"$work/displayfd" || fail "Xvfb did not start"
export DISPLAY=":$display_number"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$prefix/etc/xdg"
# No accessibility bus unless a check starts its own.
export TEMP="$work/temp" QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=0
mkdir -p "$HOME/Desktop" "$TEMP" "$work/out"
unset QT_SCALE_FACTOR

# Starts the installed program in the background; it is ended at exit or by stop_program.
start_program() {
    "$prefix/bin/quillstrip" "$@" &
    pids+=($!)
}
# Ends the program started last.
stop_program() {
    local last=$((${#pids[@]} - 1))
    kill "${pids[last]}" 2>/dev/null || true
    wait "${pids[last]}" 2>/dev/null || true
    unset "pids[last]"
}

# Waits (bounded) for a window whose title matches $1 and prints its id.
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# Waits for a visible window titled "Quillstrip Software" other than window $1 and prints its id.
other_program_window() {
    timeout 20 bash -c "until xdotool search --onlyvisible --name '^Quillstrip Software\$' | grep -vx $1; do :; done" |
        head -n 1
}
# Prints the position of window $1 on the screen as x,y.
position() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }
# Fails unless window $1 offers no maximize: its Motif hints leave out the maximize function (0x10)
# and button (0x40), and its least and greatest sizes are equal.
expect_fixed_size() {
    local flags functions decorations least greatest
    IFS=', ' read -r flags functions decorations _ <<<"$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //')"
    ((flags & 0x1 && flags & 0x2 && !(functions & 0x10) && !(decorations & 0x40))) ||
        fail "window $1 offers maximize: $(xprop -id "$1" _MOTIF_WM_HINTS)"
    least=$(xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*program specified minimum size: //p')
    greatest=$(xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*program specified maximum size: //p')
    [ -n "$least" ] && [ "$least" = "$greatest" ] ||
        fail "window $1 can change its size: from $least to $greatest"
}
# Clicks the middle of a control given in twips (left, top, width, height) inside window $1.
click_twips() {
    local x=$((($2 + $4 / 2) / 15)) y=$((($3 + $5 / 2) / 15))
    xdotool mousemove --window "$1" "$x" "$y" click 1
}
# Keys go to the focused window: Qt ignores the synthetic events that "--window" sends.
type_into() { xdotool windowfocus --sync "$1" type --delay 5 "$2"; }
press() { xdotool windowfocus --sync "$1" key "${@:2}"; }
# Answers the next message box, titled with the application title, with key $2 (Return: its
# default button). Its text is not readable from outside on X11; the files that the step wrote
# show whether it succeeded.
answer_message() {
    local box
    box=$(window '^Quillstrip$') || fail "no message box after $1"
    press "$box" "${2:-Return}"
}
# Waits (bounded) until no visible window's title matches $1: a click before a modal dialog has
# gone would land on nothing.
wait_closed() { timeout 20 bash -c "while xdotool search --onlyvisible --name '$1' >/dev/null; do :; done"; }
# Runs "$2 …" (a click or a key press) until a visible window titled $1 shows and prints its id.
# Qt drops input that comes while a closing dialog's own event loop still runs, a moment after the
# dialog has left the screen: input that brought no window is repeated.
act_for_window() {
    local title=$1 shown=
    shift
    for _ in 1 2 3; do
        "$@"
        shown=$(timeout 7 xdotool search --sync --onlyvisible --name "$title" | head -n 1) && break
    done
    [ -n "$shown" ] && echo "$shown"
}
# Runs "$3 …" for a command that ends in a message box, named $1, and answers the box with key $2.
act_for_message() {
    local what=$1 answer=$2 box
    shift 2
    box=$(act_for_window '^Quillstrip$' "$@") || fail "no message box after $what"
    press "$box" "$answer"
}
# Waits (bounded) until file $1 exists and is not empty.
wait_for_file() { timeout 20 bash -c "until [ -s '$1' ]; do :; done"; }
# Compares file $1 byte for byte with the text $2.
expect_bytes() {
    [ "$(
        cat "$1"
        echo x
    )" = "${2}x" ] || fail "$(basename "$1") differs: $(od -c "$1" | head -n 5)"
}
