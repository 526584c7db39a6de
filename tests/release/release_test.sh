#!/bin/sh
# scripts/release.sh from the folders the test command has built already (the
# native build with its Windows build, the browser page): every file of the
# release is there under the version's name, the sums verify, the .deb is the
# package of that version, and each zip unpacks to its folder: the browser
# page's files and the Windows build's, byte for byte. Run a second time,
# later and into another folder (whose path holds a space), it makes the
# same bytes: the package and the zips are made anew on each run.
# Usage: release_test.sh BUILD_DIR PAGE_DIR
# Skipped (77) without dpkg-deb, the installer or the page.
BUILD=$1
PAGE=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
skip() {
    echo "SKIP: $1"
    exit 77
}
fail() {
    echo "FAIL: $1"
    exit 1
}
command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
command -v cpack >/dev/null || skip "cpack is not installed"
[ -f "$PAGE/index.html" ] || skip "no browser page in $PAGE"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
arch=$(sed -n 's/^KASTELLON_WINDOWS_ARCH:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$version" ] || fail "no version in $BUILD/CMakeCache.txt"
[ -f "$BUILD/windows-package/kastellon-$version-windows-$arch-setup.exe" ] ||
    skip "no Windows installer in $BUILD (MinGW-w64 and NSIS are needed)"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/dist"
sh "$root/scripts/release.sh" --build "$BUILD" --web "$PAGE" --out "$WORK/dist" \
    >"$WORK/release.log" 2>&1 || fail "release.sh failed: $(cat "$WORK/release.log")"
dist=$WORK/dist

for file in "kastellon_${version}_amd64.deb" "kastellon-$version-windows-$arch-setup.exe" \
    "kastellon-$version-windows-$arch.zip" "kastellon-$version-web.zip" SHA256SUMS; do
    [ -s "$dist/$file" ] || fail "the release lacks $file: $(ls "$dist")"
done
[ "$(grep -c . "$dist/SHA256SUMS")" = 4 ] || fail "SHA256SUMS: $(cat "$dist/SHA256SUMS")"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "the sums do not verify"
[ "$(dpkg-deb -f "$dist/kastellon_${version}_amd64.deb" Version)" = "$version" ] ||
    fail "the .deb is not version $version"

# The zips unpack to one folder each, holding exactly the files they carry.
same_tree() {
    (cd "$1" && find . -type f | sort) >"$WORK/a"
    (cd "$2" && find . -type f | sort) >"$WORK/b"
    cmp -s "$WORK/a" "$WORK/b" || fail "$3: $(diff "$WORK/a" "$WORK/b" | head)"
    while read -r file; do
        cmp -s "$1/$file" "$2/$file" || fail "$3: $file differs"
    done <"$WORK/a"
}
mkdir "$WORK/web" "$WORK/windows"
(cd "$WORK/web" && cmake -E tar xf "$dist/kastellon-$version-web.zip") || fail "the web zip does not unpack"
same_tree "$PAGE" "$WORK/web/kastellon-$version-web" "the web zip"
(cd "$WORK/windows" && cmake -E tar xf "$dist/kastellon-$version-windows-$arch.zip") ||
    fail "the Windows zip does not unpack"
mkdir "$WORK/windows-expected"
cp -R "$BUILD/windows-dist/." "$WORK/windows-expected/"
cp "$root/LICENSE" "$WORK/windows-expected/"
same_tree "$WORK/windows-expected" "$WORK/windows/Kastellon-$version" "the Windows zip"

# A second run, at another second and into another folder holding an older
# release and a file of someone else's: the same bytes, the older release's
# files replaced, the other file left.
sleep 1
again="$WORK/second run"
mkdir "$again"
echo "not ours" >"$again/notes.txt"
echo "old" >"$again/kastellon_0.0.1_amd64.deb"
sh "$root/scripts/release.sh" --build "$BUILD" --web "$PAGE" --out "$again" >"$WORK/release.log" 2>&1 ||
    fail "release.sh failed a second time: $(cat "$WORK/release.log")"
[ -f "$again/notes.txt" ] || fail "release.sh removed a file that was not its own"
[ -f "$again/kastellon_0.0.1_amd64.deb" ] && fail "release.sh left an older release's package"
cmp -s "$dist/SHA256SUMS" "$again/SHA256SUMS" ||
    fail "a second run made other bytes: $(diff "$dist/SHA256SUMS" "$again/SHA256SUMS")"
(cd "$again" && sha256sum --quiet -c SHA256SUMS) || fail "the sums do not verify after a second run"
echo "PASS: release $version: .deb, installer, Windows zip, web zip and SHA256SUMS, the same bytes twice"
