#!/usr/bin/env bash
# Figures of kadro in a real X window (Xvfb): start-up to the first frame, peak memory,
# and processor time while the LOAD dialog's caret blinks.
#
#   bench/window_figures.sh [kadro binary] [seconds of blinking, default 15] [start-ups, default 10]
#   bench/window_figures.sh OLD-BINARY,NEW-BINARY [seconds] [start-ups]
#
# Two binaries are measured in turns in the same run (start-ups alternate), and the
# ratios are printed too: on a busy machine only those compare well.
# The first frame is taken from the first call of the SDL function that shows a picture
# (a small preload library times it from just before exec); the program itself is not
# changed for the measurement. Needs Xvfb and a C compiler.
set -euo pipefail

source "$(dirname "$0")/xvfb.sh"
seconds=${2:-15}
runs=${3:-10}

# The preload: the first shown picture prints the milliseconds since KADRO_T0_NS.
cat >"$work/first_frame.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static int seen;
static void note(void) {
    if (seen++) return;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    const char* t0 = getenv("KADRO_T0_NS");
    long long start = t0 ? atoll(t0) : 0;
    long long now = (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
    FILE* f = fopen(getenv("KADRO_FIRST_FRAME_LOG"), "w");
    if (f) { fprintf(f, "%.1f\n", (now - start) / 1e6); fclose(f); }
}
#define WRAP(ret, name, params, args)                              \
    ret name params {                                              \
        static ret (*real) params;                                 \
        if (!real) real = (ret (*) params)dlsym(RTLD_NEXT, #name); \
        ret result = real args;                                    \
        note();                                                    \
        return result;                                             \
    }
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef struct { int x, y, w, h; } SDL_Rect;
void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(r);
    note();
}
WRAP(int, SDL_UpdateWindowSurface, (SDL_Window* w), (w))
WRAP(int, SDL_UpdateWindowSurfaceRects, (SDL_Window* w, const SDL_Rect* r, int n), (w, r, n))
EOF
cc -O2 -shared -fPIC -o "$work/first_frame.so" "$work/first_frame.c" -ldl

start_xvfb 1024x768x24

cp "$here/examples/BUYCAR.MOD" "$work/"
cd "$work"

# Start-up to the first shown picture, in ms; the title screen waits for a key, so the
# run is ended once it has shown.
first_frame() {
    rm -f first.log
    local t0
    t0=$(date +%s%N)
    KADRO_T0_NS=$t0 KADRO_FIRST_FRAME_LOG=$work/first.log LD_PRELOAD=$work/first_frame.so \
        "$1" BUYCAR >/dev/null 2>&1 &
    programs=($!)
    for _ in $(seq 400); do [ -s first.log ] && break; sleep 0.01; done
    kill "${programs[0]}" 2>/dev/null || true
    wait "${programs[0]}" 2>/dev/null || true
    programs=()
    [ -s first.log ] && cat first.log
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }

# Processor ticks and peak memory (kB) of the LOAD dialog with its text field open and
# nothing but the caret blinking. A pause of one tenth before each key lets the title
# screen be seen first.
blinking() {
    printf '<1>x<f5>' >load.kdm
    "$1" -RUNload.kdm BUYCAR >/dev/null 2>&1 &
    programs=($!)
    local program=${programs[0]} before after
    sleep 2
    before=$(awk '{print $14 + $15}' "/proc/$program/stat")
    sleep "$seconds"
    after=$(awk '{print $14 + $15}' "/proc/$program/stat")
    echo "$((after - before)) $(awk '/^VmHWM/ {print $2}' "/proc/$program/status")"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    programs=()
}

hz=$(getconf CLK_TCK)
declare -a startups
for _ in $(seq "$runs"); do
    for i in "${!binaries[@]}"; do startups[i]+="$(first_frame "${binaries[i]}") "; done
done
declare -a start cpu mem
for i in "${!binaries[@]}"; do
    read -r ticks hwm <<<"$(blinking "${binaries[i]}")"
    list=$(tr ' ' '\n' <<<"${startups[i]}" | grep . || true)
    [ -n "$list" ] || { echo "${binaries[i]}: no frame was shown" >&2; exit 1; }
    start[i]=$(median <<<"$list")
    cpu[i]=$(awk -v t="$ticks" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}')
    mem[i]=$(awk -v k="$hwm" 'BEGIN {printf "%.1f", k / 1024}')
    echo "${binaries[i]}:"
    echo "  start-up to first frame: median ${start[i]} ms" \
         "(min $(sort -n <<<"$list" | head -1), max $(sort -n <<<"$list" | tail -1), $(wc -l <<<"$list") runs)"
    echo "  processor while the caret blinks: ${cpu[i]} % of a core ($ticks ticks in $seconds s)"
    echo "  peak memory (VmHWM): ${mem[i]} MB"
done
if [ ${#binaries[@]} -eq 2 ]; then
    awk -v a="${start[0]}" -v b="${start[1]}" -v c="${cpu[0]}" -v d="${cpu[1]}" \
        -v e="${mem[0]}" -v f="${mem[1]}" 'BEGIN {
        ratio = c > 0 ? sprintf("%.2f", d / c) : "-"
        printf "second / first: start-up %.2f, processor %s, memory %.2f\n", b / a, ratio, f / e }'
fi
