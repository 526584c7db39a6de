#!/bin/sh
# Installs what Kastellon needs on Debian 12, and only what is missing.
#   sh scripts/install-deps.sh         what building and playing the game needs
#   sh scripts/install-deps.sh --dev   that and what the tests, the benchmarks,
#                                      the fuzzers, the package and the Windows
#                                      build need
# Run as root (or through sudo). When another program holds apt's lock, it
# waits for it (up to 10 minutes) instead of failing.
set -e
dev=
case "$1" in
"") ;;
--dev) dev=1 ;;
-h | --help)
    sed -n '2,8s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
*)
    echo "usage: sh scripts/install-deps.sh [--dev]" >&2
    exit 2
    ;;
esac

# ---- Building and playing: a C++ compiler, CMake, SDL2, Cairo and the fonts
# the picture generator letters with; xfonts-base because SDL draws its
# message boxes with the X server's core fonts, and a server with only its
# built-in font cannot show them ----
packages="g++ make cmake pkg-config libsdl2-dev libpng-dev libcairo2-dev fonts-dejavu-core xfonts-base"

if [ -n "$dev" ]; then
    # ---- Tests and benchmarks ----
    packages="$packages googletest libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth xdotool python3 libx11-dev"
    # ---- Sanitizers, fuzzing (clang's libFuzzer) and the soak under Valgrind ----
    packages="$packages clang libclang-rt-14-dev valgrind"
    # ---- The Debian package and its checks ----
    packages="$packages dpkg-dev appstream desktop-file-utils lintian"
    # ---- The Windows build and its test under Wine ----
    # MinGW-w64 (64-bit, win32 threads) cross-builds Kastellon.exe against the
    # real DirectX libraries; wine64 runs it in the tests, drawing through
    # OpenGL on Mesa's software renderer. 64-bit because a 32-bit Wine needs
    # i386 packages and a kernel that runs 32-bit programs.
    packages="$packages g++-mingw-w64-x86-64-win32 wine wine64 libgl1-mesa-dri"
    # ---- A release (scripts/release.sh) ----
    # NSIS makes the Windows installer (the zips are made by CMake itself).
    packages="$packages nsis"
    # ---- The browser build and its test ----
    # Emscripten compiles the game and SDL2 (from Debian's source, unpacked
    # with dpkg-dev's tools) to WebAssembly; the test drives Debian's chromium
    # with puppeteer-core from npm. Node.js and npm count as present when their
    # commands are: a machine may have them from elsewhere (NodeSource's
    # nodejs bundles npm and conflicts with Debian's npm package).
    packages="$packages emscripten chromium"
    command -v node >/dev/null || packages="$packages nodejs"
    command -v npm >/dev/null || packages="$packages npm"
fi

missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
    lock="-o DPkg::Lock::Timeout=600"
    # shellcheck disable=SC2086 # the options and the package list are words on purpose
    $SUDO apt-get $lock update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get $lock install -y -qq --no-install-recommends $missing
fi
