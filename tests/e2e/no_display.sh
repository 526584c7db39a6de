#!/bin/sh
# Without any display the game says in one line what is wrong and what to do,
# and ends with exit code 1: no message box is tried (it could not be shown,
# and a helper program's complaint would mean nothing to the player).
RUN_DIR=$1
# The settings file the game writes goes into a folder of the test's own.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
out=$(cd "$RUN_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./Kastellon 2>&1)
code=$?
if [ "$code" != 1 ] || [ "$(printf '%s\n' "$out" | grep -c .)" != 1 ] ||
    ! printf '%s\n' "$out" | grep -q "^Kastellon: cannot open a display: .*graphical session"; then
    echo "FAIL: exit code $code, output:"
    printf '%s\n' "$out"
    exit 1
fi
echo "PASS: exit code $code; $out"
