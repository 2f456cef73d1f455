#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks it with lintian, lets apt resolve its
# dependencies without installing anything, starts the unpacked program once, and checks that
# installing leaves the default program for text files as it was.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/quillstrip_*.deb)

if ! report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
    echo "$report"
    exit 1
fi

apt-get install --simulate --no-install-recommends "$deb" >/dev/null

dpkg-deb -x "$deb" "$work/root"
test -L "$work/root/usr/bin/quillstrip"
test "$(readlink -f "$work/root/usr/bin/quillstrip")" = "$work/root/usr/lib/quillstrip/quillstrip"
# The filter is one static file in bin/ that runs with nothing beside it.
test "$(printf 'caf\xc3\xa9\n' | "$work/root/usr/bin/quillstrip-fold")" = cafe
test -f "$work/root/usr/share/man/man1/quillstrip-fold.1.gz"
bash "$(dirname "$0")/check-text-default.sh" "$work/root"
echo "package ok: $(basename "$deb")"
