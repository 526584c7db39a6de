#!/bin/sh
# The Windows installer under Wine: a silent install (/S) puts Kastellon.exe,
# its licence and every picture and sound of the Windows build into Program
# Files, a Start menu entry beside them and an uninstaller registered with
# Windows; the installed game shows the same title picture as the headless
# device; a silent uninstall leaves no file, no entry and no registry key.
# The Wine prefix, the X server and the comparison are those of
# title_start_quit.sh, which explains them.
#
# Usage: installer.sh INSTALLER DIST_DIR RUN_DIR HEADLESS_FRAMES SCREEN_TOOL ARTEFACT_DIR
#   INSTALLER        kastellon-VERSION-windows-x86_64-setup.exe
#   DIST_DIR         the Windows build's folder, whose files the installer must hold
#   (the rest as for title_start_quit.sh)
INSTALLER=$1
RUN_DIST=$2
RUN_DIR=$3
HEADLESS_FRAMES=$4
SCREEN_TOOL=$5
ARTEFACTS=$6

skip() {
    echo "SKIP: $1"
    exit 77
}
command -v wine >/dev/null || skip "Wine is not installed"
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
[ -f "$INSTALLER" ] || skip "no installer (the Windows build and NSIS's makensis are needed)"
[ -n "$SCREEN_TOOL" ] || skip "the screenshot tool was not built (no X11 headers)"

WORK=$(mktemp -d)
GAME_PID=
XVFB_PID=
cleanup() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && WINEPREFIX="$WORK/prefix" wineserver -k 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $1"
    rm -rf "$ARTEFACTS"
    mkdir -p "$ARTEFACTS"
    cp "$WORK"/*.ppm "$WORK"/*.log "$ARTEFACTS"/ 2>/dev/null
    echo "screenshots and logs kept in $ARTEFACTS"
    exit 1
}

(cd "$RUN_DIR" && "$HEADLESS_FRAMES" "$WORK/headless-title.ppm" "$WORK/headless-play.ppm" \
    "$WORK/headless-credits.ppm") >"$WORK/headless.log" 2>&1 ||
    fail "the headless run did not give its frames: $(cat "$WORK/headless.log")"

. "$(dirname "$0")/../../scripts/xserver.sh"
xserver_start 1024x768 -r 2>"$WORK/xvfb.log" || fail "Xvfb did not start"
XVFB_PID=$XSERVER_PID
. "$(dirname "$0")/../../scripts/wine_prefix.sh"
wine_prefix_make "$WORK" "${KASTELLON_WINEDEBUG:--all}" || fail "could not make the Wine prefix"

drive=$WINEPREFIX/drive_c
target="$drive/Program Files/Kastellon"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Kastellon.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kastellon'
files_of() { (cd "$1" && find . -type f | sort); }

# ---- Install ----
# The installer's process ends before its work is done only if it hands
# over; wineserver -w waits for everything it started.
wine "$INSTALLER" /S >"$WORK/install.log" 2>&1 || fail "the installer failed: $(cat "$WORK/install.log")"
wineserver -w
files_of "$RUN_DIST" >"$WORK/expected"
printf '%s\n' ./LICENSE ./Uninstall.exe >>"$WORK/expected"
sort -o "$WORK/expected" "$WORK/expected"
[ -d "$target" ] || fail "nothing installed in $target"
files_of "$target" >"$WORK/installed"
cmp -s "$WORK/expected" "$WORK/installed" ||
    fail "installed files differ: $(diff "$WORK/expected" "$WORK/installed" | head)"
while read -r file; do
    case $file in ./LICENSE | ./Uninstall.exe) continue ;; esac
    cmp -s "$RUN_DIST/$file" "$target/$file" || fail "$file differs from the build's"
done <"$WORK/installed"
[ -f "$link" ] || fail "no Start menu entry ($link)"
grep -aq 'Kastellon.exe' "$link" || fail "the Start menu entry does not start Kastellon.exe"
wine reg query "$key" /v UninstallString >"$WORK/registry.log" 2>&1 ||
    fail "no uninstaller registered: $(cat "$WORK/registry.log")"
grep -q 'Uninstall.exe' "$WORK/registry.log" || fail "UninstallString: $(cat "$WORK/registry.log")"

# ---- The installed game shows its title ----
# Started as the Start menu entry starts it: in the installation folder.
(cd "$target" && exec wine Kastellon.exe) >"$WORK/game.log" 2>&1 &
GAME_PID=$!
deadline=$(($(date +%s) + 90))
while :; do
    "$SCREEN_TOOL" grab "$WORK/title.ppm" || fail "no screenshot"
    "$SCREEN_TOOL" same "$WORK/title.ppm" "$WORK/headless-title.ppm" 99.9 >"$WORK/compare.log" && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the installed game ended before its title: $(cat "$WORK/game.log")"
    [ "$(date +%s)" -ge "$deadline" ] && fail "the installed game shows no title: $(cat "$WORK/compare.log")"
    sleep 1
done
kill -KILL "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null
GAME_PID=
wineserver -k
wineserver -w

# ---- Uninstall ----
wine "$target/Uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$WORK/uninstall.log")"
wineserver -w
[ -e "$target" ] && fail "left after uninstalling: $(files_of "$target" | head)"
[ -e "$link" ] && fail "the Start menu entry is left after uninstalling"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller's registry key is left"
echo "PASS: installed, showed the title, uninstalled without a trace"
