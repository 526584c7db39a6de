#!/bin/sh
# The long runs: the whole game on the headless device with a random but
# seeded player, first for 100,000 play frames with AddressSanitizer and
# UndefinedBehaviorSanitizer (any memory error, undefined behaviour or leak
# fails), then a short session of the real executable built with the same
# sanitizers in a private X server (exit code 0; leaks inside system
# libraries below SDL are suppressed by scripts/lsan-suppressions.txt), then
# a shorter session under Valgrind's memcheck: no error, no leak, and the
# heap in use flat from the first checkpoint of play to the last.
#
#   scripts/soak.sh [PLAY_FRAMES] [VALGRIND_PLAY_FRAMES]   (default 100000 5000)
#
# With --timedemo, instead: the shipped demo played with --timedemo through
# SDL's dummy video driver in a loop for SECONDS (default 600), by the real
# executable built with the sanitizers (any memory error or leak at the end
# of a run fails it); every run must end as recorded. The peak resident
# memory of each run is sampled; the first and the last runs' are printed.
#
#   scripts/soak.sh --timedemo [SECONDS]
#
# With --page, the same in the browser: the shipped demo played with
# "?timedemo" in a loop in one tab of Debian's chromium (headless) for
# SECONDS (default 600), the page built by scripts/web.sh (or the folder
# KASTELLON_PAGE names); every run must end as recorded. The program's
# WebAssembly memory, the tab's JavaScript heap and chromium's resident
# memory are sampled (tests/web/soak.mjs); the first, last and largest are
# printed.
#
#   scripts/soak.sh --page [SECONDS]
#
# KASTELLON_SOAK_SEED picks another player. Builds into build-sanitize and
# build (KASTELLON_SANITIZE_BUILD, KASTELLON_BUILD to change). Needs valgrind.
set -e
cd "$(dirname "$0")/.."
if [ "$1" = --page ]; then
    seconds=${2:-600}
    case "$seconds" in '' | *[!0-9]*) echo "soak.sh: --page takes seconds" >&2; exit 2 ;; esac
    command -v node >/dev/null && command -v npm >/dev/null || {
        echo "soak.sh: --page needs node and npm" >&2
        exit 2
    }
    page=${KASTELLON_PAGE:-$(sh scripts/web.sh)}
    [ -f "$page/kastellon.js" ] || { echo "soak.sh: no page in $page" >&2; exit 2; }
    [ -d tests/web/node_modules ] ||
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >&2)
    echo "== the shipped demo's timedemo in the page in a loop for $seconds s"
    exec node tests/web/soak.mjs "$page" data/demos/whole-game.kdemo "$seconds"
fi
if [ "$1" = --timedemo ]; then
    seconds=${2:-600}
    case "$seconds" in '' | *[!0-9]*) echo "soak.sh: --timedemo takes seconds" >&2; exit 2 ;; esac
    build=${KASTELLON_SANITIZE_BUILD:-build-sanitize}
    root=$(pwd)
    demo=$root/data/demos/whole-game.kdemo
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASTELLON_SANITIZE=ON >/dev/null
    cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target Kastellon assets >/dev/null
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    end=$(($(date +%s) + seconds))
    runs=0 first= last= most=0
    echo "== the shipped demo's timedemo in a loop for $seconds s, with the sanitizers"
    while [ "$(date +%s)" -lt "$end" ]; do
        runs=$((runs + 1))
        if ! (cd "$build/run" && ASAN_OPTIONS=detect_leaks=1 \
            LSAN_OPTIONS=suppressions="$root/scripts/lsan-suppressions.txt" \
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 SDL_VIDEODRIVER=dummy \
            SDL_AUDIODRIVER=dummy /usr/bin/time -f 'peak %M KB' ./Kastellon --timedemo "$demo") \
            >"$log" 2>&1 || ! grep -q 'ended as recorded' "$log"; then
            tail -30 "$log"
            echo "FAILED: run $runs of the timedemo"
            exit 1
        fi
        kb=$(sed -n 's/^peak \([0-9]*\) KB$/\1/p' "$log")
        [ -n "$first" ] || first=$kb
        last=$kb
        [ "$kb" -gt "$most" ] && most=$kb
        [ $((runs % 20)) -eq 1 ] && echo "run $runs: $(grep '^timedemo: ' "$log" | cut -d';' -f1), peak $kb KB"
    done
    echo "soak: $runs runs, each ended as recorded with no error or leak; peak memory first $first KB, last $last KB, most $most KB"
    exit 0
