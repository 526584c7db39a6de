#!/bin/sh
# The real executable in an X server without a window manager:
# - the window carries the game's icon;
# - Alt+Enter to a window and back to full screen shows the whole picture
#   again, letterboxed on a 1920 x 1080 screen, as at the start;
# - without a sound device standard error holds the game's one line (not the
#   sound library's own), the game's message box appears centred on the
#   screen with the keyboard, drawn once (no copy of it left where SDL first
#   puts a box, a third of the way down), Return closes it, and the game's
#   window has the focus again, so the title follows the mouse;
# - SIGTERM while that box is up, or a close of the game's window (as a
#   window manager's close button sends it), closes it and ends the game
#   with exit code 0 within a second.
# Usage: bare_x_window.sh RUN_DIR PROBE
. "$(dirname "$0")/lib.sh"
RUN_DIR=$1
PROBE=$2
trap stop_x EXIT

fail() {
    echo "FAIL: $*"
    cat "$E2E_TMP/game.log" "$E2E_TMP/stderr.log" 2>/dev/null
    exit 1
}

# Checks a 1920 x 1080 grab: black bars left and right of a 1440-wide
# picture that is not black at its four corners' insides.
letterboxed() {
    python3 - "$1" <<'PYTHON' || fail "$2"
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
width, height = map(int, head[1].split())
pixels = head[3]
def at(x, y):
    i = (y * width + x) * 3
    return pixels[i:i + 3]
assert (width, height) == (1920, 1080), (width, height)
black = bytes(3)
bars = all(at(x, y) == black for y in range(0, 1080, 7) for x in list(range(0, 238, 5)) + list(range(1683, 1920, 5)))
lit = sum(at(x, y) != black for x, y in [(300, 60), (1620, 60), (300, 1020), (1620, 1020), (960, 540)])
print("bars black:", bars, "inner points lit:", lit, "of 5")
sys.exit(0 if bars and lit >= 4 else 1)
PYTHON
}

# ---- Alt+Enter there and back in a 1920 x 1080 screen ----
start_x 1920x1080
start_game "$RUN_DIR"
"$PROBE" grab "$E2E_TMP/start.ppm" || fail "cannot grab the screen"
letterboxed "$E2E_TMP/start.ppm" "the title is not letterboxed at the start"
window=$(xdotool search --name '^Kastellon$' | head -n 1)
# The game's own icon (64 x 64, drawn by the asset generator) on the window.
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (64 x 64)" || fail "the window has no icon of its own"
xdotool key --window "$window" alt+Return
sleep 1
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "windowed: $geometry"
echo "$geometry" | grep -q "1024x768" || fail "Alt+Enter did not make a 1024 x 768 window"
xdotool key --window "$window" alt+Return
sleep 1
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "full screen again: $geometry"
echo "$geometry" | grep -q "1920x1080" || fail "back to full screen the window does not cover the screen"
"$PROBE" grab "$E2E_TMP/back.ppm" || fail "cannot grab the screen"
letterboxed "$E2E_TMP/back.ppm" "back to full screen the picture is not whole and letterboxed"
kill -TERM "$GAME_PID"
wait_game 5
stop_x

# ---- No sound device: the box, then the focus back with the game ----
# ALSA's default device is a card that does not exist (ALSA_CARD, and a
# HOME of the test's own without an .asoundrc), so opening it fails as on a
# machine without sound, with eight lines of alsa-lib's own complaints; only
# the game's line may show.
start_x
mkdir -p "$E2E_TMP/home"
start_without_sound() {
    HOME="$E2E_TMP/home" ALSA_CARD=NoSuchCard SDL_AUDIODRIVER=alsa \
        sh -c 'cd "$1" && exec ./Kastellon' sh "$RUN_DIR" >"$E2E_TMP/game.log" 2>"$E2E_TMP/stderr.log" &
    GAME_PID=$!
    # Found by its title through xwininfo: this xdotool does not match titles
    # stored as UTF-8 text, as SDL stores the box's.
    box=
    for _ in $(seq 1 200); do
        box=$(xwininfo -root -tree | awk '/ "XXX": / { print $1; exit }')
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message box appeared"
    box=$(printf '%d' "$box")
}

