#!/usr/bin/env bash
# The transformer's speed and memory, beside `cat` and iconv on the same files:
# - MB/s on a mostly-ASCII and an accent-heavy multilingual corpus of about 100 MB each, with
#   `cat f > copy` and `iconv -f UTF-8 -t ASCII//TRANSLIT`, and the ratios
#   (goals: at least half of cat's speed on both, at least 10 times iconv on accent-heavy and 4
#   times on mostly-ASCII text), then where the time goes: reading alone, reading and folding,
#   a whole run, and the same run on one core, which tells whether the cores are kept busy; and
#   each conversion option alone;
# - quillstrip-fold on the same corpora: alone (goal: within 10 % of the transformer) and cut into
#   16 MB pieces by GNU parallel on every core;
# - peak resident memory as /usr/bin/time gives it and sampled exactly (goal: under 8 MB whatever
#   the file);
# - start-up: one run per small file (1-4 KB) over 2,000 files (goal: at least 1,500 files/s);
# - a 2 GB file that is one single line, under `ulimit -v 262144`, beside 2 GB of the same text in
#   short lines (goal: no slower); both read through a pipe, so they need no disk space; set
#   QUILLSTRIP_BENCH_SKIP_HUGE=1 to leave them out;
# - with QUILLSTRIP_BENCH_REFERENCE=<an older transformer>, its output compared byte for byte on
#   both corpora, on random bytes and on the fuzz corpus.
# Usage: bash bench/transformer.sh <build-dir>
set -euo pipefail
build_dir=$(cd "$1" && pwd)
program="$build_dir/transformer/DavadovuDiDuzid"
corpus="$build_dir/bench/TransformerCorpus"
fold="$build_dir/fold/quillstrip-fold"
[ -x /usr/bin/time ] && command -v parallel >/dev/null ||
    "$(dirname "$0")/../scripts/install-deps" time parallel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 # iconv transliterates only in a UTF-8 locale

# Removes what the timed commands wrote, outside the timing: emptying a file of 100 MB that the
# kernel still holds in memory takes some 70 ms here, which would count against whichever command
# writes it next.
remove_outputs() {
    rm -f "$work/out.txt" "$work/copy.txt" "$work/iconv.txt" "$work/fold.txt" "$work/parallel.txt"
}

