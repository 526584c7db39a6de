# A private X server (Xvfb) for the tests and the benchmarks. Source it:
#   . scripts/xserver.sh
#   xserver_start [WIDTHxHEIGHT [Xvfb option...]] || exit 1
#   ...                      DISPLAY names the server; XSERVER_PID is its process
#   xserver_stop
# A script that runs a program in the server cleans up with
#   xserver_clean_up_at_exit FOLDER
# at its exit, also after Ctrl+C or a kill: the process in GAME_PID is
# killed, the script's own function clean_up_more runs when it defines one,
# the server stops and FOLDER is removed.
# The server picks a free display number itself and reports it (-displayfd),
# so that servers started by other programs at the same time never collide.
# It listens on no TCP port. The screen is 24 bits deep, 1024x768 by default.
# On failure xserver_start prints the server's output on standard error and
# returns 1. Safe under set -e.

XSERVER_PID=

xserver_start() {
    xserver_stop
    _xserver_size=${1:-1024x768}
    [ $# -gt 0 ] && shift
    _xserver_dir=$(mktemp -d) || return 1
    # The display number arrives on descriptor 9 once the server accepts
    # connections.
    exec 9>"$_xserver_dir/display"
    Xvfb -displayfd 9 -screen 0 "${_xserver_size}x24" -nolisten tcp "$@" \
        >"$_xserver_dir/log" 2>&1 &
    XSERVER_PID=$!
    exec 9>&-
    for _ in $(seq 1 150); do
        [ -s "$_xserver_dir/display" ] && break
        kill -0 "$XSERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$_xserver_dir/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$_xserver_dir/log" >&2
        xserver_stop
        rm -rf "$_xserver_dir"
        return 1
    fi
    DISPLAY=":$(cat "$_xserver_dir/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    rm -rf "$_xserver_dir"
}

xserver_stop() {
    if [ -n "$XSERVER_PID" ]; then
        kill "$XSERVER_PID" 2>/dev/null || true
        wait "$XSERVER_PID" 2>/dev/null || true
    fi
    XSERVER_PID=
    return 0
}

xserver_clean_up_at_exit() {
    _xserver_work=$1
    GAME_PID=
    trap _xserver_clean_up EXIT
    trap 'exit 1' INT TERM
}

_xserver_clean_up() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    command -v clean_up_more >/dev/null && clean_up_more
    xserver_stop
    wait 2>/dev/null || true
    rm -rf "$_xserver_work"
}
