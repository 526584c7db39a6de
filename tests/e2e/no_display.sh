#!/bin/sh
# Without any display the game says why and ends with a non-zero exit code:
# the device's one line on what it could not open, then the game's message
# box, which without a display is written to standard error as well.
RUN_DIR=$1
out=$(cd "$RUN_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./Kastellon 2>&1)
code=$?
if [ "$code" = 0 ] ||
    ! printf '%s\n' "$out" | grep -q "cannot open a display" ||
    ! printf '%s\n' "$out" | grep -q "Kastellon cannot start: no display"; then
    echo "FAIL: exit code $code, output:"
    printf '%s\n' "$out"
    exit 1
fi
echo "PASS: exit code $code; $out"
