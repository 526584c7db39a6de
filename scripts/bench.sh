#!/bin/sh
# Measures Kastellon's performance in one run and prints the figures as a
# table, side by side with their anchors:
# - the play frame (DrawFrame with all its blits) at three pans, against the
#   same blits through SDL2's software blitter and against a memcpy of the
#   same bytes (the memory floor); the pixel routines alone;
# - the mixer (one second of output with twelve voices);
# - the SDL device's present step per frame, in Xvfb;
# - start-up to the first title frame, headless and with the real
#   executable in Xvfb;
# - the shipped demo played back as fast as it goes (--timedemo, which waits
#   for nothing): on the headless device (without the tests' frame
#   checksums), through SDL's dummy video driver and with the real
#   executable in Xvfb at 1024 x 768 and 1920 x 1080: passes per second and
#   the 50th/95th/99th percentile pass times; with --against, the other
#   commit's game beside it in the same run (given the demo in the format it
#   reads); with --page, the browser build's timedemo too (the page's
#   "?timedemo" in Debian's chromium, tests/web/timedemo.mjs);
# - the real executable in Xvfb, driven by xdotool: CPU time over wall time
#   for 10 s in the title menu and 10 s of play (panning and shooting), of
#   the game and of the X server beside it, and the game's peak resident
#   memory; in a 1024 x 768 screen once with the way of drawing the game
#   chooses (its own scaling into the window's pixels where OpenGL would draw
#   on the processor, as in Xvfb) and once with SDL's OpenGL renderer forced,
#   for comparison; and in a 1920 x 1080 screen, scaled, the game's choice
#   beside SDL's software renderer (SDL_RENDER_DRIVER=software);
# - with --scaling, play in a 1920 x 1080 screen with each scale and filter
#   of the settings (the game's own scaler, and SDL's software renderer),
#   against smooth fit.
# Every figure is the median of N runs. Run it on a quiet machine.
# With --against, the game of another commit is built (once, kept in the
# build directory) and its sessions run beside this build's, one after the
# other, so that both are measured on the same machine at the same time.
#
# Usage: scripts/bench.sh [--build DIR] [--repetitions N] [--sessions N]
#                         [--markdown FILE] [--sessions-only | --timedemo-only]
#                         [--against COMMIT] [--page DIR] [--scaling]
#   --build DIR        the CMake build directory (default: build)
#   --repetitions N    benchmark repetitions and start-up runs (default 5)
#   --sessions N       runs of each session (default 3)
#   --markdown FILE    also write the table as Markdown to FILE
#   --sessions-only    only the sessions of the real executable (a minute or two)
#   --timedemo-only    only the timedemos (a minute or two)
#   --against COMMIT   also the sessions and timedemos of COMMIT's game ("before")
#   --page DIR         also the timedemo of the browser build in DIR (build-web/page)
#   --scaling          only the sessions of each scale and filter (several minutes)
# Needs: a build of all targets, Xvfb, xdotool, python3.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=build
REPETITIONS=5
SESSIONS=3
MARKDOWN=
SESSIONS_ONLY=
TIMEDEMO_ONLY=
AGAINST=
PAGE=
SCALING=
while [ $# -gt 0 ]; do
    case "$1" in
    --build) BUILD=$2; shift 2 ;;
    --repetitions) REPETITIONS=$2; shift 2 ;;
    --sessions) SESSIONS=$2; shift 2 ;;
    --markdown) MARKDOWN=$2; shift 2 ;;
    --sessions-only) SESSIONS_ONLY=1; shift ;;
    --timedemo-only) TIMEDEMO_ONLY=1; shift ;;
    --page) PAGE=$(cd "$2" && pwd); shift 2 ;;
    --against) AGAINST=$2; shift 2 ;;
    --scaling) SCALING=1; SESSIONS_ONLY=1; shift ;;
    *) echo "usage: $0 [--build DIR] [--repetitions N] [--sessions N] [--markdown FILE]" \
            "[--sessions-only | --timedemo-only] [--against COMMIT] [--scaling]" >&2
       exit 2 ;;
    esac
done
BUILD=$(cd "$BUILD" && pwd)
RUN=$BUILD/run
PROBE=$BUILD/libkastellon-present-probe.so
NEEDED="$PROBE $RUN/Kastellon $RUN/Bilder"
if [ -n "$TIMEDEMO_ONLY" ]; then
    NEEDED="$RUN/Kastellon $RUN/Bilder $BUILD/kastellon-headless-demo"
