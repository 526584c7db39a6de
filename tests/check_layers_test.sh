#!/bin/sh
# check_layers.sh against small trees: the Windows-named headers and the
# game's own pass; every way of reaching below them is caught.
# Usage: check_layers_test.sh SOURCE_DIR
SOURCE=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

# A tree with the game's folders and the stand-in's headers (names only).
make_tree() {
    rm -rf "$WORK/tree"
    mkdir -p "$WORK/tree"
    for dir in state shell platform game render sound; do
        mkdir -p "$WORK/tree/$dir"
    done
    (cd "$SOURCE" && find standin -name '*.h') | while read -r header; do
        mkdir -p "$WORK/tree/$(dirname "$header")"
        : >"$WORK/tree/$header"
    done
    printf '%s\n' '#include <windows.h>' '#include <ddraw.h>' '#include <dinput.h>' \
        '#include <bitmap_util.h>' '#include "game/game.h"' '#include "state/game_state.h"' \
        '#include <cstdio>' >"$WORK/tree/game/clean.cpp"
    printf '%s\n' '#include "state/game_state.h"' '#include "game/game.h"' \
        '#include "render/render.h"' >"$WORK/tree/shell/clean.cpp"
    printf '%s\n' '#include <windows.h>' '#include "state/game_state.h"' \
        >"$WORK/tree/state/clean.cpp"
}

make_tree
if ! out=$(sh "$SOURCE/tests/check_layers.sh" "$WORK/tree"); then
    echo "FAIL: a clean tree is refused: $out"
    failed=1
fi

while IFS='|' read -r folder line; do
    make_tree
    printf '%s\n' "$line" >"$WORK/tree/$folder/bad.cpp"
    if sh "$SOURCE/tests/check_layers.sh" "$WORK/tree" >/dev/null; then
        echo "FAIL: not caught in $folder/: $line"
        failed=1
    fi
done <<'CASES'
game|#include <SDL.h>
render|#include "SDL_video.h"
shell|#ifdef _WIN32
sound|#if defined(__linux__)
game|#include <standin/headless_device.h>
platform|#include <standin/sdl_device.h>
shell|#include <standin/device.h>
render|#include "standin/src/pixels.h"
render|#include "pixels.h"
sound|#include "../standin/src/ref_counted.h"
game|#  include "standin/devices/sdl/sdl_device.cpp"
platform|#include <surface_access.h>
game|#include "render/render.h"
game|#include "../render/render.h"
state|#include "shell/shell.h"
state|#include "sound/sound.h"
state|#include "../platform/platform.h"
standin/input|#include <SDL.h>
standin/demo|#include "standin/devices/sdl/sdl_video.h"
standin/settings|#include "standin/devices/sdl/sdl_host.h"
standin/settings|#include <standin/sdl_device.h>
standin/demo|#include <standin/headless_device.h>
standin/pacing|#include <SDL_timer.h>
standin/src|#include "standin/demo/demo_file.h"
standin/input|#include "standin/settings/settings.h"
platform|#include "shell/shell.h"
game|#include "shell/shell.h"
render|#include "../shell/shell.h"
sound|#include <shell/shell.h>
state|#ifdef _WIN32
CASES
[ "$failed" = 0 ] && echo "PASS: check_layers.sh passes a clean tree and catches every case"
exit $failed
