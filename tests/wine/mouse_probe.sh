#!/bin/sh
# Clicks at the mouse probe (windows/tests/mouse_probe.cpp) under Wine as the
# Wine test clicks at the game, and prints how many presses each layer saw:
# the probe's reads of DirectInput (as the game's), the window's messages and
# the system's key state. The X server and the Wine prefix are those of the
# other Wine tests (lib.sh).
#
# Usage: mouse_probe.sh PROBE_EXE ARTEFACT_DIR [CLICKS [PROBE OPTIONS...]]
#   CLICKS  how many clicks (default 10), each held half a second with the
#           mouse still, one a second
# Environment: KASTELLON_WINEDEBUG (as for the other Wine tests),
#   MOUSE_PROBE_NO_DESKTOP=1 runs without Wine's virtual desktop,
#   MOUSE_PROBE_CSMT=1 with wined3d's drawing thread (Wine's default; the
#   prefix of the Wine tests has it off).
# Exit code 0 when the probe's reads (the game's) saw every press, 1 when they
# missed one, 77 without Wine. The probe's log is kept in ARTEFACT_DIR.
if [ $# -lt 2 ]; then
    echo "usage: $0 PROBE_EXE ARTEFACT_DIR [CLICKS [PROBE OPTIONS...]]" >&2
    exit 2
fi
PROBE_EXE=$(cd "$(dirname "$1")" 2>/dev/null && pwd)/$(basename "$1")
ARTEFACTS=$2
CLICKS=${3:-10}
case $CLICKS in
'' | *[!0-9]* | 0)
    echo "mouse_probe.sh: CLICKS must be a whole number above 0, not '$CLICKS'" >&2
    exit 2
    ;;
esac
if [ $# -ge 3 ]; then shift 3; else shift $#; fi

WINE_TEST_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$WINE_TEST_ROOT/tests/wine/lib.sh"
[ -f "$PROBE_EXE" ] || skip "no Windows build of the probe (a MinGW-w64 cross compiler is needed)"
command -v xdotool >/dev/null || skip "xdotool is not installed"
wine_test_start_bare
if [ "${MOUSE_PROBE_NO_DESKTOP:-0}" = 1 ]; then
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
    wineserver -w
fi
if [ "${MOUSE_PROBE_CSMT:-0}" = 1 ]; then
    wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 1 /f >/dev/null 2>&1
    wineserver -w
fi

(cd "$WORK" && exec wine "$PROBE_EXE" --seconds=$((CLICKS + 12)) --log="$WORK/probe.log" "$@") \
    >"$WORK/game.log" 2>&1 &
GAME_PID=$!
for _ in $(seq 1 40); do
    grep -q start "$WORK/probe.log" 2>/dev/null && break
    sleep 0.5
done
grep -q start "$WORK/probe.log" 2>/dev/null || fail "the probe did not start"
sleep 2
desktop=$(xdotool search --name 'Wine desktop' | head -n 1)
[ -n "$desktop" ] || desktop=$(xdotool search --name 'Mouse probe' | head -n 1)
[ -n "$desktop" ] && xdotool windowfocus "$desktop"
xdotool mousemove 500 300
sleep 0.5
for _ in $(seq 1 "$CLICKS"); do
    xdotool mousedown 1
    sleep 0.5
    xdotool mouseup 1
    sleep 0.5
done
wait "$GAME_PID"
code=$?
GAME_PID=
mkdir -p "$ARTEFACTS"
cp "$WORK/probe.log" "$ARTEFACTS/probe.log"
summary=$(tail -n 1 "$WORK/probe.log")
case $summary in
presses*) ;;
*) fail "the probe ended without its summary (exit code $code)" ;;
esac
echo "$CLICKS clicks, $summary"
# shellcheck disable=SC2086 # the summary's words, split on purpose
set -- $summary
[ "$3" = "$CLICKS" ] || fail "the reads missed $((CLICKS - $3)) of $CLICKS presses"
echo "PASS: the reads saw every press"
