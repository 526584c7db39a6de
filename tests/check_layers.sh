#!/bin/sh
# Fails when a game folder reaches below the Windows interfaces: an SDL
# header, a test for the platform, or a header of the stand-in layer other
# than the Windows-named ones (standin/include/*.h), such as a device's
# (standin/headless_device.h, standin/sdl_device.h) or a private one from
# standin/src or standin/devices; game/ including render/; state/ including
# any other game folder; or a folder below shell/ including shell/.
cd "$1" || exit 2
game="state shell platform game render sound"
status=0

# shellcheck disable=SC2086 # the folder list is words on purpose
found=$(grep -rnE '#\s*include\s*[<"]SDL|#\s*if(def|ndef)?\s.*(_WIN32|__linux__|__unix__|WIN32|__APPLE__)' \
    $game)
if [ -n "$found" ]; then
    echo "platform-specific code in the game's folders:"
    echo "$found"
    status=1
fi

# Every header of the stand-in's own: its subfolder's public ones and the
# private ones, by name, however the include spells the path.
private=$(cd standin && find . -name '*.h' | grep -v '^\./include/[^/]*\.h$' |
    sed 's|.*/||; s/\./\\./g' | sort -u | paste -sd'|' -)
pattern="#\s*include\s*[<\"]([^>\"]*/)?(standin|devices|src)/|#\s*include\s*[<\"]([^>\"]*/)?($private)[>\"]"
# shellcheck disable=SC2086
found=$(grep -rnE "$pattern" $game)
if [ -n "$found" ]; then
    echo "the game's folders include stand-in or device headers:"
    echo "$found"
    status=1
fi

# The layers run one way: game/ lays out and decides, render/ draws what game/
# left in the state; game/ never reaches into render/.
found=$(grep -rnE '#\s*include\s*[<"]([^>"]*/)?render/' game)
if [ -n "$found" ]; then
    echo "game/ includes render/ (render/ uses game/, never the other way):"
    echo "$found"
    status=1
fi

# The process-wide state is the ground every game folder stands on: it
# includes none of them, and only shell/ (WinMain, the loop, the screens)
# sits above the others.
found=$(grep -rnE '#\s*include\s*[<"]([^>"]*/)?(shell|platform|game|render|sound)/' state)
if [ -n "$found" ]; then
    echo "state/ includes a game folder (every folder reads state/, never the other way):"
    echo "$found"
    status=1
fi
# shellcheck disable=SC2086
found=$(grep -rnE '#\s*include\s*[<"]([^>"]*/)?shell/' state platform game render sound)
if [ -n "$found" ]; then
    echo "a folder below shell/ includes shell/ (the state is in state/):"
    echo "$found"
    status=1
fi

# The stand-in's folders are libraries in layers too: its Windows interfaces
# (src/) use none of the others; the input part, the pacing, the demos, the
# words and the settings know no SDL and no device (neither devices/ nor a
# device's public header such as standin/sdl_device.h); only the SDL device and main() reach
# into devices/sdl/. (Missing folders, as in small test trees, are skipped.)
inside() { for dir in "$@"; do [ -d "standin/$dir" ] && printf 'standin/%s ' "$dir"; done; }
below=$(inside input pacing demo settings words)
if [ -n "$below" ]; then
    # shellcheck disable=SC2086
    found=$(grep -rnE '#\s*include\s*[<"]SDL|#\s*include\s*[<"]([^>"]*/)?(devices/|(sdl|headless)_device\.h)' $below)
    if [ -n "$found" ]; then
        echo "the stand-in's input, pacing, demo, settings or words part reaches SDL or a device:"
        echo "$found"
        status=1
    fi
fi
if [ -d standin/src ]; then
    found=$(grep -rnE '#\s*include\s*[<"]([^>"]*/)?(input|pacing|demo|settings|devices)/' standin/src)
    if [ -n "$found" ]; then
        echo "the stand-in's Windows interfaces (src/) include a part built on them:"
        echo "$found"
        status=1
    fi
fi
lower=$(inside input pacing)
if [ -n "$lower" ]; then
    # shellcheck disable=SC2086
    found=$(grep -rnE '#\s*include\s*[<"]([^>"]*/)?(demo|settings)/' $lower)
    if [ -n "$found" ]; then
        echo "the input part or the pacing includes the demos or the settings (they build on it):"
        echo "$found"
        status=1
    fi
fi

[ "$status" -eq 0 ] && echo "game folders are platform-free and use only the Windows interfaces"
exit $status
