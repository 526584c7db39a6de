#!/bin/sh
# Unpacks the source of Debian's SDL2 (the version this system's libsdl2-dev
# is built from) and prints the folder that holds it.
# Usage: sh scripts/sdl2-source.sh [DEST]
# DEST defaults to $KASTELLON_CACHE/sdl2-source (KASTELLON_CACHE defaults to
# ~/.cache/kastellon). A DEST that already holds the source is reused.
#
# apt needs a deb-src entry for `apt-get source`; it is given one in a list of
# our own for this call only, so the machine's sources are left as they are.
set -e
cache=${KASTELLON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kastellon}
dest=${1:-$cache/sdl2-source}
if [ -f "$dest/include/SDL.h" ] && [ -f "$dest/src/SDL.c" ]; then
    echo "$dest"
    exit 0
fi
for tool in apt-get dpkg-source; do
    command -v "$tool" >/dev/null || {
        echo "sdl2-source.sh: $tool is missing (apt-get install dpkg-dev)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/archives/partial" "$work/unpack"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/sources.list"
apt_private="-o Dir::Etc::SourceList=$work/sources.list -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists=$work/lists -o Dir::Cache::Archives=$work/archives
  -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086 # the options are words on purpose
apt-get -qq $apt_private update >&2
# shellcheck disable=SC2086
(cd "$work/unpack" && apt-get -qq $apt_private source libsdl2 >&2)
src=$(find "$work/unpack" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
if [ -z "$src" ] || [ ! -f "$src/include/SDL.h" ]; then
    echo "sdl2-source.sh: apt-get source libsdl2 gave no SDL2 source tree" >&2
    exit 1
fi
mkdir -p "$(dirname "$dest")"
rm -rf "$dest.tmp"
mv "$src" "$dest.tmp"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
echo "$dest"
