# The Wine prefix the Windows build runs in, for the Wine test and
# scripts/wine_cpu.sh (tests/wine/title_start_quit.sh explains each choice:
# a virtual desktop of 1024x768, no Mono or Gecko, ALSA's null device). Source
# it:
#   . scripts/wine_prefix.sh
#   wine_prefix_make WORK_DIR [WINEDEBUG]
# Makes the prefix and a home in WORK_DIR, sets and exports HOME, WINEPREFIX,
# WINEDEBUG (default -all) and WINEDLLOVERRIDES, and logs wineboot into
# WORK_DIR/wineboot.log. Returns non-zero when the prefix could not be made.

wine_prefix_make() {
    HOME="$1/home"
    WINEPREFIX="$1/prefix"
    WINEDEBUG=${2:--all}
    WINEDLLOVERRIDES="mscoree,mshtml="
    export HOME WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
    unset WAYLAND_DISPLAY
    mkdir -p "$HOME"
    echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
    {
        wineboot -i &&
            wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
            wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f &&
            wineserver -w
    } >"$1/wineboot.log" 2>&1
}
