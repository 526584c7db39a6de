# What the Wine tests share, sourced by each after it has set RUN_DIR,
# HEADLESS_FRAMES, SCREEN_TOOL and ARTEFACTS (see title_start_quit.sh for
# how Wine is set up and why). wine_test_start skips (77) without Wine,
# Xvfb or xdotool, then makes a private X server, a fresh Wine prefix and the
# headless device's frames in a work folder that is removed on exit;
# wine_test_start_bare makes only the X server and the prefix.

skip() {
    echo "SKIP: $1"
    exit 77
}

# Keeps every screenshot taken so far, and the logs, for a look afterwards.
fail() {
    echo "FAIL: $1"
    rm -rf "$ARTEFACTS"
    mkdir -p "$ARTEFACTS"
    cp "$WORK"/*.ppm "$WORK"/*.log "$ARTEFACTS"/ 2>/dev/null
    echo "screenshots and logs kept in $ARTEFACTS"
    [ -f "$WORK/game.log" ] && tail -n 20 "$WORK/game.log"
    exit 1
}

wine_test_cleanup() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    # The prefix's wineserver ends before its folder goes (wine_prefix.sh).
    command -v wine_prefix_end >/dev/null && wine_prefix_end "$WORK"
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}

wine_test_start() {
    command -v xdotool >/dev/null || skip "xdotool is not installed"
    [ -n "$SCREEN_TOOL" ] || skip "the screenshot tool was not built (no X11 headers)"
    wine_test_start_bare

    # The headless device's frames, from the Linux build's data folder.
    (cd "$RUN_DIR" && "$HEADLESS_FRAMES" "$WORK/headless-title.ppm" "$WORK/headless-play.ppm" \
        "$WORK/headless-credits.ppm") >"$WORK/headless.log" 2>&1 ||
        fail "the headless run did not give its frames: $(cat "$WORK/headless.log")"
}

# The work folder, the X server and the Wine prefix alone.
wine_test_start_bare() {
    command -v wine >/dev/null || skip "Wine is not installed"
    command -v Xvfb >/dev/null || skip "Xvfb is not installed"

    WORK=$(mktemp -d)
    GAME_PID=
    XVFB_PID=
    trap wine_test_cleanup EXIT

    . "$WINE_TEST_ROOT/scripts/xserver.sh"
    xserver_start 1024x768 -r 2>"$WORK/xvfb.log" || fail "Xvfb did not start"
    XVFB_PID=$XSERVER_PID
    . "$WINE_TEST_ROOT/scripts/wine_prefix.sh"
    # KASTELLON_WINEDEBUG=err+all,+ddraw shows what Wine does.
    wine_prefix_make "$WORK" "${KASTELLON_WINEDEBUG:--all}" || fail "could not make the Wine prefix"
}

# Takes screenshots until at least $4 per cent of the screen's pixels (in
# RGB565) equal those of a headless frame, for up to $3 seconds.
wait_for_frame() {
    name=$1
    reference=$2
    deadline=$(($(date +%s) + $3))
    min_equal=$4
    compared="$WORK/$name-compare.log"
    while :; do
        "$SCREEN_TOOL" grab "$WORK/$name.ppm" || fail "no screenshot"
        if "$SCREEN_TOOL" same "$WORK/$name.ppm" "$reference" "$min_equal" >"$compared"; then
            cat "$compared"
            return 0
        fi
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before showing $name"
        [ "$(date +%s)" -ge "$deadline" ] && fail "$name not shown: $(cat "$compared")"
        sleep 1
    done
}
