#!/bin/sh
# Cross-builds SDL2 for 64-bit Windows from Debian's SDL2 source
# (scripts/sdl2-source.sh) with the project's MinGW-w64 toolchain file, as a
# static library, once per SDL version, toolchain and compiler, and prints
# the folder it is installed in (lib/libSDL2.a, include/SDL2/, the CMake
# package in lib/cmake/SDL2).
# Usage: sh scripts/sdl2-mingw.sh
# The result is kept in $KASTELLON_CACHE/sdl2-mingw-x86_64/KEY
# (KASTELLON_CACHE defaults to ~/.cache/kastellon), where later runs find
# it; $KASTELLON_CACHE/sdl2-mingw-x86_64/current names the last one made or
# found, for the main build (which passes it to the Windows build).
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${KASTELLON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kastellon}
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

command -v x86_64-w64-mingw32-gcc >/dev/null || {
    echo "sdl2-mingw.sh: x86_64-w64-mingw32-gcc is missing (apt-get install gcc-mingw-w64-x86-64)" >&2
    exit 1
}
sdl_source=$(sh scripts/sdl2-source.sh)
key=$( (cat "$0" "$toolchain" cmake/mingw-w64-common.cmake "$sdl_source/VERSION.txt" 2>/dev/null
    x86_64-w64-mingw32-gcc --version 2>/dev/null | head -n 1) | sha256sum | cut -c1-16)
prefix="$cache/sdl2-mingw-x86_64/$key"
current() {
    ln -sfn "$key" "$cache/sdl2-mingw-x86_64/current.tmp"
    mv -T "$cache/sdl2-mingw-x86_64/current.tmp" "$cache/sdl2-mingw-x86_64/current"
    echo "$prefix"
}
if [ -f "$prefix/lib/libSDL2.a" ]; then
    current
    exit 0
fi

echo "sdl2-mingw.sh: cross-building SDL2 for Windows into $prefix (once)" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Static only, with no test programs; the subsystems stay as SDL chooses them
# for Windows (Direct3D and the software renderer, WASAPI and DirectSound,
# XInput, raw input, HID and DirectInput game controllers). The folders of
# the build are mapped to fixed names in what the library keeps of its
# source files' names, so that the game built with it is the same on every
# machine.
cmake -S "$sdl_source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$sdl_source=sdl2 -ffile-prefix-map=$work=sdl2-build" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_INSTALL_DOCS=ON \
    -DSDL_RPATH=OFF >"$work/configure.log" 2>&1 || {
    tail -n 30 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 || {
    tail -n 30 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >/dev/null
mkdir -p "$(dirname "$prefix")"
rm -rf "$prefix.tmp"
mv "$work/prefix" "$prefix.tmp"
rm -rf "$prefix"
mv "$prefix.tmp" "$prefix"
current
