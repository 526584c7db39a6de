#!/bin/sh
# A player's session with the real executable in an X server of 1024 x 768,
# so the game's picture lands on the screen pixel for pixel: the title, Start
# lit, a game, a back-row soldier shot, panning, Escape, Quit, the credits and
# the exit code. Clicks and Escape are quick taps, as a touchpad and a
# quick finger give them: a press and release between two of the game's
# reads of the devices still counts, once. Sound goes to a file through SDL's
# disk audio driver.
# Usage: play_session.sh RUN_DIR PROBE ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
RUN_DIR=$1
PROBE=$2
ARTIFACTS=$3
trap stop_x EXIT
rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"
start_x
start_game "$RUN_DIR"

step=0
fail() {
    echo "FAIL at step $step: $*"
    echo "screenshots kept in $ARTIFACTS"
    cat "$E2E_TMP/game.log"
    exit 1
}
shot() {
    step=$((step + 1))
    SHOT="$ARTIFACTS/$step-$1.ppm"
    "$PROBE" grab "$SHOT" || fail "cannot grab the screen"
}
# The picture must show at (x, y) within a small difference.
shows() {
    d=$("$PROBE" compare "$SHOT" "$RUN_DIR/Bilder/$1" "$2" "$3")
    awk "BEGIN { exit !($d < ${4:-10}) }" || fail "$1 not shown at $2,$3 (difference $d)"
}
differs() {
    d=$("$PROBE" compare "$SHOT" "$RUN_DIR/Bilder/$1" "$2" "$3")
    awk "BEGIN { exit !($d >= 10) }" || fail "$1 still shown at $2,$3 (difference $d)"
}
counter() {
    got=$("$PROBE" counter "$SHOT" "$RUN_DIR" "$1")
    [ "$got" = "$2" ] || fail "$1 counter shows $got, expected $2"
}
move() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.4; }
click() { xdotool click 1; sleep 0.5; }

shot title
shows Haupt/Hauptbild.bmp 0 0

# From the crosshair's start (500, 340) onto Start: its highlight lights up.
move 0 -100
shot start-lit
shows Haupt/Knopf1.bmp 361 193

# A click starts a game; its first frame fires at (500, 340) and hits nothing.
click
shot playing
counter score 0000
counter ammo 34

# A back-row soldier stands at 510..548 x 107..222 at the first pan.
move 29 -175
click
shot soldier-hit
counter score 0020
counter ammo 33

# The arrow keys pan the view.
xdotool keydown Right
sleep 0.6
xdotool keyup Right
sleep 0.3
cp "$SHOT" "$E2E_TMP/before.ppm"
shot panned
d=$("$PROBE" compare "$SHOT" "$RUN_DIR/Bilder/Hintergrund/Himmel.bmp" 0 0)
awk "BEGIN { exit !($d >= 3) }" || fail "the view did not pan (sky difference $d)"

# A tap of Escape returns to the title.
xdotool key Escape
sleep 0.5
shot title-again
shows Haupt/Hauptbild.bmp 0 0 20

# Quit (361..656 x 397..476) from about (529, 165): the credits show.
move -29 270
click
shot credits
shows Haupt/Credits.bmp 0 0

# A click ends the program.
click
wait_game 10
[ "$GAME_CODE" = 0 ] || fail "exit code $GAME_CODE"

peak=$("$PROBE" loudness "$E2E_TMP/audio.raw")
[ "$peak" -gt 1000 ] || fail "the captured audio is silent (peak $peak)"
echo "PASS: title, Start, shot 0020, pan, Escape, Quit, credits, exit 0, audio peak $peak"
rm -rf "$ARTIFACTS"
