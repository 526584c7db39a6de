#!/bin/sh
# The Windows build's pacing of PeekMessage under Wine: with another
# program's window in front, a loop that finds no message waits instead of
# spinning; with the game's window in front, it is not held back
# (windows/tests/background_wait.cpp says what is counted). The Wine prefix
# and the X server are those of the other Wine tests (lib.sh).
#
# Usage: background_wait.sh TEST_EXE ARTEFACT_DIR
TEST_EXE=$1
ARTEFACTS=$2

WINE_TEST_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$WINE_TEST_ROOT/tests/wine/lib.sh"
[ -f "$TEST_EXE" ] || skip "no Windows build of the check (a MinGW-w64 cross compiler is needed)"
wine_test_start_bare

wine "$TEST_EXE" >"$WORK/check.log" 2>&1
code=$?
cat "$WORK/check.log"
[ "$code" = 0 ] || fail "exit code $code"
