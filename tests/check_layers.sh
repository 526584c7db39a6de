#!/bin/sh
# Fails when a game folder includes an SDL header or tests for the platform.
cd "$1" || exit 2
found=$(grep -rnE '#\s*include\s*[<"]SDL|#\s*if(def|ndef)?\s.*(_WIN32|__linux__|__unix__|WIN32|__APPLE__)' \
    shell platform game render sound)
if [ -n "$found" ]; then
    echo "platform-specific code in the game's folders:"
    echo "$found"
    exit 1
fi
echo "game folders are platform-free"
