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

here=$(cd "$(dirname "$0")/.." && pwd)
IFS=, read -r -a binaries <<<"${1:-$here/build/kadro}"
for i in "${!binaries[@]}"; do
    binaries[i]=$(realpath "${binaries[i]}")
    [ -x "${binaries[i]}" ] || { echo "no program at ${binaries[i]}" >&2; exit 1; }
done
seconds=${2:-10}
bare=$here/build/bench/bare_sdl_window
[ -x "$bare" ] || { echo "no $bare (cmake --build build --target bare_sdl_window)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
server=""
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=":$((200 + $$ % 300))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done
export DISPLAY=$display
unset SDL_VIDEODRIVER WAYLAND_DISPLAY WAYLAND_SOCKET

names=()
start() {  # name, directory, program and arguments
    local name=$1 dir=$2
    shift 2
    (cd "$dir" && exec "$@" >/dev/null 2>&1) &
    pids+=($!)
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
for p in "${pids[@]}"; do before+=("$(switches "$p")"); done
sleep "$seconds"
for i in "${!pids[@]}"; do
    after=$(switches "${pids[i]}")
    printf '%-60s %6d wake-ups in %s s\n' "${names[i]}" "$((after - before[i]))" "$seconds"
done
