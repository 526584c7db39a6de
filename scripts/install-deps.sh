#!/bin/sh
# Installs what building, playing and testing Kastellon needs on Debian 12.
# Run as root (or through sudo). Installs only what is missing.
set -e
# xfonts-base: SDL draws its message boxes with the X server's core fonts;
# a server with only its built-in font cannot show them.
packages="build-essential cmake pkg-config libsdl2-dev libcairo2-dev fonts-dejavu-core xfonts-base
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool python3
  clang libclang-rt-14-dev valgrind"
# ---- The Windows build and its test under Wine ----
# MinGW-w64 (64-bit, win32 threads) cross-builds Kastellon.exe against the real
# DirectX libraries; wine64 runs it in the tests, drawing through OpenGL on
# Mesa's software renderer. 64-bit because a 32-bit Wine needs i386 packages
# and a kernel that runs 32-bit programs, which this machine's kernel does not.
packages="$packages g++-mingw-w64-x86-64-win32 wine wine64 libgl1-mesa-dri"
missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
