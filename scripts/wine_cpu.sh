#!/bin/sh
# Measures the processor share of the Windows build under Wine while playing:
# the executable starts in a private X server, a click on Start begins a game,
# and the processor time of the game's process over a stretch of play is
# divided by the wall time. Several builds are measured one after the other
# in one run, on one Wine prefix, so that their figures compare.
#
# Usage: scripts/wine_cpu.sh SECONDS NAME=DIST_DIR[/EXE] [NAME=DIST_DIR[/EXE] ...]
#   SECONDS    how long each build plays while it is measured
#   DIST_DIR   a folder with the executable and its pictures and sounds
#   EXE        the executable's name (Kastellon.exe unless given:
#              windows-dist/KastellonClassic.exe measures the classic build)
# With SCREEN=title in the environment the title screen is measured, idle,
# instead of play.
# Prints one line per build: its name and the share of one core (100% = one
# core busy all the time), for the game's process, for its main thread alone
# (the game's code and wined3d's drawing, which the prefix keeps in the
# game's thread; Mesa's rasteriser has threads of its own) with the number of
# times a second it gave the processor up, and for wineserver.
# With SHOT_TOOL (the end-to-end tests' probe) and SHOT_DIR set in the
# environment, a screenshot of each build's play is kept as SHOT_DIR/NAME.ppm.
# WINE_RENDERER=gdi (or vulkan, gl) in the environment sets Wine's Direct3D
# renderer (HKCU\Software\Wine\Direct3D, renderer) before the builds run;
# by default Wine picks its own (OpenGL here). Comparing the two tells the
# game's own share apart from Wine's drawing. WINE_CSMT=1 switches wined3d's
# drawing thread on again (Wine's default; see docs/performance.md).
# With PERF_DIR set in the environment, perf samples the game's process
# over the measured stretch (PERF_DIR/NAME.data) and the share of each
# library in those samples is printed after the build's line (PERF_DIR/NAME.txt
# keeps the functions too): where the time goes, the game's own code or
# Wine's drawing.
# Needs Wine, Xvfb and xdotool (and perf for PERF_DIR). Wine is set up by scripts/wine_prefix.sh, as
# tests/wine/title_start_quit.sh explains.
set -e
SECONDS_PLAYED=$1
shift
[ $# -gt 0 ] || { echo "usage: $0 SECONDS NAME=DIST_DIR ..." >&2; exit 2; }
for tool in wine wineserver Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

# At exit the game, Wine's server and the X server are stopped and the work
# folder removed.
. "$(dirname "$0")/xserver.sh"
WORK=$(mktemp -d)
clean_up_more() {
    if command -v wine_prefix_end >/dev/null; then
        wine_prefix_end "$WORK"
    else
        WINEPREFIX="$WORK/prefix" wineserver -k 2>/dev/null || true
    fi
}
xserver_clean_up_at_exit "$WORK"
xserver_start 1024x768 -r || exit 1
. "$(dirname "$0")/wine_prefix.sh"
wine_prefix_make "$WORK"
if [ -n "$WINE_RENDERER" ]; then
    wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d "$WINE_RENDERER" /f >/dev/null 2>&1
    wineserver -w
fi
if [ "${WINE_CSMT:-0}" = 1 ]; then
    wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 1 /f >/dev/null 2>&1
    wineserver -w
fi

# Processor time in clock ticks of the processes whose command line holds $1;
# with a second argument "main", of their main threads alone: the game's own
# code and its calls into Wine, without the threads where Wine draws
# (wined3d's command stream) and mixes sound.
ticks_of() {
    total=0
    for pid in $(pgrep -f "$1"); do
        stat=/proc/$pid/stat
        [ "$2" = main ] && stat=/proc/$pid/task/$pid/stat
        t=$(awk '{ print $14 + $15 }' "$stat" 2>/dev/null || echo 0)
        total=$((total + t))
    done
    echo "$total"
}

# How often those main threads gave the processor up (voluntary context
# switches): each sleep of the frame wait is one, and so is each wait for an
# answer of wineserver.
main_wakes_of() {
    total=0
    for pid in $(pgrep -f "$1"); do
        n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/task/$pid/status" 2>/dev/null)
        total=$((total + ${n:-0}))
    done
    echo "$total"
}

HZ=$(getconf CLK_TCK)
for entry in "$@"; do
    name=${entry%%=*}
    dist=${entry#*=}
    exe=Kastellon.exe
    case "$dist" in
    *.exe)
        exe=$(basename "$dist")
        dist=$(dirname "$dist")
        ;;
    esac
    (cd "$dist" && exec wine "$exe") >"$WORK/$name.log" 2>&1 &
    GAME_PID=$!
    # The title: give Wine time to start the program and show it.
    for _ in $(seq 1 60); do
        xdotool search --name 'Wine desktop' >/dev/null 2>&1 && break
        sleep 0.5
    done
    sleep 12
    xdotool windowfocus "$(xdotool search --name 'Wine desktop' | head -n 1)"
    sleep 1
    if [ "$SCREEN" != title ]; then
        # From the crosshair's start (500, 340) up onto Start, and a click.
        xdotool mousemove_relative -- 0 -100
        sleep 0.5
        xdotool mousedown 1
        sleep 0.3
        xdotool mouseup 1
        sleep 2
    fi
    game0=$(ticks_of "$exe")
    main0=$(ticks_of "$exe" main)
    wakes0=$(main_wakes_of "$exe")
    server0=$(ticks_of wineserver)
    start=$(date +%s.%N)
    if [ -n "$PERF_DIR" ]; then
        mkdir -p "$PERF_DIR"
        perf record -q -F 499 -g -o "$PERF_DIR/$name.data" \
            -p "$(pgrep -d, -f "$exe")" -- sleep "$SECONDS_PLAYED" >/dev/null 2>&1 || true
    else
        sleep "$SECONDS_PLAYED"
    fi
    game1=$(ticks_of "$exe")
    main1=$(ticks_of "$exe" main)
    wakes1=$(main_wakes_of "$exe")
    server1=$(ticks_of wineserver)
    end=$(date +%s.%N)
    if [ -n "$SHOT_TOOL" ] && [ -n "$SHOT_DIR" ]; then
        "$SHOT_TOOL" grab "$SHOT_DIR/$name.ppm" || true
    fi
    awk -v n="$name" -v g=$((game1 - game0)) -v m=$((main1 - main0)) -v s=$((server1 - server0)) \
        -v k=$((wakes1 - wakes0)) -v hz="$HZ" -v a="$start" -v b="$end" \
        -v screen="${SCREEN:-play}" \
        'BEGIN { w = b - a; printf "%s: game %.1f%% (main thread %.1f%%, %.0f wake-ups a second), wineserver %.1f%% of one core over %.1f s of " screen "\n", n, 100 * g / hz / w, 100 * m / hz / w, k / w, 100 * s / hz / w, w }'
    if [ -n "$PERF_DIR" ] && [ -f "$PERF_DIR/$name.data" ]; then
        perf report -i "$PERF_DIR/$name.data" --no-children --sort dso --stdio 2>/dev/null |
            grep -E '^ +[0-9.]+%' | head -n 8 | sed "s/^/  $name: /"
        perf report -i "$PERF_DIR/$name.data" --no-children --sort dso,sym --stdio \
            >"$PERF_DIR/$name.txt" 2>/dev/null || true
    fi
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
    sleep 1
done
