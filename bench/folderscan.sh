#!/usr/bin/env bash
# Folder scan: 100,000 files in 5,000 folders collected into the file list, beside `find` on the
# same tree. Goal: within 3 times of find.
set -euo pipefail
build_dir=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# 50 folders of 100 folders each, 20 files in each of those.
mkdir -p "$tree"/t{00..49}/s{00..99}
for top in "$tree"/t*; do
    touch "$top"/s{00..99}/f{00..19}.txt
done
# Warm the cache so that both runs read the same way.
find "$tree" -type f >/dev/null

# The machine may be shared, so each is timed in several rounds, side by side.
for round in 1 2 3 4 5; do
    start=$(date +%s%N)
    count=$(find "$tree" -type f | wc -l)
    find_ms=$((($(date +%s%N) - start) / 1000000))
    scan=$("$build_dir/bench/FolderScanBench" "$tree")
    scan_ms=$(sed 's/.* in \([0-9]*\) ms/\1/' <<<"$scan")
    ratio=$((scan_ms * 100 / (find_ms > 0 ? find_ms : 1)))
    printf 'round %d: find: %d files in %d ms; %s; ratio %d.%02d\n' \
        "$round" "$count" "$find_ms" "$scan" $((ratio / 100)) $((ratio % 100))
done
