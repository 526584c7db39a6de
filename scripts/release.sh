#!/bin/sh
# Makes every file of a release into dist/, each named with the game's version
# (the CMake project version in CMakeLists.txt):
#   kastellon_VERSION_amd64.deb                  the Debian package
#   kastellon-VERSION-windows-x86_64-setup.exe   the Windows installer
#   kastellon-VERSION-windows-x86_64.zip         the Windows build to unpack and run
#   kastellon-VERSION-web.zip                    the browser page, for any static web server
#   SHA256SUMS                                   their SHA-256 sums (sha256sum -c SHA256SUMS)
#
# Usage: sh scripts/release.sh [--build DIR] [--web PAGE_DIR] [--out DIR]
#   (no option)     configures and builds a release build in build-release/
#                   (no tests), and the browser page with scripts/web.sh
#   --build DIR     takes the .deb's contents and the Windows files from the
#                   build folder DIR, built already (with its Windows build),
#                   instead of building build-release/
#   --web PAGE_DIR  takes the browser page from PAGE_DIR (build-web/page)
#                   instead of running scripts/web.sh
#   --out DIR       writes into DIR instead of dist/ (files of an earlier
#                   release there are replaced, nothing else is touched)
# Needs what scripts/install-deps.sh --dev installs (dpkg-dev, MinGW-w64,
# NSIS, Emscripten). NEWS.md must have an entry for the version.
#
# The same commit gives the same bytes, in any folder and on any machine with
# the same Debian packages: every date in the files is SOURCE_DATE_EPOCH
# (the commit's time unless it is set already), archives list their members
# sorted with fixed owners and modes, and the binaries hold no build folder.
set -e
cd "$(dirname "$0")/.."

build=
page=
out=dist
usage() {
    echo "usage: sh scripts/release.sh [--build DIR] [--web PAGE_DIR] [--out DIR]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
    --build | --web | --out)
        [ $# -ge 2 ] && [ -n "$2" ] || usage
        case "$1" in
        --build) build=$2 ;;
        --web) page=$2 ;;
        --out) out=$2 ;;
        esac
        shift
        ;;
    -h | --help)
        sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *) usage ;;
    esac
    shift
done
die() {
    echo "release.sh: $*" >&2
    exit 1
}
absolute() { (cd "$1" && pwd); }

if [ -z "$SOURCE_DATE_EPOCH" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        die "not a git clone: set SOURCE_DATE_EPOCH to the release's time (seconds since 1970)"
fi
case "$SOURCE_DATE_EPOCH" in
'' | *[!0-9]*) die "SOURCE_DATE_EPOCH is not a number of seconds: '$SOURCE_DATE_EPOCH'" ;;
esac
export SOURCE_DATE_EPOCH

# ---- The native build, with the Windows build ----
if [ -z "$build" ]; then
    build="build-release"
    # SDL2 for Windows, cross-built once into the cache, where the
    # configuration below finds it for Kastellon.exe.
    sh scripts/sdl2-mingw.sh >/dev/null || die "SDL2 for Windows could not be built"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DKASTELLON_BUILD_BENCHMARKS=OFF -DKASTELLON_WINDOWS_BUILD=ON >&2
    cmake --build "$build" -j"$(nproc)" >&2
fi
[ -f "$build/CMakeCache.txt" ] || die "$build is not a build folder"
build=$(absolute "$build")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || die "no project version in $build/CMakeCache.txt"
news=$(sed -n 's/^## \([^ ]*\) .*/\1/p' NEWS.md | head -n 1)
[ "$news" = "$version" ] ||
    die "NEWS.md's newest entry is for '$news', not $version: say what $version brings first"
arch=$(sed -n 's/^KASTELLON_WINDOWS_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt")
setup=$build/windows-package/kastellon-$version-windows-$arch-setup.exe
winzip=$build/windows-package/kastellon-$version-windows-$arch.zip
[ -f "$setup" ] || die "no $setup (the Windows build needs MinGW-w64 and NSIS's makensis)"
[ -f "$winzip" ] || die "no $winzip"
[ -f "$build/windows-dist/Kastellon.exe" ] && [ -f "$build/windows-dist/KastellonClassic.exe" ] ||
    die "$build/windows-dist lacks Kastellon.exe or KastellonClassic.exe (sh scripts/sdl2-mingw.sh, then build again)"

# ---- The browser page ----
if [ -z "$page" ]; then
    page=$(KASTELLON_NATIVE_BUILD="$build" sh scripts/web.sh)
fi
[ -f "$page/index.html" ] || die "$page holds no page (index.html)"
page=$(absolute "$page")

# ---- Into the output folder ----
# Only the files of a release are replaced there; anything else stays.
mkdir -p "$out"
out=$(absolute "$out")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -f "$out"/kastellon_*_amd64.deb "$out"/kastellon-*-setup.exe "$out"/kastellon-*.zip \
    "$out/SHA256SUMS"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$stage/cpack" >"$stage/cpack.log" 2>&1 ||
    die "cpack failed: $(cat "$stage/cpack.log")"
deb=$stage/cpack/kastellon_${version}_amd64.deb
[ -f "$deb" ] || die "cpack made no $(basename "$deb")"
cp "$deb" "$setup" "$out/"
# The zips are made here with the release's date (a build folder made earlier
# holds a Windows zip of its own time).
windows=Kastellon-$version
mkdir "$stage/$windows"
cp -R "$build/windows-dist/." "$stage/$windows/"
cp LICENSE "$stage/$windows/"
python3 scripts/zip_folder.py "$out/$(basename "$winzip")" "$stage/$windows"
web=kastellon-$version-web
mkdir "$stage/$web"
cp -R "$page/." "$stage/$web/"
python3 scripts/zip_folder.py "$out/$web.zip" "$stage/$web"
(cd "$out" && sha256sum -- "kastellon_${version}_amd64.deb" "$(basename "$setup")" \
    "$(basename "$winzip")" "$web.zip" >SHA256SUMS)
echo "release.sh: Kastellon $version in $out:" >&2
ls -l "$out" >&2
echo "$out"
