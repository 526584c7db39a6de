#!/bin/sh
# A game controller in the recommended Windows build under Wine: the game
# over the stand-in and its SDL device, with SDL's virtual joystick plugged
# in as a controller, moves the crosshair with the left stick and fires with
# the right trigger (windows/tests/controller_play.cpp says what is done and
# checked). The Wine prefix and the X server are those of the other Wine
# tests (lib.sh); the game runs on SDL's dummy drivers.
#
# Usage: controller.sh DIST_DIR TEST_EXE ARTEFACT_DIR
RUN_DIST=$1
TEST_EXE=$2
ARTEFACTS=$3

WINE_TEST_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$WINE_TEST_ROOT/tests/wine/lib.sh"
[ -f "$TEST_EXE" ] ||
    skip "no Windows build of the test (MinGW-w64 and SDL2 for Windows are needed: sh scripts/sdl2-mingw.sh)"
wine_test_start_bare

(cd "$RUN_DIST" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec wine "$TEST_EXE") >"$WORK/game.log" 2>&1
code=$?
cat "$WORK/game.log"
[ "$code" = 0 ] || fail "exit code $code"
