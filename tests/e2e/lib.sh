# Shared helpers for the end-to-end tests: a private X server and the game.
# Usage: . lib.sh; start_x [WIDTHxHEIGHT]; start_game RUN_DIR; ...; stop_x
. "$(dirname "$0")/../../scripts/xserver.sh"

start_x() {
    command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
    command -v xdotool >/dev/null || { echo "SKIP: xdotool is not installed"; exit 77; }
    E2E_TMP=$(mktemp -d)
    # The game's settings file in a folder of the test's own.
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    xserver_start "${1:-1024x768}" || { echo "FAIL: no X server"; exit 1; }
    XVFB_PID=$XSERVER_PID
}

stop_x() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    rm -rf "$E2E_TMP"
}

# Starts the game from its run directory and waits for its window.
# Sound goes to a file through SDL's disk audio driver.
start_game() {
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw" SDL_DISKAUDIODELAY=10 \
        sh -c 'cd "$1" && exec ./Kastellon' sh "$1" >"$E2E_TMP/game.log" 2>&1 &
    GAME_PID=$!
    if ! timeout 20 xdotool search --sync --name '^Kastellon$' >/dev/null; then
        echo "FAIL: no Kastellon window appeared"
        cat "$E2E_TMP/game.log"
        exit 1
    fi
    sleep 2
}

# Waits up to $1 seconds for the game to end; sets GAME_CODE to its exit
# code, or to "timeout" (the game is then killed).
wait_game() {
    ( sleep "$1"; kill -KILL "$GAME_PID" 2>/dev/null ) &
    watchdog=$!
    wait "$GAME_PID"
    GAME_CODE=$?
    if kill "$watchdog" 2>/dev/null; then
        wait "$watchdog" 2>/dev/null
    else
        GAME_CODE=timeout
    fi
    GAME_PID=
}
