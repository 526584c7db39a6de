#!/bin/sh
# The demo that ships with the game, played back as fast as it goes on the
# headless device and through the SDL device (SDL's dummy video driver, no
# window), ends both times with every recorded pass played and the state
# stored in tests/data/whole-game-demo.txt. A change of what the game does
# with the same input shows here as another final state. A demo cut short
# plays up to the cut.
# Usage: shipped_demo.sh HEADLESS_DEMO_TOOL KASTELLON RUN_DIR DEMO EXPECTED
TOOL=$1
KASTELLON=$2
RUN_DIR=$3
DEMO=$4
EXPECTED=$(cat "$5")
cd "$RUN_DIR" || exit 1
failed=0
check() {
    ending=${2#*: }
    ending=${ending%% in *}
    state=${2##*; final state }
    if [ "$ending; final state $state" != "$EXPECTED" ]; then
        echo "FAIL: $1 ended with: $2"
        echo "      expected: $EXPECTED"
        failed=1
    fi
}
check headless "$("$TOOL" "$DEMO")"
check "the SDL device" "$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$KASTELLON" --timedemo "$DEMO")"
# A recording cut short (killed, its .part file left) plays up to where it
# stopped, and the game then closes normally.
cut=$(mktemp)
head -n 600 "$DEMO" >"$cut"
line=$("$TOOL" "$cut")
code=$?
rm -f "$cut"
case "$code $line" in
"0 timedemo: 594 of 594 passes"*) ;;
*) echo "FAIL: a demo cut after 594 passes ended with status $code: $line"; failed=1 ;;
esac
[ "$failed" = 0 ] &&
    echo "PASS: the shipped demo ends as stored on both devices ($EXPECTED); cut short, it plays to the cut"
exit $failed
