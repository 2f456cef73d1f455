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

start=$(date +%s%N)
count=$(find "$tree" -type f | wc -l)
find_ms=$((($(date +%s%N) - start) / 1000000))
echo "find: $count files in $find_ms ms"
"$build_dir/bench/FolderScanBench" "$tree"