# Best wall time of three runs, each writing new files, in milliseconds.
best_ms() {
    local best=0
    for _ in 1 2 3; do
        local start end
        remove_outputs
        start=$(date +%s%N)
        "$@"
        end=$(date +%s%N)
        local ms=$(((end - start) / 1000000))
        if [ "$best" -eq 0 ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    [ "$best" -gt 0 ] || best=1
    echo "$best"
}

run_transformer() { "$program" "$1" "$work/out.txt"; }
run_cat() { cat "$1" >"$work/copy.txt"; }
run_iconv() { iconv -f UTF-8 -t ASCII//TRANSLIT "$1" >"$work/iconv.txt" 2>/dev/null || true; }
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
# The same peak read exactly: /usr/bin/time reports the kernel's per-CPU batched counters, up to
# some 250 KB off for a run on two cores; this reads smaps_rollup, a walk of the page tables, every
# 0.2 ms while the command runs.
sampled_peak_kb() {
    python3 - "$@" <<'SAMPLER'
import subprocess, sys, time
process = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
peak = 0
while process.poll() is None:
    try:
        with open(f'/proc/{process.pid}/smaps_rollup') as rollup:
            for line in rollup:
                if line.startswith('Rss:'):
                    peak = max(peak, int(line.split()[1]))
    except (OSError, ValueError):
        pass
    time.sleep(0.0002)
print(peak)
SAMPLER
}
run_transformer_only() { "$program" "$1" /dev/null; }
reference=${QUILLSTRIP_BENCH_REFERENCE:-}
compared=0

# Fails the benchmark when the reference transformer writes anything else for file $1.
compare_with_reference() {
    [ -n "$reference" ] || return 0
    "$program" "$1" "$work/new.out"
    "$reference" "$1" "$work/reference.out"
    if ! cmp -s "$work/new.out" "$work/reference.out"; then
        echo "output differs from $reference on $1" >&2
        exit 1
    fi
    # Not left to the kernel to write back while the next corpus is timed.
    rm -f "$work/new.out" "$work/reference.out"
    compared=$((compared + 1))
}

# Where the time of a run on file $1 goes, from best-of-three wall times: reading the file alone
# (cat to /dev/null), reading and folding it (the transformer writing to /dev/null), a whole run
# into a new file ($2 ms, measured already) and the same run held to one core. A large file is
# read, folded and written in pieces by one thread per core (up to 4); held to one core, the
# transformer converts it on one thread. So the last two tell how far the work spreads over the
# cores.
run_read_only() { cat "$1" >/dev/null; }
run_on_one_core() { taskset -c 0 "$program" "$1" "$work/out.txt"; }
report_time_spent() {
    local read_ms fold_ms one_core_ms whole_ms=$2 cores
    cores=$(nproc)
    [ "$cores" -le 4 ] || cores=4
    read_ms=$(best_ms run_read_only "$1")
    fold_ms=$(best_ms run_transformer_only "$1")
    one_core_ms=$(best_ms run_on_one_core "$1")
    echo "  where the time goes: reading alone takes $read_ms ms, reading and folding $fold_ms ms," \
        "a whole run $whole_ms ms (writing adds $((whole_ms > fold_ms ? whole_ms - fold_ms : 0)) ms)," \
        "the same run on one core $one_core_ms ms"
    awk -v o="$one_core_ms" -v t="$whole_ms" -v n="$cores" 'BEGIN {
        s = o / t
        printf "  %d cores run it %.2f times as fast as one: ", n, s
        if (s >= 0.85 * n) print "bound by the processor, every core busy reading, folding or writing"
        else print "the cores wait, for their turn to write or for memory" }'
}

run_fold() { "$fold" --crlf "$1" >"$work/fold.txt"; }
run_parallel_fold() {
    parallel --pipe --keep-order --block 16M "$fold" <"$1" >"$work/parallel.txt"
}
run_pipepart_fold() {
    parallel --pipepart -a "$1" --keep-order --block 16M "$fold" >"$work/parallel.txt"
}

# quillstrip-fold beside the transformer's time $2 (ms) on file $1 of $3 MB.
report_fold() {
    local f p pp rss
    f=$(best_ms run_fold "$1")
    p=$(best_ms run_parallel_fold "$1")
    pp=$(best_ms run_pipepart_fold "$1")
    rss=$(peak_kb "$fold" "$1")
    echo "  quillstrip-fold --crlf $(($3 * 1000 / f)) MB/s (fold/transformer" \
        "$(awk -v f="$f" -v t="$2" 'BEGIN { printf "%.2f", t / f }'), peak RSS $rss KB);" \
        "parallel --block 16M on $(nproc) cores: --pipe $(($3 * 1000 / p)) MB/s," \
        "--pipepart $(($3 * 1000 / pp)) MB/s"
}

# The conversion options' speeds on file $1 of $2 MB: each option alone, against the default run.
report_options() {
    local line="  options:"
    for option in --lang=de --scripts=latin --scripts=keep --eol=lf --eol=keep --from=auto \
        --report; do
        local t
        t=$(best_ms run_transformer_with "$1" "$option")
        line+=" $option $(($2 * 1000 / t)) MB/s,"
    done
    echo "${line%,}"
}
run_transformer_with() { "$program" "$1" "$work/out.txt" "$2" >/dev/null; }

size=100000000
for kind in ascii accents; do
    file="$work/$kind.txt"
    "$corpus" "$kind" "$size" "$file"
    # Written out before timing: writing back 100 MB of new file would take a core from whichever
    # command runs first.
    sync "$file"
    cat "$file" >/dev/null # warm the cache
    t=$(best_ms run_transformer "$file")
    c=$(best_ms run_cat "$file")
    i=$(best_ms run_iconv "$file")
    rss=$(peak_kb "$program" "$file" "$work/out.txt")
    sampled_rss=$(sampled_peak_kb "$program" "$file" "$work/out.txt")
    iconv_rss=$(peak_kb iconv -f UTF-8 -t ASCII//TRANSLIT "$file")
    mb=$((size / 1000000))
    echo "$kind corpus ($mb MB): transformer $((mb * 1000 / t)) MB/s, cat $((mb * 1000 / c)) MB/s," \
        "iconv $((mb * 1000 / i)) MB/s"
    awk -v t="$t" -v c="$c" -v i="$i" 'BEGIN { printf "  transformer/cat %.2f, transformer/iconv %.2f\n", c / t, i / t }'
    echo "  peak RSS: transformer $rss KB (sampled exactly: $sampled_rss KB), iconv $iconv_rss KB"
    report_time_spent "$file" "$t"
    report_fold "$file" "$t" "$mb"
    report_options "$file" "$mb"
    compare_with_reference "$file"
    rm -f "$file" "$work"/*.txt
done

mkdir "$work/small"
"$corpus" small 2000 "$work/small"
cat "$work"/small/*.txt >/dev/null
start=$(date +%s%N)
for f in "$work"/small/*.txt; do
    "$program" "$f" "$f.out"
done
ms=$((($(date +%s%N) - start) / 1000000))
[ "$ms" -gt 0 ] || ms=1
echo "start-up: 2000 small files in $ms ms = $((2000 * 1000 / ms)) files/s"
# The same loop starting a program that does nothing shows what this machine allows.
start=$(date +%s%N)
for f in "$work"/small/*.txt; do
    /bin/true "$f" "$f.out"
done
ms=$((($(date +%s%N) - start) / 1000000))
[ "$ms" -gt 0 ] || ms=1
echo "  (/bin/true in the same loop: $((2000 * 1000 / ms)) files/s)"
rm -rf "$work/small"

if [ -n "$reference" ]; then
    head -c 20000000 /dev/urandom >"$work/random.txt"
    for f in "$work/random.txt" fuzz/seeds/* build-fuzz/corpus/*; do
        [ -f "$f" ] && compare_with_reference "$f"
    done
    echo "output identical to $reference on $compared files"
fi

if [ "${QUILLSTRIP_BENCH_SKIP_HUGE:-0}" != 1 ]; then
    for kind in oneline lines; do
        rm -f "$work/huge.txt"
        mkfifo "$work/huge.txt"
        "$corpus" "$kind" 2000000000 "$work/huge.txt" &
        start=$(date +%s%N)
        rss=$( (ulimit -v 262144 && /usr/bin/time -f "%M %x" "$program" "$work/huge.txt" /dev/null) 2>&1 | tail -n 1)
        ms=$((($(date +%s%N) - start) / 1000000))
        wait
        echo "2 GB $kind under ulimit -v 262144: peak RSS ${rss% *} KB, exit status ${rss#* }," \
            "$((2000 * 1000 / ms)) MB/s"
    done
fi