elif [ -z "$SESSIONS_ONLY" ]; then
    NEEDED="$NEEDED $BUILD/kastellon_bench $BUILD/kastellon-startup $BUILD/kastellon-headless-title
            $BUILD/kastellon-headless-demo"
fi
DEMO=$ROOT/data/demos/whole-game.kdemo
for needed in $NEEDED; do
    [ -e "$needed" ] || { echo "missing $needed: build all targets first" >&2; exit 1; }
done
for tool in Xvfb xdotool python3; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
case "$MARKDOWN" in
"" | /*) ;;
*) MARKDOWN=$ROOT/$MARKDOWN ;;
esac

# The game of the commit to compare with, built from its files alone (no
# tests) into the build directory, where a later run finds it again.
AGAINST_RUN=
if [ -n "$AGAINST" ]; then
    sha=$(git rev-parse --verify --short "$AGAINST^{commit}") || {
        echo "--against: $AGAINST is not a commit" >&2
        exit 2
    }
    dir=$BUILD/against-$sha
    AGAINST_RUN=$dir/build/run
    if [ ! -x "$AGAINST_RUN/Kastellon" ] || [ ! -d "$AGAINST_RUN/Bilder" ]; then
        echo "Building $AGAINST ($sha) to compare with ..." >&2
        rm -rf "$dir"
        mkdir -p "$dir/src"
        git archive "$sha" | tar -x -C "$dir/src"
        launcher=
        command -v ccache >/dev/null &&
            launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
        cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=ON $launcher >"$dir/build.log" 2>&1 &&
            cmake --build "$dir/build" -j2 --target Kastellon assets >>"$dir/build.log" 2>&1 || {
            tail -20 "$dir/build.log" >&2
            echo "--against: $AGAINST does not build (log: $dir/build.log)" >&2
            exit 1
        }
        # Its headless timedemo where it has the tool.
        cmake --build "$dir/build" -j2 --target kastellon-headless-demo >>"$dir/build.log" 2>&1 ||
            true
    fi
    AGAINST_TOOL=$dir/build/kastellon-headless-demo
fi

# A private X server of the given size (WIDTHxHEIGHT); sets DISPLAY. At exit
# the game and the server are stopped and the work folder removed.
. "$ROOT/scripts/xserver.sh"
OUT=$(mktemp -d)
# The shipped demo as a build of before the demo's format 2 reads it: the
# same records in format 1, without the end line.
DEMO_FORMAT1=$OUT/whole-game-format1.kdemo
sed -e '2s/^format 2$/format 1/' -e '/^end /d' "$DEMO" >"$DEMO_FORMAT1"
# LD_PRELOAD splits its list at spaces: the probe is preloaded from a copy
# in a folder whose path has none, wherever the build is.
cp "$PROBE" "$OUT/present-probe.so"
PROBE=$OUT/present-probe.so
GAME_RUN=
XVFB_PID=
xserver_clean_up_at_exit "$OUT"
start_x() {
    xserver_start "$1" || exit 1
    XVFB_PID=$XSERVER_PID
}
stop_x() {
    xserver_stop
    XVFB_PID=
}

# The real executable from its run directory ($GAME_RUN, else this build's),
# sound into nothing through SDL's disk driver, with the present probe
# counting its frames. Extra environment settings (the renderer) come as
# arguments.
start_game() {
    (cd "${GAME_RUN:-$RUN}" && exec env "$@" LD_PRELOAD="$PROBE" KASTELLON_PRESENT_COUNT="$OUT/frames" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ./Kastellon) >"$OUT/game.log" 2>&1 &
    GAME_PID=$!
    timeout 20 xdotool search --sync --name '^Kastellon$' >/dev/null
    sleep 1
}
stop_game() {
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
}

# CPU ticks (user + system) of the game, the wall clock in nanoseconds,
# frames presented so far, and the X server's CPU ticks.
sample() {
    awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"
    date +%s%N
    tr -d ' ' <"$OUT/frames"
    awk '{ print $14 + $15 }' "/proc/$XVFB_PID/stat"
}

# Runs "$@" between two samples of the game; appends the state, the
# configuration, both samples and the clock ticks per second to sessions.
measure() {
    state=$1 config=$2
    shift 2
    set -- $(sample) "$@"
    cpu0=$1 wall0=$2 frames0=$3 x0=$4
    shift 4
    "$@"
    set -- $(sample)
    echo "$state $config $cpu0 $wall0 $frames0 $1 $2 $3 $(getconf CLK_TCK) $x0 $4" >>"$OUT/sessions"
}

idle_menu() { sleep 10; }

# About ten seconds of play: pan right and left, move the crosshair, shoot.
play() {
    for round in 1 2 3 4 5; do
        xdotool keydown Right
        sleep 0.9
        xdotool keyup Right
        xdotool mousemove_relative -- 40 20 mousedown 1
        sleep 0.1
        xdotool mouseup 1
        xdotool keydown Left
        sleep 0.8
        xdotool keyup Left
        xdotool mousemove_relative -- -40 -20 mousedown 1
        sleep 0.1
        xdotool mouseup 1
        sleep 0.05
    done
}

# One session: 10 s in the title menu, Start, 5 s of play standing still,
# 10 s of play, peak memory.
session() {
    config=$1
    shift
    start_game "$@"
    measure menu "$config" idle_menu
    # From the crosshair's start (500, 340) onto Start, and click.
    xdotool mousemove_relative -- 0 -100
    sleep 0.3
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 1
    measure stand "$config" sleep 5
    measure play "$config" play
    echo "$config $(awk '/VmHWM/ { print $2 }' "/proc/$GAME_PID/status")" >>"$OUT/memory"
    stop_game
}

OPENGL="SDL_RENDER_DRIVER=opengl"

# kastellon_bench with the given environment settings and arguments, its
# medians written as JSON to $OUT/NAME.json.
bench() {
    name=$1
    shift
    env "$@" --benchmark_repetitions="$REPETITIONS" --benchmark_report_aggregates_only=true \
        --benchmark_out="$OUT/$name.json" --benchmark_out_format=json \
        >/dev/null 2>"$OUT/bench.log" || {
        cat "$OUT/bench.log" >&2
        exit 1
    }
}

# The timedemo of the shipped demo by the real executable of RUN_DIR,
# appended to timedemo-NAME; the environment's settings come after.
timedemo() {
    name=$1 dir=$2 demo=$3
    shift 3
    (cd "$dir" && env "$@" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
        ./Kastellon --timedemo "$demo" 2>/dev/null) >>"$OUT/timedemo-$name" || true
}
# Every timedemo once: this build's and, with --against, the other's.
timedemos() {
    (cd "$RUN" && "$BUILD/kastellon-headless-demo" --bench "$DEMO") >>"$OUT/timedemo-headless"
    [ -z "$AGAINST_RUN" ] || [ ! -x "$AGAINST_TOOL" ] ||
        (cd "$AGAINST_RUN" && "$AGAINST_TOOL" "$DEMO_FORMAT1") >>"$OUT/timedemo-before-headless"
    timedemo dummy "$RUN" "$DEMO" SDL_VIDEODRIVER=dummy
    [ -z "$AGAINST_RUN" ] ||
        timedemo before-dummy "$AGAINST_RUN" "$DEMO_FORMAT1" SDL_VIDEODRIVER=dummy
    start_x 1024x768
    timedemo 768 "$RUN" "$DEMO"
    [ -z "$AGAINST_RUN" ] || timedemo before-768 "$AGAINST_RUN" "$DEMO_FORMAT1"
    start_x 1920x1080
    timedemo 1080 "$RUN" "$DEMO"
    [ -z "$AGAINST_RUN" ] || timedemo before-1080 "$AGAINST_RUN" "$DEMO_FORMAT1"
    stop_x
    if [ -n "$PAGE" ]; then
        [ -d "$ROOT/tests/web/node_modules/puppeteer-core" ] ||
            (cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error) >&2
        node "$ROOT/tests/web/timedemo.mjs" "$PAGE" "$DEMO" >>"$OUT/timedemo-page" || true
    fi
}

cut -d' ' -f1-3 /proc/loadavg >"$OUT/load-before"
if [ -n "$TIMEDEMO_ONLY" ]; then
    echo "Timedemo of the shipped demo ($REPETITIONS runs each) ..." >&2
    for _ in $(seq 1 "$REPETITIONS"); do timedemos; done
fi
if [ -z "$SESSIONS_ONLY" ] && [ -z "$TIMEDEMO_ONLY" ]; then
echo "Benchmarks ($REPETITIONS repetitions) ..." >&2
start_x 1024x768
bench bench "$BUILD/kastellon_bench" --benchmark_min_time=0.2
bench present-768-opengl $OPENGL "$BUILD/kastellon_bench" --benchmark_filter=SdlPresent
start_x 1920x1080
bench present-1080 "$BUILD/kastellon_bench" --benchmark_filter=SdlPresent
bench present-1080-opengl $OPENGL "$BUILD/kastellon_bench" --benchmark_filter=SdlPresent

echo "Start-up ($REPETITIONS runs each) ..." >&2
start_x 1024x768
for _ in $(seq 1 "$REPETITIONS"); do
    (cd "$RUN" && "$BUILD/kastellon-startup" "$BUILD/kastellon-headless-title") \
        >>"$OUT/startup-headless"
    (cd "$RUN" && "$BUILD/kastellon-startup" env LD_PRELOAD="$PROBE" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE=/dev/null ./Kastellon 2>/dev/null) >>"$OUT/startup-game"
    (cd "$RUN" && "$BUILD/kastellon-startup" env $OPENGL LD_PRELOAD="$PROBE" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ./Kastellon 2>/dev/null) \
        >>"$OUT/startup-opengl"
done

echo "Timedemo of the shipped demo ($REPETITIONS runs each) ..." >&2
for _ in $(seq 1 "$REPETITIONS"); do timedemos; done
fi
# A settings file with the given scale and filter, in a configuration
# folder of its own; prints the environment setting that points there.
scaling_settings() {
    mkdir -p "$OUT/config-$1-$2/kastellon"
    printf 'scale = %s\nfilter = %s\n' "$1" "$2" >"$OUT/config-$1-$2/kastellon/settings.ini"
    echo "XDG_CONFIG_HOME=$OUT/config-$1-$2"
}

if [ -n "$SCALING" ]; then
echo "Sessions of each scale and filter in Xvfb 1920x1080 ($SESSIONS of each, 25 s each) ..." >&2
: >"$OUT/sessions"
: >"$OUT/memory"
start_x 1920x1080
for _ in $(seq 1 "$SESSIONS"); do
    for scale in fit integer stretch; do
        for filter in smooth sharp; do
            session "scale-$scale-$filter" "$(scaling_settings $scale $filter)"
        done
    done
    for filter in smooth sharp; do
        session "software-fit-$filter" SDL_RENDER_DRIVER=software "$(scaling_settings fit $filter)"
    done
done
stop_x
elif [ -z "$TIMEDEMO_ONLY" ]; then

echo "Sessions in Xvfb 1024x768 ($SESSIONS of each, 25 s each) ..." >&2
[ -n "$SESSIONS_ONLY" ] && start_x 1024x768
: >"$OUT/sessions"
: >"$OUT/memory"
for _ in $(seq 1 "$SESSIONS"); do
    session game
    session opengl $OPENGL
    if [ -n "$AGAINST_RUN" ]; then
        GAME_RUN=$AGAINST_RUN
        session before
        GAME_RUN=
    fi
done
echo "Sessions in Xvfb 1920x1080 ($SESSIONS of each, 25 s each) ..." >&2
start_x 1920x1080
for _ in $(seq 1 "$SESSIONS"); do
    session game-1080
    session sdl-software-1080 SDL_RENDER_DRIVER=software
    if [ -n "$AGAINST_RUN" ]; then
        GAME_RUN=$AGAINST_RUN
        session before-1080
        GAME_RUN=
    fi
done
stop_x
fi

uname -m >"$OUT/machine"
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //' >>"$OUT/machine"
nproc >>"$OUT/machine"
cut -d' ' -f1-3 /proc/loadavg >>"$OUT/machine"
pkg-config --modversion sdl2 2>/dev/null >>"$OUT/machine" || echo "?" >>"$OUT/machine"
[ -z "$AGAINST" ] || echo "$AGAINST ($(git rev-parse --short "$AGAINST^{commit}"))" >"$OUT/against"

python3 "$ROOT/scripts/bench_tables.py" "$OUT" "$MARKDOWN"
