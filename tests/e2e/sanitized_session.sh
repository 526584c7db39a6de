#!/bin/sh
# A short session of the real executable built with the sanitizers, in a
# private X server: the title, Start, a shot, Escape, Quit and the click that
# ends the program. Any memory error, undefined behaviour or leak of ours
# makes the exit code non-zero; leaks inside system libraries below SDL are
# suppressed (scripts/lsan-suppressions.txt).
# Usage: sanitized_session.sh RUN_DIR   (the run directory of a build with
# -DKASTELLON_SANITIZE=ON); exits 0 when the game exited 0.
. "$(dirname "$0")/lib.sh"
RUN_DIR=$1
suppressions=$(cd "$(dirname "$0")/../../scripts" && pwd)/lsan-suppressions.txt
trap stop_x EXIT
start_x
ASAN_OPTIONS=detect_leaks=1
LSAN_OPTIONS=suppressions=$suppressions
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
start_game "$RUN_DIR"

move() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.4; }
click() { xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.5; }
move 0 -100  # onto Start
click        # a game starts
move 29 -175
click        # a shot
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape
sleep 0.5
move -29 270 # onto Quit: the credits
click
click        # the end
wait_game 60
if [ "$GAME_CODE" != 0 ]; then
    cat "$E2E_TMP/game.log"
    echo "FAIL: the sanitized game ended with $GAME_CODE"
    exit 1
fi
echo "PASS: sanitized session, exit 0"
