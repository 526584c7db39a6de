# The Wine prefix the Windows build runs in, for the Wine test and
# scripts/wine_cpu.sh (tests/wine/title_start_quit.sh explains each choice:
# a virtual desktop of 1024x768, no Mono or Gecko, ALSA's null device, no
# drawing thread in wined3d). Source
# it:
#   . scripts/wine_prefix.sh
#   wine_prefix_make WORK_DIR [WINEDEBUG]
#   ...
#   wine_prefix_end WORK_DIR       (before WORK_DIR is removed)
# Makes the prefix and a home in WORK_DIR, sets and exports HOME, WINEPREFIX,
# WINEDEBUG (default -all) and WINEDLLOVERRIDES, and logs wineboot into
# WORK_DIR/wineboot.log. Returns non-zero when the prefix could not be made.
#
# Wine finds a prefix's wineserver by the prefix folder's device and inode:
# /tmp/.wine-UID/server-DEV-INODE upstream; Debian's Wine keeps the name of a
# private folder of its own in TMPDIR (default /tmp) in the file
# PREFIX/wineserver and puts server-DEV-INODE there. Upstream, a folder made
# right after another was removed can get the removed one's inode, and a
# wineserver of the removed prefix that is still running then answers for
# the new one, which holds none of its files. So a prefix is ended by waiting
# for its wineserver to exit, a wineserver found answering for a new prefix
# is ended first, and a failed wineboot (seen once in three fresh-clone runs:
# "could not load kernel32.dll, status c0000135") is tried once more with a
# new prefix; each is logged in wineboot.log with what was found: the
# failing lines, the prefix's files, the wineservers running and the load.

# The folder of the wineserver that answers for the prefix folder $1.
wine_server_dir() {
    dir=/tmp/.wine-$(id -u)
    [ -f "$1/wineserver" ] && dir=${TMPDIR:-/tmp}/$(cat "$1/wineserver")
    set -- $(stat -L -c '%d %i' "$1")
    printf '%s/server-%x-%x\n' "$dir" "$1" "$2"
}

# Ends the wineserver answering for the prefix folder $1 (WINEPREFIX set to
# it) and waits up to 10 s for its socket to go.
wine_server_end() {
    server=$(wine_server_dir "$1")
    [ -S "$server/socket" ] || return 0
    WINEPREFIX="$1" wineserver -k 2>/dev/null
    WINEPREFIX="$1" timeout 10 wineserver -w 2>/dev/null
    for _ in $(seq 1 100); do
        [ -S "$server/socket" ] || return 0
        sleep 0.1
    done
    return 1
}

# What may explain a failed wineboot, for its log.
wine_prefix_state() {
    echo "--- the failing lines:"
    grep -E 'could not load|status c0|err:|wineserver:' "$2" | head -n 5
    echo "--- the prefix ($1):"
    ls -la "$1" 2>&1 | head -n 10
    ls "$1/drive_c/windows/system32" 2>/dev/null | grep -c . | sed 's/^/files in system32: /'
    echo "--- wineservers running: $(pgrep -c -f 'wineserver' 2>/dev/null || echo 0);" \
        "load average $(cut -d' ' -f1-3 /proc/loadavg);" \
        "free in the prefix's file system: $(df -Pk "$1" | awk 'NR == 2 { print $4 " kB" }')"
}

wine_prefix_boot() {
    wineboot -i &&
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f &&
        wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f &&
        wineserver -w
}

wine_prefix_make() {
    HOME="$1/home"
    WINEPREFIX="$1/prefix"
    WINEDEBUG=${2:--all}
    WINEDLLOVERRIDES="mscoree,mshtml="
    export HOME WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
    unset WAYLAND_DISPLAY
    log="$1/wineboot.log"
    mkdir -p "$HOME" "$WINEPREFIX"
    echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
    : >"$log"
    for try in 1 2; do
        server=$(wine_server_dir "$WINEPREFIX")
        if [ -S "$server/socket" ]; then
            echo "wine_prefix_make: a wineserver already answers for the new prefix at $server" \
                "(one of a removed prefix whose folder had the same inode); ending it" >>"$log"
            wine_server_end "$WINEPREFIX" ||
                echo "wine_prefix_make: that wineserver did not end" >>"$log"
        fi
        wine_prefix_boot >>"$log" 2>&1 && return 0
        [ "$try" = 2 ] && break
        {
            echo "wine_prefix_make: wineboot failed (try $try); ending its wineserver and" \
                "trying once more with a new prefix"
            wine_prefix_state "$WINEPREFIX" "$log"
        } >>"$log.state" 2>&1
        cat "$log.state" >>"$log"
        rm -f "$log.state"
        wine_server_end "$WINEPREFIX"
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
    done
    return 1
}

# Ends the prefix's wineserver and waits for it to exit, so that no server
# outlives its prefix folder.
wine_prefix_end() {
    [ -d "$1/prefix" ] && wine_server_end "$1/prefix"
    return 0
}