fi
frames=${1:-100000}
valgrind_frames=${2:-5000}
sanitize_build=${KASTELLON_SANITIZE_BUILD:-build-sanitize}
plain_build=${KASTELLON_BUILD:-build}
jobs=$(nproc 2>/dev/null || echo 2)
# The heap may grow by this much over a whole session, for buffers that
# settle at a larger size once; a leak of a few bytes per frame shows as more.
tolerance=65536
failed=0

echo "== $frames play frames with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASTELLON_SANITIZE=ON >/dev/null
cmake --build "$sanitize_build" -j"$jobs" --target kastellon_tests Kastellon assets >/dev/null
for data in TestPictures GeneratedPictures; do
    echo "-- $data"
    if ! KASTELLON_SOAK_PLAY_FRAMES=$frames ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS=suppressions=$(pwd)/scripts/lsan-suppressions.txt \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$sanitize_build/tests/kastellon_tests" --gtest_filter="ReliabilitySoakTest.$data" \
        >"$sanitize_build/soak-$data.log" 2>&1; then
        tail -40 "$sanitize_build/soak-$data.log"
        echo "FAILED: $data under the sanitizers (log: $sanitize_build/soak-$data.log)"
        failed=1
    else
        grep -E 'play frames in|OK|SKIPPED' "$sanitize_build/soak-$data.log"
    fi
done

echo "== the real executable with the sanitizers in an X server"
status=0
sh tests/e2e/sanitized_session.sh "$sanitize_build/run" || status=$?
if [ "$status" -eq 77 ]; then
    echo "skipped: Xvfb or xdotool is missing"
elif [ "$status" -ne 0 ]; then
    echo "FAILED: the sanitized real executable"
    failed=1
fi

echo "== $valgrind_frames play frames under Valgrind"
if ! command -v valgrind >/dev/null 2>&1; then
    echo "FAILED: valgrind is not installed (apt-get install valgrind)"
    exit 1
fi
cmake -S . -B "$plain_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$plain_build" -j"$jobs" --target kastellon_soak assets >/dev/null
log="$plain_build/soak-valgrind.log"
if ! KASTELLON_SOAK_PLAY_FRAMES=$valgrind_frames valgrind --error-exitcode=99 \
    --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible \
    "$plain_build/tests/kastellon_soak" --gtest_filter=ReliabilitySoakTest.GeneratedPictures \
    >"$log" 2>&1; then
    grep -E '==[0-9]+== (Invalid|Conditional|Mismatched|.*definitely|.*indirectly|.*possibly|ERROR SUMMARY)|Failure' "$log" | head -40
    echo "FAILED: errors or leaks under Valgrind (log: $log)"
    failed=1
fi
grep -E 'play frames in|ERROR SUMMARY|definitely lost|indirectly lost|possibly lost' "$log" | tail -5
# The heap from the first checkpoint after start-up to the last.
grep 'heap in use at play frame' "$log" | awk -v tolerance=$tolerance '
    { frame = $7; sub(":", "", frame); bytes = $8; print "  play frame " frame ": " bytes " bytes" }
    NR == 2 { first = bytes; firstFrame = frame }
    { last = bytes; lastFrame = frame }
    END {
        if (NR < 3) { print "FAILED: too few heap checkpoints"; exit 1 }
        growth = last - first
        printf "heap growth from play frame %s to %s: %d bytes (allowed %d)\n", firstFrame, lastFrame, growth, tolerance
        if (growth > tolerance) { print "FAILED: the heap grows while playing"; exit 1 }
    }' || failed=1

[ "$failed" -eq 0 ] && echo "soak: no error, no leak, flat heap"
exit $failed
