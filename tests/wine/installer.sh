#!/bin/sh
# The Windows installer under Wine: a silent install (/S) puts both
# executables, the licence, every picture and sound and the shipped demo of
# the Windows build into Program Files, a Start menu entry for each
# executable (Kastellon and Kastellon (classic DirectX)), .kdemo files opened
# by Kastellon.exe --playback, and an uninstaller registered with Windows;
# the installed game shows the same title picture as the headless device,
# and a .kdemo file opened through the shell plays in it; a silent uninstall
# leaves no file, no entry and no registry key.
# The Wine prefix, the X server and the comparison are those of lib.sh,
# shared with title_start_quit.sh, which explains them.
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

WINE_TEST_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$WINE_TEST_ROOT/tests/wine/lib.sh"
[ -f "$INSTALLER" ] || skip "no installer (the Windows build and NSIS's makensis are needed)"
[ -f "$RUN_DIST/Kastellon.exe" ] ||
    skip "no Kastellon.exe in the Windows build (SDL2 for Windows is needed: sh scripts/sdl2-mingw.sh)"
wine_test_start

drive=$WINEPREFIX/drive_c
target="$drive/Program Files/Kastellon"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
link="$menu/Kastellon.lnk"
classic_link="$menu/Kastellon (classic DirectX).lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kastellon'
demo_key='HKLM\Software\Classes\Kastellon.Demo\shell\open\command'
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
if [ -f "$RUN_DIST/KastellonClassic.exe" ]; then
    [ -f "$classic_link" ] || fail "no Start menu entry for the classic build ($classic_link)"
    grep -aq 'KastellonClassic.exe' "$classic_link" ||
        fail "the classic entry does not start KastellonClassic.exe"
fi
wine reg query 'HKLM\Software\Classes\.kdemo' /ve >"$WORK/registry.log" 2>&1 &&
    grep -q 'Kastellon.Demo' "$WORK/registry.log" || fail ".kdemo is not the game's: $(cat "$WORK/registry.log")"
wine reg query "$demo_key" /ve >"$WORK/registry.log" 2>&1 &&
    grep -q 'Kastellon.exe" --playback "%1"' "$WORK/registry.log" ||
    fail "a .kdemo file does not open with --playback: $(cat "$WORK/registry.log")"
wine reg query "$key" /v UninstallString >"$WORK/registry.log" 2>&1 ||
    fail "no uninstaller registered: $(cat "$WORK/registry.log")"
grep -q 'Uninstall.exe' "$WORK/registry.log" || fail "UninstallString: $(cat "$WORK/registry.log")"

# ---- The installed game shows its title ----
# Started as the Start menu entry starts it: in the installation folder.
(cd "$target" && exec wine Kastellon.exe) >"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_for_frame title "$WORK/headless-title.ppm" 90 99.9
kill -KILL "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null
GAME_PID=
wineserver -k
wineserver -w

# ---- A .kdemo file opened as a player opens it, through its association ----
# The shell starts the installed game with --playback and the file's path.
cp "$WINE_TEST_ROOT/data/demos/whole-game.kdemo" "$WORK/opened.kdemo"
wine start /unix "$WORK/opened.kdemo" >"$WORK/start.log" 2>&1
started=
for _ in $(seq 1 60); do
    started=$(pgrep -af 'Kastellon\.exe' | grep -e '--playback' | grep 'opened\.kdemo')
    [ -n "$started" ] && break
    sleep 1
done
[ -n "$started" ] ||
    fail "opening a .kdemo file started no playback: $(pgrep -af -i kastellon) $(cat "$WORK/start.log")"
wineserver -k
wineserver -w

# ---- Uninstall ----
wine "$target/Uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$WORK/uninstall.log")"
wineserver -w
[ -e "$target" ] && fail "left after uninstalling: $(files_of "$target" | head)"
[ -e "$link" ] && fail "the Start menu entry is left after uninstalling"
[ -e "$classic_link" ] && fail "the classic Start menu entry is left after uninstalling"
wine reg query 'HKLM\Software\Classes\.kdemo' >/dev/null 2>&1 && fail "the .kdemo key is left"
wine reg query 'HKLM\Software\Classes\Kastellon.Demo' >/dev/null 2>&1 &&
    fail "the Kastellon.Demo key is left"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller's registry key is left"
echo "PASS: installed both with their entries and .kdemo, showed the title, opened a .kdemo, uninstalled without a trace"
