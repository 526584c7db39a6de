#!/bin/sh
# Installs what the game needs (when missing), builds the game and its
# pictures and sounds (no tests, no benchmarks, no Windows build) and starts
# it. Options are passed to the game (e.g. --window).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKASTELLON_BUILD_BENCHMARKS=OFF -DKASTELLON_FUZZ=OFF -DKASTELLON_WINDOWS_BUILD=OFF >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build build-play -j"$jobs" --target Kastellon assets
exec build-play/run/Kastellon "$@"
