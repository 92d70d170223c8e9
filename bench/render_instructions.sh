#!/usr/bin/env bash
# Instructions per drawn frame of the late game, counted by callgrind with
# llvmpipe's rasteriser on the counted thread (LP_NUM_THREADS=0), so the
# machine's load does not move the figure: the whole program at 20 frames
# minus at 10, divided by 10, at rest (the kept picture in use) and as
# during a camera pose blend (--no-layer: everything drawn afresh).
#
#   bench/render_instructions.sh [--bench PATH] [--size WxH] [-- extra bench_render options]
#
# The four counts run side by side (about four minutes at 1080 x 1920).
set -euo pipefail

bench="$(dirname "$0")/../build/release/bench/bench_render"
size=1080x1920
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
        --bench) bench="$2"; shift 2 ;;
        --size) size="$2"; shift 2 ;;
        --) shift; extra=("$@"); break ;;
        *) echo "render_instructions.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if [ ! -x "$bench" ]; then
    echo "render_instructions.sh: no bench_render at $bench (build the release preset)" >&2
    exit 2
fi
command -v valgrind >/dev/null || { echo "render_instructions.sh: valgrind is not installed" >&2; exit 2; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
count() {  # name frames options...
    local name="$1" frames="$2"
    shift 2
    LP_NUM_THREADS=0 SDL_AUDIODRIVER=dummy valgrind --tool=callgrind \
        --callgrind-out-file="$out/$name.out" "$bench" --size "$size" --frames "$frames" "$@" \
        >"$out/$name.txt" 2>"$out/$name.err"
}
total() {
    local n
    n="$(grep -m1 '^summary:' "$out/$1.out" | awk '{print $2}')"
    if [ -z "$n" ]; then
        echo "render_instructions.sh: the count $1 failed:" >&2
        cat "$out/$1.err" >&2
        exit 1
    fi
    echo "$n"
}
count rest10 10 "${extra[@]}" &
count rest20 20 "${extra[@]}" &
count blend10 10 --no-layer "${extra[@]}" &
count blend20 20 --no-layer "${extra[@]}" &
wait

echo "$(uptime)"
echo "bench_render ${size} ${extra[*]}, instructions per drawn frame (M):"
for mode in rest blend; do
    a="$(total ${mode}10)"
    b="$(total ${mode}20)"
    label="at rest"
    [ "$mode" = blend ] && label="afresh (--no-layer)"
    awk -v a="$a" -v b="$b" -v l="$label" 'BEGIN { printf "  %-20s %8.1f\n", l, (b - a) / 10 / 1e6 }'
    grep -m1 '^per frame' "$out/${mode}20.txt" | sed 's/^/    /'
done
