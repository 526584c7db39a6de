#!/bin/sh
# Escape stops a playback on the desktop: the real SDL device in a private X
# server plays the shipped demo at its recorded pace, Escape is pressed a
# few seconds in, and the program ends at once with status 0 and the line
# that says how far it got.
# Usage: stop_playback.sh RUN_DIR DEMO
RUN_DIR=$1
DEMO=$2
. "$(dirname "$0")/lib.sh"
start_x
trap stop_x EXIT
SDL_AUDIODRIVER=dummy sh -c 'cd "$1" && exec ./Kastellon --window --playback "$2"' sh \
    "$RUN_DIR" "$DEMO" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
window=$(timeout 20 xdotool search --sync --name '^Kastellon$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: no Kastellon window appeared"; cat "$E2E_TMP/game.log"; exit 1; }
sleep 3
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --window "$window" Escape
# Without the stop the playback would go on for its whole 36 seconds.
wait_game 20
line=$(grep '^playback: ' "$E2E_TMP/game.log")
case "$GAME_CODE $line" in
"0 playback: stopped after "*" of 1239 passes; final state "*) ;;
*)
    echo "FAIL: Escape did not stop the playback (status $GAME_CODE): $line"
    cat "$E2E_TMP/game.log"
    exit 1
    ;;
esac
echo "PASS: Escape stopped the playback: $line"
