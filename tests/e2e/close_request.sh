#!/bin/sh
# The real executable opens its window in an X server, goes from the title
# menu into play, and ends with exit code 0 on a close request.
. "$(dirname "$0")/lib.sh"
RUN_DIR=$1
trap stop_x EXIT
start_x
start_game "$RUN_DIR"

# Start: from the crosshair's start (500, 340) up onto the Start button.
xdotool mousemove_relative -- 0 -100
sleep 0.3
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
sleep 0.5

# SDL turns SIGTERM into a quit request, which the window gets as WM_CLOSE.
kill -TERM "$GAME_PID"
wait_game 10
if [ "$GAME_CODE" != 0 ]; then
    echo "FAIL: exit code $GAME_CODE"
    cat "$E2E_TMP/game.log"
    exit 1
fi
echo "PASS: window shown, closed with exit code 0"
