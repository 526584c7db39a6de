#!/bin/sh
# The real executable ends with exit code 0 and at once on a close request,
# whichever screen shows: the title menu, the instructions, the credits or
# play. Each screen is closed both ways a player's desktop closes a program:
# SIGTERM (as a session's logout does) and the window manager's close (the
# WM_DELETE_WINDOW message, sent here without a window manager by the probe).
# Usage: close_request.sh RUN_DIR [PROBE]  (without the probe only SIGTERM)
. "$(dirname "$0")/lib.sh"
RUN_DIR=$1
PROBE=$2
trap stop_x EXIT
start_x

# Brings the game from the title (crosshair at 500, 340) to a screen.
click() { xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.5; }
go_to() {
    case "$1" in
    menu) ;;
    instructions) click ;; # the crosshair starts over Instructions
    credits) xdotool mousemove_relative -- 0 90; sleep 0.3; click ;;
    play) xdotool mousemove_relative -- 0 -100; sleep 0.3; click ;;
    esac
}

failed=0
ways="term"
[ -n "$PROBE" ] && ways="term window"
for screen in menu instructions credits play; do
    for way in $ways; do
        start_game "$RUN_DIR"
        go_to "$screen"
        if [ "$way" = term ]; then
            kill -TERM "$GAME_PID"
        else
            window=$(xdotool search --name '^Kastellon$' | head -n 1)
            "$PROBE" close "$window" || echo "probe could not send the close message"
        fi
        # Promptly: the credits would wait for a click and run into the limit.
        wait_game 5
        if [ "$GAME_CODE" = 0 ]; then
            echo "pass: $screen, closed by $way, exit code 0"
        else
            echo "FAIL: $screen, closed by $way: exit code $GAME_CODE"
            cat "$E2E_TMP/game.log"
            failed=1
        fi
    done
done
[ "$failed" = 0 ] || exit 1
echo "PASS: every screen ends with exit code 0 on a close request"
