#!/bin/sh
# The real executable in an X server without a window manager, counting the
# frames it shows with the present probe: in play it shows frame after frame;
# while another window covers it whole it shows none (its picture could not
# be seen), and once uncovered it shows frames again.
# Usage: covered_window.sh RUN_DIR PROBE PRESENT_PROBE
. "$(dirname "$0")/lib.sh"
RUN_DIR=$1
PROBE=$2
PRESENT_PROBE=$3
trap stop_x EXIT

fail() {
    echo "FAIL: $*"
    cat "$E2E_TMP/game.log" 2>/dev/null
    exit 1
}

start_x
COUNT="$E2E_TMP/frames"
# LD_PRELOAD splits its list at spaces: the probe is preloaded from a copy in
# the test's own folder, whatever the build's path holds.
cp "$PRESENT_PROBE" "$E2E_TMP/present-probe.so"
(cd "$RUN_DIR" && exec env LD_PRELOAD="$E2E_TMP/present-probe.so" KASTELLON_PRESENT_COUNT="$COUNT" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ./Kastellon) >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
timeout 20 xdotool search --sync --name '^Kastellon$' >/dev/null || fail "no Kastellon window appeared"
sleep 2

frames() { tr -d ' ' <"$COUNT" 2>/dev/null || echo 0; }
# Frames shown in the next $1 seconds.
shown_in() {
    before=$(frames)
    sleep "$1"
    echo $(($(frames) - before))
}

# Start a game: from where the crosshair rests (over Instructions) onto Start.
xdotool mousemove_relative -- 0 -100
sleep 0.5
xdotool click 1
sleep 1
open=$(shown_in 1.5)
echo "in play: $open frames in 1.5 s"
[ "$open" -ge 15 ] || fail "play showed only $open frames in 1.5 s"

"$PROBE" cover 3 &
cover=$!
sleep 0.7
hidden=$(shown_in 1.5)
echo "covered: $hidden frames in 1.5 s"
wait "$cover" || fail "the probe could not cover the screen"
sleep 0.5
again=$(shown_in 1.5)
echo "uncovered again: $again frames in 1.5 s"
[ "$hidden" -le 1 ] || fail "the covered window showed $hidden frames"
[ "$again" -ge 15 ] || fail "uncovered again, the window showed only $again frames"
kill -TERM "$GAME_PID"
wait_game 5
[ "$GAME_CODE" = 0 ] || fail "exit code $GAME_CODE"
echo "PASS: in play $open frames, covered $hidden, uncovered again $again (in 1.5 s each)"
