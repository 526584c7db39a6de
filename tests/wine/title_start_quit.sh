#!/bin/sh
# A Windows executable under Wine (the classic KastellonClassic.exe, or the
# recommended Kastellon.exe over the stand-in and SDL) starts in a private X server,
# shows the same title picture as the headless device, takes a click on Start
# and shows the same first play frame, scores its shots at a soldier (20
# each, read from the frame), goes through Escape and Quit to the same
# credits picture, and ends on a click with exit code 0. The screenshots are
# kept on failure.
#
# Usage: title_start_quit.sh DIST_DIR RUN_DIR HEADLESS_FRAMES SCREEN_TOOL ARTEFACT_DIR EXE
#   DIST_DIR         the executables with their pictures and sounds (windows-dist)
#   RUN_DIR          the Linux build's run folder (for the headless frames)
#   HEADLESS_FRAMES  the kastellon_headless_frames tool
#   SCREEN_TOOL      the end-to-end tests' probe (empty when X11 was not found)
#   ARTEFACT_DIR     where the screenshots of a failed run are kept
#   EXE              the executable's name in DIST_DIR
#
# How Wine is set up (found by trying on Debian 12 with Wine 8):
# - 64-bit only: wine64 runs the x86_64 build without a 32-bit Wine, which would
#   need i386 packages and a kernel that runs 32-bit programs.
# - A fresh prefix per run, made by wineboot with Mono and Gecko switched off
#   (they would ask to be downloaded).
# - Xvfb at 1024x768x24 with no window manager and no key repeat. The game's
#   window lives in a Wine virtual desktop of 1024x768 (registry:
#   Explorer\Desktop), which takes the 1024x768 16-bit exclusive mode without
#   touching the X server: Wine's ddraw keeps the 16-bit buffers and widens
#   them to the X depth when it shows them, so screenshots are compared in
#   RGB565.
# - ddraw draws through wined3d's OpenGL renderer, on Mesa's software GLX in
#   Xvfb. Its GDI renderer would keep every surface in system memory, where
#   the game's request for a back buffer in video memory fails and the game
#   ends at start-up, silently, as it would on such a display.
# - The virtual desktop window gets the X input focus (xdotool windowfocus);
#   without a window manager nobody else gives it, and DirectInput's keyboard
#   then sees no keys.
# - wined3d draws in the game's own thread (registry: Direct3D\csmt = 0).
#   With its drawing thread the game's thread and that thread wait for each
#   other by spinning: on Mesa's software OpenGL the game took a whole core,
#   and with other programs busy on the machine a frame lasted up to 0.75 s,
#   long enough for a click of half a second to come and go between two of
#   the game's reads of the mouse. Without it the game takes about a fifth
#   of a core.
# - Sound goes to ALSA's null device (an .asoundrc in the run's HOME): without
#   any audio device DirectSoundCreate fails and the game shows a message box.
RUN_DIST=$1
RUN_DIR=$2
HEADLESS_FRAMES=$3
SCREEN_TOOL=$4
ARTEFACTS=$5
EXE=$6

WINE_TEST_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$WINE_TEST_ROOT/tests/wine/lib.sh"
[ -f "$RUN_DIST/$EXE" ] || skip "no $EXE (a MinGW-w64 cross compiler is needed; for Kastellon.exe also SDL2 for Windows, sh scripts/sdl2-mingw.sh)"
wine_test_start

(cd "$RUN_DIST" && exec wine "$EXE") >"$WORK/game.log" 2>&1 &
GAME_PID=$!

# A click held long enough for a poll of the game to see the button down.
click() {
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
}

# The title and the credits stand still: they must match all but a few pixels.
wait_for_frame title "$WORK/headless-title.ppm" 90 99.9
xdotool windowfocus "$(xdotool search --name 'Wine desktop' | head -n 1)"

# Start: from the crosshair's start (500, 340) up onto the Start button.
xdotool mousemove_relative -- 0 -100
sleep 0.3
click
# Play goes on while the screenshot is taken: the meerkat behind the rock on
# screen (50 x 86 pixels, 0.55% of the screen) may have begun to rise.
wait_for_frame play "$WORK/headless-play.ppm" 20 99

# Three clicks at a back-row soldier (510..548 x 107..222 at the first pan,
# 29 right of and 175 above the crosshair's start), each held half a second
# with the mouse still: every one fires and scores 20 (his hit box stays
# where he stood), read from the frame's counters. The game sees a click only
# when one of its reads, one a frame, finds the button down, so a frame that
# lasts longer than the click loses it; wined3d's drawing thread made frames
# that long here (see the prefix above and docs/performance.md).
xdotool mousemove_relative -- 29 -175
sleep 0.5
for _ in 1 2 3; do
    xdotool mousedown 1
    sleep 0.5
    xdotool mouseup 1
    sleep 0.5
done
score= ammo=
for _ in $(seq 1 10); do
    "$SCREEN_TOOL" grab "$WORK/shots.ppm" || fail "no screenshot"
    score=$("$SCREEN_TOOL" counter "$WORK/shots.ppm" "$RUN_DIR" score)
    ammo=$("$SCREEN_TOOL" counter "$WORK/shots.ppm" "$RUN_DIR" ammo)
    [ "$score" = 0060 ] && [ "$ammo" = 31 ] && break
    sleep 0.5
done
echo "after three clicks at a soldier: score $score, shots left $ammo"
[ "$score" = 0060 ] && [ "$ammo" = 31 ] ||
    fail "three clicks at a soldier: score $score and $ammo shots left (0060 and 31 wanted)"
xdotool mousemove_relative -- -29 175
sleep 0.3

# Escape, held for a second: the Windows build reads the keyboard through the
# system's DirectInput, which gives the state at each read and keeps no
# taps, so the key must be down across a poll. The mouse moves by a pixel and
# back every 10 ms meanwhile: window messages keep arriving while the game
# leaves play, and the crosshair ends where it was. The key comes up long
# after the menu has opened, and the X server sends no repeats (Xvfb -r).
jiggle=""
for _ in $(seq 1 50); do
    jiggle="$jiggle mousemove_relative -- 1 0 sleep 0.01 mousemove_relative -- -1 0 sleep 0.01"
done
# shellcheck disable=SC2086 # one xdotool command chain, split on purpose
xdotool keydown Escape $jiggle keyup Escape
# The menu again, with the crosshair where the game put it at Start: the same
# picture as the title screen.
wait_for_frame menu "$WORK/headless-title.ppm" 20 99.9
# Quit: 100 pixels down from where the game put the crosshair.
xdotool mousemove_relative -- 0 100
sleep 0.3
click
wait_for_frame credits "$WORK/headless-credits.ppm" 20 99.9
click

# Waits up to 30 s for the game to end.
for _ in $(seq 1 60); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.5
done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end after the credits"
wait "$GAME_PID"
code=$?
GAME_PID=
[ "$code" = 0 ] || fail "exit code $code"
echo "PASS: title, play and credits as on the headless device; exit code 0"
