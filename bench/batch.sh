#!/usr/bin/env bash
# Batch window through a real window, as a user's desktop shows it (the xcb platform on a private
# Xvfb display with a window manager): "Start Removing" over 2,000 small files alternated with
# `cp -r` of the same folder (goal: at least 0.25x its speed) and a plain loop that starts the
# transformer once per file (goal: at least 5x), and where a file's time goes; 20,000 and 100,000
# files (goals: 100,000 in under 20 s, the event loop never blocked over 200 ms, peak memory at
# 20,000 files no higher than 38 MB); the file list at 25,000 to 100,000 entries (goal: linear,
# 100,000 under a second).
# Usage: bash bench/batch.sh <build-dir>
set -euo pipefail
build_dir=$(cd "$1" && pwd)
command -v Xvfb >/dev/null && command -v openbox >/dev/null ||
    "$(dirname "$0")/../scripts/install-deps" openbox
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The display is ready when Xvfb writes its number to the pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" &
pids+=($!)
read -r -t 30 display_number <"$work/displayfd"
export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=0
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
openbox --sm-disable &
pids=("$!" "${pids[@]}")
"$build_dir/bench/BatchBench" 2000
