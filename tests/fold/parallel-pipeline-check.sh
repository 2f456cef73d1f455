#!/usr/bin/env bash
# GNU parallel cuts a text at line ends and converts the pieces side by side; since every line is
# converted alone, the joined result must equal one quillstrip-fold run over the whole text.
# Usage: parallel-pipeline-check.sh <quillstrip-fold> <folder of texts>...
set -euo pipefail
fold=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every sort of line the programs meet: 8-bit, UTF-8, UTF-16 and UTF-32 bytes, CR LF, lone CR and
# LF, and a line longer than the filter's read buffer. The byte-order marks are cut off: a mark
# selects the encoding of a whole input, so a piece that began with one would be read in it.
without_mark() {
    case $(head -c 4 "$1" | od -An -tx1 | tr -d ' \n') in
    0000feff* | fffe0000*) tail -c +5 "$1" ;;
    efbbbf*) tail -c +4 "$1" ;;
    fffe* | feff*) tail -c +3 "$1" ;;
    *) cat "$1" ;;
    esac
}
for folder in "$@"; do
    for file in "$folder"/*; do without_mark "$file"; done
done >"$work/texts.txt"
{
    for _ in $(seq 1000); do cat "$work/texts.txt"; done
} >"$work/short-lines.txt"
{
    cat "$work/short-lines.txt"
    printf 'x%.0s\xc3\xa9' $(seq 300000)
    printf '\xe9\r\n'
} >"$work/mixed.txt"
for _ in $(seq 20); do cat "$work/mixed.txt"; done >"$work/big.txt"

check() {
    local input=$1 block=$2
    "$fold" <"$input" >"$work/single.txt"
    parallel --pipe --keep-order --block "$block" "$fold" <"$input" >"$work/parallel.txt"
    if ! cmp "$work/single.txt" "$work/parallel.txt"; then
        echo "FAIL: parallel --pipe --block $block differs from a single run" >&2
        exit 1
    fi
    parallel --pipepart -a "$input" --keep-order --block "$block" "$fold" >"$work/parallel.txt"
    if ! cmp "$work/single.txt" "$work/parallel.txt"; then
        echo "FAIL: parallel --pipepart --block $block differs from a single run" >&2
        exit 1
    fi
    echo "same bytes: $(wc -c <"$input") bytes in, --block $block"
}

check "$work/big.txt" 16M
check "$work/short-lines.txt" 64k
