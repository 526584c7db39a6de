#!/bin/sh
# Installs what is missing (the developer's set), builds Kastellon with its
# tests, benchmarks, Windows build and Debian package and runs every test.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --dev
# SDL2 for Windows, cross-built once into ~/.cache/kastellon (minutes the
# first time, nothing after), for the recommended Kastellon.exe.
sh scripts/sdl2-mingw.sh >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# ---- The headless tests again with AddressSanitizer and UndefinedBehaviorSanitizer ----
# Every memory error, undefined behaviour or leak fails; a few minutes on two
# cores. The tests of the real executable (in an X server or not), the Windows
# build, the package and the tools are left to the regular build above.
# scripts/soak.sh and scripts/fuzz.sh run the long versions of the soak and
# the fuzzers.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASTELLON_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)" --target kastellon_tests assets
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" \
    -E '^(screenshot_tool|assets_test.*|layering_check.*|e2e_.*|wine_.*|package_.*|command_line|demo_files|shipped_demo)$'

# ---- The browser build, played in headless chromium ----
# scripts/web.sh compiles SDL2 for the browser once into ~/.cache/kastellon,
# then the game; tests/web/browser_test.sh plays it (skipped, 77, without
# chromium or Node).
sh scripts/web.sh >/dev/null
sh tests/web/browser_test.sh build-web/page build || [ $? -eq 77 ]

# ---- A release from the folders built above ----
# scripts/release.sh with --build and --web builds nothing: it packs the .deb,
# the Windows installer and zip and the page (skipped, 77, without them).
sh tests/release/release_test.sh build build-web/page || [ $? -eq 77 ]
