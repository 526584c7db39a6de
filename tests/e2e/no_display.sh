#!/bin/sh
# Without any display the game ends with 0 and says why in one line.
RUN_DIR=$1
out=$(cd "$RUN_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./Kastellon 2>&1)
code=$?
lines=$(printf '%s\n' "$out" | grep -c .)
if [ "$code" != 0 ] || [ "$lines" != 1 ] || ! printf '%s' "$out" | grep -q "display"; then
    echo "FAIL: exit code $code, output:"
    printf '%s\n' "$out"
    exit 1
fi
echo "PASS: $out"
