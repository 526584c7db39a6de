#!/bin/sh
# The recommended Windows executable (Kastellon.exe over the stand-in and
# SDL) under Wine, for what the classic one has not:
# - --version prints the name and version on standard output;
# - the settings file is %APPDATA%\Kastellon\settings.ini, and a bad line
#   in it is named on standard error (--settings);
# - Alt+Enter on the title switches to the window and keeps that choice in
#   the file, which the next start reads;
# - F12 writes the picture as a 1024 x 768 PNG into the user's Pictures
#   folder, in Kastellon, and names the file;
# - the shipped demo played back (--playback) ends in the state the Linux
#   build ends it in, read from a folder whose name is not ASCII, where the
#   settings file given by --config is written.
# The Wine prefix, the X server and the comparison are those of lib.sh,
# shared with title_start_quit.sh, which explains them.
#
# Usage: sdl_build.sh DIST_DIR RUN_DIR HEADLESS_FRAMES SCREEN_TOOL ARTEFACT_DIR VERSION DEMO_STATE
#   VERSION     the game's version
#   DEMO_STATE  the file holding the shipped demo's ending (tests/data/whole-game-demo.txt)
#   (the rest as for title_start_quit.sh)
RUN_DIST=$1
RUN_DIR=$2
HEADLESS_FRAMES=$3
SCREEN_TOOL=$4
ARTEFACTS=$5
VERSION=$6
EXPECTED_DEMO=$(cat "$7")

WINE_TEST_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$WINE_TEST_ROOT/tests/wine/lib.sh"
[ -f "$RUN_DIST/Kastellon.exe" ] ||
    skip "no Kastellon.exe (MinGW-w64 and SDL2 for Windows are needed: sh scripts/sdl2-mingw.sh)"
wine_test_start

# Runs the game in its folder with the given arguments, its output in
# $WORK/out and $WORK/err, its status in $code.
run() {
    (cd "$RUN_DIST" && exec wine Kastellon.exe "$@") >"$WORK/out" 2>"$WORK/err"
    code=$?
    cat "$WORK/out" "$WORK/err" >>"$WORK/game.log"
}

# ---- --version ----
run --version
[ "$code" = 0 ] || fail "--version exits $code"
[ "$(tr -d '\r' <"$WORK/out")" = "Kastellon $VERSION" ] || fail "--version prints: $(cat "$WORK/out")"

# ---- The settings file in %APPDATA% ----
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
folder=$(winepath -u "$appdata\\Kastellon" 2>/dev/null)
[ -n "$folder" ] || fail "no APPDATA in the prefix ($appdata)"
settings="$folder/settings.ini"
run --settings
[ "$code" = 0 ] || fail "--settings exits $code: $(cat "$WORK/err")"
grep -q "^settings file: .*Kastellon.settings\.ini" "$WORK/out" ||
    fail "--settings names another file: $(head -n 1 "$WORK/out")"
mkdir -p "$folder"
printf 'volume = 3\n' >"$settings"
run --settings
grep -q "settings\.ini:[0-9]*: unknown setting 'volume'" "$WORK/err" ||
    fail "the bad line is not named on standard error: $(cat "$WORK/err")"
rm -f "$settings"

# ---- Alt+Enter, kept over a restart ----
(cd "$RUN_DIST" && exec wine Kastellon.exe) >>"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_for_frame title "$WORK/headless-title.ppm" 90 99.9
xdotool windowfocus "$(xdotool search --name 'Wine desktop' | head -n 1)"
xdotool keydown alt key Return keyup alt
for _ in $(seq 1 40); do
    grep -q '^display = window' "$settings" 2>/dev/null && break
    sleep 0.5
done
grep -q '^display = window' "$settings" 2>/dev/null ||
    fail "Alt+Enter did not keep the window: $(cat "$settings" 2>/dev/null)"

# ---- F12: the picture as a PNG file in the user's Pictures folder ----
# (written through the system's GDI+; Wine may link Pictures to the home's)
xdotool key F12
png=
for _ in $(seq 1 40); do
    png=$(find "$WINEPREFIX/drive_c/users" "$HOME" -name 'kastellon-*.png' 2>/dev/null | head -n 1)
    [ -n "$png" ] && break
    sleep 0.5
done
[ -n "$png" ] || fail "F12 wrote no screenshot: $(tail -n 3 "$WORK/game.log")"
profile=$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')
pictures=$(winepath -u "$profile\\Pictures\\Kastellon" 2>/dev/null)
[ -f "$pictures/${png##*/}" ] ||
    fail "the screenshot is not in $profile\\Pictures\\Kastellon ($pictures): $png"
python3 - "$png" <<'EOF_PNG' || fail "the screenshot is no 1024 x 768 PNG: $png"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (1024, 768), struct.unpack(">II", data[16:24])
EOF_PNG
for _ in $(seq 1 10); do
    grep -q "kastellon-.*\.png" "$WORK/game.log" && break
    sleep 0.5
done
grep -q "kastellon-.*\.png" "$WORK/game.log" || fail "the screenshot's name was not said"

kill "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null
GAME_PID=
wineserver -k
wineserver -w
run --settings
grep -q '^display = window  (file, line' "$WORK/out" ||
    fail "the next start does not read the window: $(grep display "$WORK/out")"

# ---- The shipped demo, from a folder whose name is not ASCII ----
# The demo and the settings file (written with the defaults at the start)
# live in a folder named as a player's might be: the paths reach the
# system as Unicode.
unicode="$WORK/Spieler Jürgen"
mkdir -p "$unicode"
cp "$WINE_TEST_ROOT/data/demos/whole-game.kdemo" "$unicode/whole-game.kdemo"
LC_ALL=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy run \
    --config "$(LC_ALL=C.UTF-8 winepath -w "$unicode/settings.ini")" \
    --playback "$(LC_ALL=C.UTF-8 winepath -w "$unicode/whole-game.kdemo")"
[ -s "$unicode/settings.ini" ] ||
    fail "no settings file written into a folder named in Unicode: $(cat "$WORK/err")"
# "playback: N of N passes; final state HASH"
line=$(tr -d '\r' <"$WORK/out" | tail -n 1)
[ "$code" = 0 ] && [ "${line#playback: }" = "$EXPECTED_DEMO" ] ||
    fail "the shipped demo ended with status $code: $line (expected $EXPECTED_DEMO)"
echo "PASS: --version, the settings in %APPDATA%, Alt+Enter kept, F12's PNG, the shipped demo's state"