# A close request while the box is up: the box goes and the game ends with
# exit code 0, at once. $1 names the request, $2 is the command that sends it.
ends_at_once() {
    start_without_sound
    sleep 0.5
    began=$(date +%s%N)
    "$2" || fail "$1: cannot be sent"
    wait_game 5
    took=$((($(date +%s%N) - began) / 1000000))
    echo "$1 with the box up: exit code $GAME_CODE after $took ms"
    [ "$GAME_CODE" = 0 ] || fail "$1 with the box up: exit code $GAME_CODE"
    [ "$took" -le 1000 ] || fail "$1 with the box up took $took ms"
}
send_sigterm() { kill -TERM "$GAME_PID"; }
# What a window manager's close button sends to the game's own window.
close_game_window() { "$PROBE" close "$(xdotool search --name '^Kastellon$' | head -n 1)"; }
ends_at_once SIGTERM send_sigterm
ends_at_once "the window's close" close_game_window

start_without_sound
sleep 0.5
expected="^Kastellon: no sound device could be opened (.*); playing without sound\$"
if [ "$(grep -c . "$E2E_TMP/stderr.log")" != 1 ] || ! grep -q "$expected" "$E2E_TMP/stderr.log"; then
    fail "standard error is not the one line: $(cat "$E2E_TMP/stderr.log")"
fi
# Centred on the screen, with the keyboard: Return closes it.
geometry=$(xwininfo -id "$box" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
echo "box at $geometry"
echo "$geometry" | awk '{ dx = $1 - (1024 - $3) / 2; dy = $2 - (768 - $4) / 2
    exit !(dx * dx <= 1 && dy * dy <= 1) }' || fail "the box is not centred: $geometry"
[ "$(xdotool getwindowfocus)" = "$box" ] || fail "the box does not have the keyboard"
# Drawn once: between where SDL first puts a box (a third of the way down)
# and where it stands, no pixel has the box's own colour (the most common
# inside it).
"$PROBE" grab "$E2E_TMP/box.ppm" || fail "cannot grab the screen"
echo "$geometry" | python3 -c '
import collections, sys
x, y, w, h = map(int, sys.stdin.read().split())
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
width = int(head[1].split()[0])
pixels = head[3]
at = lambda px, py: pixels[(py * width + px) * 3:(py * width + px) * 3 + 3]
colour = collections.Counter(at(px, py) for px in range(x, x + w) for py in range(y, y + h)).most_common(1)[0][0]
stale = sum(at(px, py) == colour for px in range(x, x + w) for py in range((768 - h) // 3, y))
print("pixels of the box colour above it:", stale)
sys.exit(1 if stale else 0)' "$E2E_TMP/box.ppm" || fail "a copy of the box stays drawn above it"
xdotool key Return
sleep 2
game=$(xdotool search --name '^Kastellon$' | head -n 1)
focus=$(xdotool getwindowfocus)
[ "$focus" = "$game" ] || fail "the focus is on window $focus, not on the game's window $game"
# The title follows the mouse: from (500, 340) onto Start, which lights up.
xdotool mousemove_relative -- 0 -100
sleep 0.5
"$PROBE" grab "$E2E_TMP/lit.ppm" || fail "cannot grab the screen"
d=$("$PROBE" compare "$E2E_TMP/lit.ppm" "$RUN_DIR/Bilder/Haupt/Knopf1.bmp" 361 193)
awk "BEGIN { exit !($d < 10) }" || fail "Start is not lit after the box (difference $d)"
kill -TERM "$GAME_PID"
wait_game 5
[ "$GAME_CODE" = 0 ] || fail "exit code $GAME_CODE"
echo "PASS: full screen again shows the whole picture; after the box the game has the focus"
