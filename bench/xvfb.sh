# Sourced by the figures measured in a real X window: the kadro binaries named in the first
# argument (comma-separated; default build/kadro) into `binaries`, a scratch directory
# `work`, and start_xvfb for an X server of its own on DISPLAY. On exit the programs listed
# in `programs`, the server and the scratch directory go.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
IFS=, read -r -a binaries <<<"${1:-$here/build/kadro}"
for i in "${!binaries[@]}"; do
    binaries[i]=$(realpath "${binaries[i]}")
    [ -x "${binaries[i]}" ] || { echo "no program at ${binaries[i]}" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
server=""
programs=()
cleanup() {
    for p in "${programs[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {  # screen, as WIDTHxHEIGHTxDEPTH
    local display=":$((200 + $$ % 300))"
    Xvfb "$display" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.05
    done
    export DISPLAY=$display
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY WAYLAND_SOCKET
}
