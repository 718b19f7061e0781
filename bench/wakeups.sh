#!/usr/bin/env bash
# Wake-ups at rest in a real X window (Xvfb): voluntary context switches of each program's
# main thread, read from /proc/PID/status over the same seconds, for a bare SDL window and
# for kadro at rest in the main window and with the LOAD dialog's caret blinking.
#
#   bench/wakeups.sh [kadro binary[,another kadro binary]] [seconds, default 10]
#
# All programs run side by side in one X server and are counted over the same interval.
# Needs Xvfb and the build's bare_sdl_window (next to the benchmarks).
set -euo pipefail

source "$(dirname "$0")/xvfb.sh"
seconds=${2:-10}
bare=$here/build/bench/bare_sdl_window
[ -x "$bare" ] || { echo "no $bare (cmake --build build --target bare_sdl_window)" >&2; exit 1; }
start_xvfb 1280x1024x24

names=()
start() {  # name, directory, program and arguments
    local name=$1 dir=$2
    shift 2
    (cd "$dir" && exec "$@" >/dev/null 2>&1) &
    programs+=($!)
    names+=("$name")
}

start "bare SDL window" "$work" "$bare"
for i in "${!binaries[@]}"; do
    for scene in rest caret; do
        dir=$work/$i-$scene
        mkdir -p "$dir"
        cp "$here/examples/BUYCAR.MOD" "$dir/"
        # Past the title screen; then nothing (the main window), or the LOAD dialog.
        if [ "$scene" = rest ]; then printf '<1>x' >"$dir/go.kdm"; else printf '<1>x<f5>' >"$dir/go.kdm"; fi
        start "${binaries[i]} $scene" "$dir" "${binaries[i]}" -RUNgo.kdm BUYCAR
    done
done

sleep 3  # up, and the macros played
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
before=()
for p in "${programs[@]}"; do before+=("$(switches "$p")"); done
sleep "$seconds"
for i in "${!programs[@]}"; do
    after=$(switches "${programs[i]}")
    printf '%-60s %6d wake-ups in %s s\n' "${names[i]}" "$((after - before[i]))" "$seconds"
done
