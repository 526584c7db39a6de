#!/bin/sh
# The recommended Windows executable (Kastellon.exe) under Wine, asked to
# close from outside while it records a demo on its title:
# - Ctrl+C, Ctrl+Break and the closing of the console it attached to (sent
#   by windows/tests/console_event.cpp, which starts it in a console of its
#   own, and says how each reaches it under Wine);
# - the session ending (wineboot --end-session sends every program's windows
#   WM_QUERYENDSESSION and WM_ENDSESSION, as logging off does).
# Each time the game ends as when its window is closed: exit code 0, and the
# recording is whole (it plays back to its end). The Wine prefix and the X
# server are those of the other Wine tests (lib.sh).
#
# Usage: close_requests.sh DIST_DIR CONSOLE_EVENT_EXE ARTEFACT_DIR
RUN_DIST=$1
CONSOLE_EVENT=$2
ARTEFACTS=$3

WINE_TEST_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$WINE_TEST_ROOT/tests/wine/lib.sh"
[ -f "$RUN_DIST/Kastellon.exe" ] ||
    skip "no Kastellon.exe (MinGW-w64 and SDL2 for Windows are needed: sh scripts/sdl2-mingw.sh)"
[ -f "$CONSOLE_EVENT" ] || skip "no Windows build of the console's sender"
wine_test_start_bare
game=$(winepath -w "$RUN_DIST/Kastellon.exe")

# The recording $1.kdemo plays back to its end.
check_recording() {
    (cd "$RUN_DIST" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec wine Kastellon.exe \
        --playback "$(winepath -w "$WORK/$1.kdemo")") >"$WORK/$1-playback.log" 2>&1
    code=$?
    # "playback: N of N passes played; final state HASH, ended as recorded"
    line=$(tr -d '\r' <"$WORK/$1-playback.log" | grep -E '^playback: ([0-9]+) of \1 passes' |
        tail -n 1)
    [ "$code" = 0 ] && [ -n "$line" ] ||
        fail "$1: the recording does not play whole (status $code): $(cat "$WORK/$1-playback.log")"
    echo "$1: exit code 0, the recording plays ($line)"
}

# ---- Ctrl+C, Ctrl+Break and the console closing ----
for key in ctrl-c ctrl-break close; do
    wine "$CONSOLE_EVENT" $key "$game" --window --record "$(winepath -w "$WORK/$key.kdemo")" \
        >"$WORK/$key.log" 2>&1
    code=$?
    cat "$WORK/$key.log" >>"$WORK/game.log"
    [ "$code" = 0 ] || fail "$key: $(tr -d '\r' <"$WORK/$key.log" | tail -n 3) (exit code $code)"
    check_recording $key
done

# ---- The session ending ----
(cd "$RUN_DIST" && exec wine Kastellon.exe --window \
    --record "$(winepath -w "$WORK/session.kdemo")") >"$WORK/session.log" 2>&1 &
GAME_PID=$!
shown=
for _ in $(seq 1 90); do
    shown=$(xdotool search --onlyvisible --name '^Kastellon$' 2>/dev/null | head -n 1)
    [ -n "$shown" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "session: the game ended before its window showed"
    sleep 1
done
[ -n "$shown" ] || fail "session: the game's window did not show"
sleep 1
wine wineboot --end-session >>"$WORK/wineboot.log" 2>&1
for _ in $(seq 1 30); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 1
done
kill -0 "$GAME_PID" 2>/dev/null && fail "session: the game is still running after the session ended"
wait "$GAME_PID"
code=$?
GAME_PID=
cat "$WORK/session.log" >>"$WORK/game.log"
[ "$code" = 0 ] || fail "session: exit code $code"
check_recording session
echo "PASS: Ctrl+C, Ctrl+Break, the console closing and the session's end close the game as its window does"
