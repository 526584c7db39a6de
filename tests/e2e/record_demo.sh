#!/bin/sh
# A whole game recorded with --record through the real SDL device in Xvfb
# (scripts/record-demo.sh, as the shipped demo was made) plays back to its
# end on the headless device and through SDL's dummy video driver, both
# ending in one state; the recording's .part file was given its name.
# Usage: record_demo.sh RUN_DIR HEADLESS_DEMO_TOOL
RUN_DIR=$1
TOOL=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIP: xdotool is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh "$here/../../scripts/record-demo.sh" "$RUN_DIR" "$work/game.kdemo" >"$work/record.log" 2>&1 ||
    { echo "FAIL: the recording did not end"; cat "$work/record.log"; exit 1; }
[ -f "$work/game.kdemo" ] && [ ! -e "$work/game.kdemo.part" ] ||
    { echo "FAIL: the recording was not given its name"; ls -l "$work"; exit 1; }
cd "$RUN_DIR" || exit 1
headless=$("$TOOL" "$work/game.kdemo")
sdl=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./Kastellon --timedemo "$work/game.kdemo")
passes=$(echo "$headless" | sed -n 's/^timedemo: \([0-9]*\) of \([0-9]*\) passes.*/\1 \2/p')
set -- $passes
if [ -z "$passes" ] || [ "$1" != "$2" ] || [ "$1" -lt 500 ]; then
    echo "FAIL: the headless playback did not play the whole game: $headless"
    exit 1
fi
if [ "${headless##*final state }" != "${sdl##*final state }" ]; then
    echo "FAIL: the devices end apart: headless $headless; SDL $sdl"
    exit 1
fi
echo "PASS: recorded through SDL in Xvfb, $1 passes, ${sdl##*final state } on both devices"
