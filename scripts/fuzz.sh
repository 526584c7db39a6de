#!/bin/sh
# Fuzzes the readers of the player's files (sounds, pictures, demos), each for a given
# time, with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and
# reports executions, executions per second and findings.
#
#   scripts/fuzz.sh [--system-sdl] [SECONDS] [TARGET...]
#                                       (default: 300 seconds; wav bitmap demo)
#
# SDL decodes the pictures and converts the sounds before our code sees
# them, so it is built from Debian's source (scripts/sdl2-source.sh, once
# into ~/.cache/kastellon) with the same instrumentation and linked into the
# targets: coverage and the sanitizers then reach inside it. --system-sdl
# links the system's uninstrumented SDL instead (no source needed).
#
# Needs clang with its fuzzer and sanitizer runtimes (Debian: clang,
# libclang-rt-14-dev). Builds into build-fuzz, or build-fuzz-system-sdl
# (KASTELLON_FUZZ_BUILD to change).
# The corpus grows in build-fuzz/corpus/TARGET from one run to the next; the
# seeds are the tests' own fixture files, the generated pictures and sounds
# and the kept regression inputs. A finding is written to
# build-fuzz/findings/TARGET-*; once fixed, keep it under
# tests/data/fuzz-regress/TARGET so the regular tests replay it.
# Exits 1 when anything was found. The report gives the edges covered
# (libFuzzer's last "cov:" figure) besides executions and findings.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
sdl=instrumented
if [ "$1" = --system-sdl ]; then
    sdl=system
    shift
fi
seconds=${1:-300}
[ $# -gt 0 ] && shift
targets=${*:-wav bitmap demo settings}
if [ "$sdl" = system ]; then
    build=${KASTELLON_FUZZ_BUILD:-$root/build-fuzz-system-sdl}
    sdl_source=
else
    build=${KASTELLON_FUZZ_BUILD:-$root/build-fuzz}
    sdl_source=$(sh scripts/sdl2-source.sh) || {
        echo "fuzz.sh: no SDL2 source (see scripts/sdl2-source.sh); --system-sdl fuzzes without" >&2
        exit 2
    }
fi
max_len=65536
# An input is a hang only after a minute: SDL's resampler, instrumented,
# takes over ten seconds for a few megabytes of 8 kHz sound (a 78-byte file
# may claim them), which the game itself converts in about two.
timeout=60
# Leaks inside system libraries are not ours to fix.
LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is needed (apt-get install clang libclang-rt-14-dev)" >&2
    exit 2
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKASTELLON_FUZZ=ON -DKASTELLON_FUZZ_SDL_SOURCE="$sdl_source" >"$build.cmake.log" 2>&1 ||
    { cat "$build.cmake.log"; exit 2; }
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 2 ] && jobs=2
cmake --build "$build" -j"$jobs" --target fuzz_wav fuzz_bitmap fuzz_demo fuzz_settings fuzz_seeds assets >/dev/null

# Seeds: the fixture writers' files, then the generated data small enough to fuzz.
rm -rf "$build/seeds"
"$build/fuzz/fuzz_seeds" "$build/seeds"
find "$build/run" -maxdepth 1 -name '*.wav' -size -"$max_len"c -exec cp {} "$build/seeds/wav/" \;
find "$build/run/Bilder" -name '*.bmp' -size -"$max_len"c -exec cp {} "$build/seeds/bitmap/" \;
mkdir -p "$build/seeds/settings"
printf 'display = window\nloudness = 40 # quieter\nkey_pan_left = A, Left\npad_back = A\n' \
    >"$build/seeds/settings/mixed.ini"
# The shipped demo's start and end, each within the length the fuzzer tries.
mkdir -p "$build/seeds/demo"
head -n 700 data/demos/whole-game.kdemo >"$build/seeds/demo/whole-game-start.kdemo"
{ head -n 5 data/demos/whole-game.kdemo; tail -n 400 data/demos/whole-game.kdemo; } \
    >"$build/seeds/demo/whole-game-end.kdemo"

mkdir -p "$build/findings"
report="$build/fuzz-report.txt"
echo "SDL: $sdl" >"$report"
printf '%-8s %8s %12s %8s %6s %9s %8s  %s\n' target seconds executions exec/s edges "peak RSS" \
    corpus result >>"$report"
found=0
for target in $targets; do
    mkdir -p "$build/corpus/$target"
    log="$build/fuzz-$target.log"
    # Inputs a fuzzer once found, where the tests replay them (the settings'
    # are cases of tests/settings_test.cpp instead).
    regress=tests/data/fuzz-regress/$target
    [ -d "$regress" ] || regress=$build/seeds/$target
    before=$(ls "$build/findings" | grep -c "^$target-" || true)
    echo "fuzzing $target for $seconds s (log: $log)"
    status=0
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout="$timeout" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$build/corpus/$target" "$build/seeds/$target" "$regress" \
        >"$log" 2>&1 || status=$?
    after=$(ls "$build/findings" | grep -c "^$target-" || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    edges=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -n 1)
    corpus=$(ls "$build/corpus/$target" | wc -l)
    if [ "$status" -eq 0 ] && [ "$after" -eq "$before" ]; then
        result="no crash"
    else
        result="FOUND $((after - before)) (exit $status): $(grep -m1 -E 'ERROR|error:|fuzzer: ' "$log" || true)"
        found=1
    fi
    printf '%-8s %8s %12s %8s %6s %7sMB %8s  %s\n' "$target" "$seconds" "${runs:-?}" "${rate:-?}" \
        "${edges:-?}" "${rss:-?}" "$corpus" "$result" >>"$report"
done
cat "$report"
exit $found
