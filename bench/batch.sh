#!/usr/bin/env bash
# Batch window: "Start Removing" over 2,000 small files against a plain sequential spawn loop (goal:
# at least 1.6x with two cores) and where a file's time goes; 20,000 files through the window
# (event loop never blocked over 200 ms, peak memory); the file list at 25,000 to 100,000 entries
# (goal: linear, 100,000 under a second).
set -euo pipefail
"$1/bench/BatchBench" 2000
