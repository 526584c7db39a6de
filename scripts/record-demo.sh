#!/bin/sh
# Records the demo that ships with the game: one whole game played through
# the real SDL device in a private X server of 1024 x 768 (the picture lands
# on the screen pixel for pixel), driven with xdotool as a player would, so
# the demo carries a real player's timing. Start; shots at the far wall, the
# battlements, the ground, a meerkat and the crate; pans both ways; every
# shot spent; Escape; Quit; the click that ends the credits.
# Usage: sh scripts/record-demo.sh RUN_DIR [OUT]   (OUT: data/demos/whole-game.kdemo)
set -e
here=$(cd "$(dirname "$0")" && pwd)
RUN_DIR=$(cd "$1" && pwd)
OUT=${2:-$here/../data/demos/whole-game.kdemo}
case "$OUT" in /*) ;; *) OUT=$(pwd)/$OUT ;; esac
. "$here/xserver.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 1; }
xserver_start 1024x768
trap 'kill -KILL "$game" 2>/dev/null; xserver_stop' EXIT

(cd "$RUN_DIR" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    exec ./Kastellon --fullscreen --record "$OUT") &
game=$!
timeout 20 xdotool search --sync --name '^Kastellon$' >/dev/null
sleep 2

# The crosshair starts at (500, 340); each move is relative, as the game
# reads the mouse.
move() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.3; }
click() { xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.3; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.3; }

move 0 -100 # onto Start (500, 240)
click       # a game: the crosshair back at (500, 340), where its first frame fires
move 20 -200 # the far wall: a back-row soldier at (520, 140)
click
move 380 110 # the battlements: a middle-row soldier at (900, 250)
click
move -250 250 # the ground: a front-row soldier at (650, 500)
click
move -106 80 # a meerkat bobbing behind its rock at (544, 580)
click
click
# The crate (world x 1200) is on screen at x 750 to 850 with the view panned
# to -300, about 0.9 s of the right arrow from the left end.
hold Left 1
hold Right 0.9
sleep 4 # until it rests on the ground, its top at 600
move 256 60 # (800, 640)
click
# Pans both ways.
hold Right 2.5
hold Left 1.5
# Every shot left spent, at the wall.
move 0 -300 # (800, 340)
for _ in $(seq 1 50); do
    xdotool click 1
    sleep 0.15
done
sleep 0.5
xdotool key Escape
sleep 1
move -300 90 # Quit (361..656 x 397..476) at (500, 430)
click
sleep 1
click # the credits end
for _ in $(seq 1 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.2
done
wait "$game"
trap - EXIT
xserver_stop
ls -l "$OUT"
