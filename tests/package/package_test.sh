#!/bin/sh
# Builds the Debian package from the build tree, checks what it holds and
# what it depends on, unpacks it into a temporary root (dpkg -x) and starts
# the game from there in a private X server: it must find its pictures in the
# package's data folder and show the title.
# Usage: package_test.sh BUILD_DIR VERSION PROBE
# Skipped (77) without cpack, dpkg-deb, dpkg-shlibdeps, Xvfb or xdotool.
BUILD=$1
VERSION=$2
PROBE=$3
. "$(dirname "$0")/../e2e/lib.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
WORK=$(mktemp -d)
trap 'stop_x; rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/game.log" ] && cat "$WORK/game.log"
    exit 1
}

# ---- Build it ----
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$WORK/cpack.log")"
deb=$WORK/out/kastellon_${VERSION}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$WORK/out")"
mkdir -p "$BUILD/package"
cp "$deb" "$BUILD/package/"

# ---- lintian: no error and no warning ----
# (skipped without lintian; notes at the info level are shown, not failed)
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 ||
        fail "lintian: $(cat "$WORK/lintian.log")"
fi

# ---- Its control fields ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kastellon ] || fail "package name $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "version $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "architecture $(field Architecture)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
# Found from the executable: SDL2 and the C and C++ runtimes, with versions.
depends=$(field Depends)
for library in libsdl2-2.0-0 libc6 libstdc++6; do
    printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -qF "$library (>= " ||
        fail "Depends lacks $library: $depends"
done

# ---- Its files ----
root=$WORK/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
data=$root/usr/share/games/kastellon
for file in usr/games/kastellon usr/share/applications/kastellon.desktop \
    usr/share/icons/hicolor/scalable/apps/kastellon.svg \
    usr/share/metainfo/org.kastellon.Kastellon.metainfo.xml \
    usr/share/man/man6/kastellon.6.gz usr/share/doc/kastellon/copyright \
    usr/share/doc/kastellon/changelog.gz; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
[ -x "$root/usr/games/kastellon" ] || fail "/usr/games/kastellon is not executable"
# Every picture and sound of the build, byte for byte, and nothing outside /usr.
(cd "$BUILD/run" && find Bilder -name '*.bmp' && ls sound*.wav) | sort >"$WORK/built"
[ "$(grep -c . "$WORK/built")" -gt 20 ] || fail "the build's run folder holds no data"
(cd "$data" && find Bilder -name '*.bmp' && ls sound*.wav) | sort >"$WORK/packaged"
cmp -s "$WORK/built" "$WORK/packaged" ||
    fail "data differs from the build's: $(diff "$WORK/built" "$WORK/packaged" | head)"
while read -r file; do
    cmp -s "$BUILD/run/$file" "$data/$file" || fail "$file differs from the build's"
done <"$WORK/built"
[ "$(ls "$root")" = usr ] || fail "files outside /usr: $(ls "$root")"
zcat "$root/usr/share/man/man6/kastellon.6.gz" | grep -q '^\.TH KASTELLON 6' ||
    fail "the manual page is not a section 6 page"
zcat "$root/usr/share/doc/kastellon/changelog.gz" | head -n 1 | grep -q "^kastellon ($VERSION) " ||
    fail "the changelog does not begin with version $VERSION"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/kastellon.desktop" ||
        fail "desktop-file-validate rejects the desktop entry"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.kastellon.Kastellon.metainfo.xml" ||
        fail "appstreamcli rejects the metainfo file"
fi

# ---- It runs from there ----
"$root/usr/games/kastellon" --version | grep -qx "Kastellon $VERSION" ||
    fail "--version of the packaged executable"
# From a working folder without data, so the pictures must come from the
# package's folder next to the executable.
start_x
mkdir -p "$WORK/elsewhere"
(cd "$WORK/elsewhere" && XDG_CONFIG_HOME="$WORK/config" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$WORK/audio.raw" exec "$root/usr/games/kastellon") >"$WORK/game.log" 2>&1 &
GAME_PID=$!
timeout 20 xdotool search --sync --name '^Kastellon$' >/dev/null || fail "no Kastellon window"
sleep 3
if [ -n "$PROBE" ]; then
    "$PROBE" grab "$WORK/title.ppm" || fail "cannot grab the screen"
    d=$("$PROBE" compare "$WORK/title.ppm" "$data/Bilder/Haupt/Hauptbild.bmp" 0 0)
    awk "BEGIN { exit !($d < 10) }" || fail "the title is not shown (difference $d)"
fi
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early"
echo "PASS: $(basename "$deb") builds, holds the game and shows the title"
