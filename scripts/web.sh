#!/bin/sh
# Builds Kastellon for the browser into build-web/ and prints the folder that
# holds the page. With --serve it then serves that folder at
# http://127.0.0.1:8000/ (another port with --port N) until interrupted.
#
# Installs what is missing (Debian's emscripten, and for the native data
# build g++, pkg-config, the SDL2 and Cairo development files and the DejaVu
# fonts; as root or through sudo), unpacks Debian's SDL2 source
# (scripts/sdl2-source.sh) and compiles it for the browser once into a cache
# outside the clone ($KASTELLON_CACHE, by default ~/.cache/kastellon), draws
# the pictures, sounds and the page's icons with the native build (build/run,
# build/icon; KASTELLON_NATIVE_BUILD names another build folder) and links
# the game with them packed.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)

serve=no
port=8000
while [ $# -gt 0 ]; do
    case "$1" in
    --serve) serve=yes ;;
    --port)
        shift
        port=$1
        ;;
    -h | --help)
        sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown option $1 (use --serve, --port N)" >&2
        exit 2
        ;;
    esac
    shift
done
case "$port" in
'' | *[!0-9]*)
    echo "web.sh: --port takes a number" >&2
    exit 2
    ;;
esac

# ---- What the build needs ----
need=""
command -v emcc >/dev/null || need="$need emscripten"
command -v cmake >/dev/null || need="$need cmake"
command -v python3 >/dev/null || need="$need python3"
command -v gzip >/dev/null || need="$need gzip"
command -v dpkg-source >/dev/null || need="$need dpkg-dev"
# The pictures, sounds and icons are drawn by the native build, which needs
# a C++ compiler, pkg-config, SDL2 and Cairo (with FreeType) and the DejaVu
# fonts.
command -v g++ >/dev/null || need="$need g++"
command -v make >/dev/null || need="$need make"
if command -v pkg-config >/dev/null; then
    pkg-config --exists sdl2 || need="$need libsdl2-dev"
    pkg-config --exists cairo cairo-ft freetype2 || need="$need libcairo2-dev"
else
    need="$need pkg-config libsdl2-dev libcairo2-dev"
fi
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf ] || need="$need fonts-dejavu-core"
if [ -n "$need" ]; then
    echo "web.sh: installing$need" >&2
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=600 $need >&2
fi

# Debian's emcc runs its JavaScript tools with the system's Node, which finds
# Debian's node modules (acorn and others) only on this path.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cache=${KASTELLON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kastellon}
# Emscripten's system libraries: Debian ships them built, in a cache that may
# not be writable; anything it lacks is built into a cache of our own.
if [ -z "$EM_CACHE" ] && [ ! -w /usr/share/emscripten/cache ]; then
    mkdir -p "$cache/emscripten"
    if [ ! -e "$cache/emscripten/sysroot" ]; then
        cp -a /usr/share/emscripten/cache/. "$cache/emscripten/" 2>/dev/null || true
    fi
    export EM_CACHE="$cache/emscripten"
    export EM_FROZEN_CACHE=0
fi

# ---- SDL2 for the browser, built once per SDL version, file list and compiler ----
sdl_source=$(sh scripts/sdl2-source.sh)
key=$( (cat web/sdl2/CMakeLists.txt web/sdl2/SDL_config.h "$sdl_source/VERSION.txt" 2>/dev/null
    emcc --version 2>/dev/null | head -n 1) | sha256sum | cut -c1-16)
sdl_web="$cache/sdl2-web/$key"
if [ ! -f "$sdl_web/lib/libSDL2.a" ]; then
    echo "web.sh: compiling SDL2 for the browser into $sdl_web (once)" >&2
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    emcmake cmake -S web/sdl2 -B "$work" -DCMAKE_BUILD_TYPE=Release \
        -DSDL2_SOURCE_DIR="$sdl_source" -DCMAKE_INSTALL_PREFIX="$work/prefix" >&2
    cmake --build "$work" -j"$(nproc)" >&2
    cmake --install "$work" >&2
    mkdir -p "$cache/sdl2-web"
    rm -rf "$sdl_web"
    mv "$work/prefix" "$sdl_web"
fi

# ---- The pictures and sounds, drawn by the native build's generator ----
# (in build/, or the folder KASTELLON_NATIVE_BUILD names)
native=${KASTELLON_NATIVE_BUILD:-build}
case "$native" in /*) ;; *) native="$root/$native" ;; esac
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$native" --target assets icon -j"$(nproc)" >&2
# The generator also names the files it writes, which the page packs.
assetgen="$native/tools/assetgen/kastellon-assetgen"

# ---- The game ----
# The first configure goes through emcmake, which names Emscripten's
# toolchain; later ones only renew the folders and the generator the build
# takes.
if [ ! -f build-web/CMakeCache.txt ]; then
    emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release \
        -DSDL2_WEB_DIR="$sdl_web" -DKASTELLON_ASSET_DIR="$native/run" \
        -DKASTELLON_ASSETGEN="$assetgen" -DKASTELLON_ICON_DIR="$native/icon" >&2
else
    cmake -S web -B build-web -DSDL2_WEB_DIR="$sdl_web" -DKASTELLON_ASSET_DIR="$native/run" \
        -DKASTELLON_ASSETGEN="$assetgen" -DKASTELLON_ICON_DIR="$native/icon" >&2
fi
cmake --build build-web -j"$(nproc)" >&2

page="$root/build-web/page"
echo "$page"
if [ "$serve" = yes ]; then
    echo "web.sh: serving $page at http://127.0.0.1:$port/ (Ctrl+C stops)" >&2
    cd "$page"
    exec python3 -m http.server "$port" --bind 127.0.0.1
fi
