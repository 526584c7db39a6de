#!/bin/sh
# --window opens a 1024 x 768 window and keeps it; without it the game covers
# the screen. The X server's screen is larger than the game's picture, so the
# two differ. Alt+Enter's choice is kept in the settings file for the next
# start.
# Usage: window_option.sh RUN_DIR
. "$(dirname "$0")/lib.sh"
RUN_DIR=$1
trap stop_x EXIT
start_x 1280x1024

# The window's size after the first frame; with ALT_ENTER set, Alt+Enter is
# pressed first.
size_with() {
    (cd "$RUN_DIR" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null exec ./Kastellon "$@") \
        >"$E2E_TMP/game.log" 2>&1 &
    GAME_PID=$!
    window=$(timeout 20 xdotool search --sync --name '^Kastellon$' | head -n 1)
    if [ -z "$window" ]; then
        echo "no Kastellon window with '$*':" >&2
        cat "$E2E_TMP/game.log" >&2
        kill -KILL "$GAME_PID"
        return
    fi
    # Full screen is asked for after the first frame: look after that.
    sleep 2
    if [ -n "$ALT_ENTER" ]; then
        xdotool key --window "$window" alt+Return
        sleep 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    kill -KILL "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
    echo "${WIDTH}x${HEIGHT}"
}

failed=0
for case in "--window 1024x768" "--fullscreen 1280x1024" "- 1280x1024"; do
    option=${case% *}
    expected=${case#* }
    [ "$option" = - ] && option=
    # shellcheck disable=SC2086 # no option is no argument
    got=$(size_with $option)
    if [ "$got" != "$expected" ]; then
        echo "FAIL: '${option:-no option}' gives a ${got} window, expected $expected"
        failed=1
    fi
done
# Alt+Enter switches to the window, and the next start without an option
# opens the window; the settings file has its display line changed.
settings=$XDG_CONFIG_HOME/kastellon/settings.ini
got=$(ALT_ENTER=1 size_with)
[ "$got" = 1024x768 ] || { echo "FAIL: Alt+Enter gives a $got window"; failed=1; }
grep -qx 'display = window' "$settings" ||
    { echo "FAIL: Alt+Enter's choice is not in the settings file:"; cat "$settings"; failed=1; }
got=$(size_with)
[ "$got" = 1024x768 ] || { echo "FAIL: the next start gives a $got window"; failed=1; }
[ "$failed" = 0 ] && echo "PASS: --window opens 1024x768, full screen covers 1280x1024, Alt+Enter's choice is kept"
exit $failed
