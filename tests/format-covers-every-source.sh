#!/bin/sh
# Every C++ file that git knows, but the generated folding tables, is in the list that the format
# check reads ($2), so no folder of the source tree ($1) escapes it.
set -eu
source=$1
list=$2
missing=$(git -C "$source" ls-files '*.cpp' '*.h' | grep -vE '/Folding(Table|Languages|Scripts)\.cpp$' |
    sed "s|^|$source/|" | grep -vxF -f "$list" || true)
if [ -n "$missing" ]; then
    echo "not in the format check:" >&2
    echo "$missing" >&2
    exit 1
fi
