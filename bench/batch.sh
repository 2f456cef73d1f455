#!/usr/bin/env bash
# Batch window: "Start Removing" over 2,000 small files beside a plain spawn loop (goal: at least
# 90 %), and the file list at 25,000 to 100,000 entries (goal: linear, 100,000 under a second).
set -euo pipefail
"$1/bench/BatchBench" 2000
