#!/bin/sh
# Demo files are outside input: each fault is one line on standard error
# naming the file and what is wrong, and exit status 2, before any window
# opens (no display is given, so a window tried would say so instead).
# Usage: demo_files.sh KASTELLON
KASTELLON=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
header='KASTELLON DEMO
format 1
game 0.1
seed 1766000000
options window'
good_record='c0 f1 l0x3 d0 t1,1x29 k m0,0,0'

printf '%s\n%s\n' "$header" "$good_record" >good.kdemo
: >empty.kdemo
printf 'KASTELLON SAVE\nformat 1\n' >magic.kdemo
printf '%s\n' "$header" | sed 's/^format 1$/format 3/' >version.kdemo
printf 'KASTELLON DEMO\nformat 1\ngame 0.1\n' >header.kdemo
printf '%s\n%s' "$header" "$good_record" >cut.kdemo
printf '%s\nc0 k300 m0,0,0\n' "$header" >key.kdemo
printf '%s\nc0 m1,2\n' "$header" >mouse.kdemo
printf '%s\nc0 z1\n' "$header" >kind.kdemo
printf '%s\nt1x99999999\n' "$header" >count.kdemo
printf '%s\nt99999999999\n' "$header" >value.kdemo
printf '%s\nc0 c1\n' "$header" >twice.kdemo
printf '%s\nf2\n' "$header" >focus.kdemo
cp good.kdemo huge.kdemo && truncate -s 300M huge.kdemo
mkdir folder.kdemo

failed=0
# expect OPTION FILE MESSAGE
expect() {
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$KASTELLON" "$1" "$2" 2>&1 >/dev/null)
    code=$?
    if [ "$code" != 2 ] || [ "$got" != "Kastellon: $3" ]; then
        echo "FAIL: $1 $2: status $code, said: $got"
        echo "      expected status 2 and: Kastellon: $3"
        failed=1
    fi
}
expect --playback missing.kdemo 'missing.kdemo: cannot open: No such file or directory'
expect --playback empty.kdemo 'empty.kdemo: the file is empty, not a demo'
expect --playback magic.kdemo \
    'magic.kdemo: not a demo file (the first line is not "KASTELLON DEMO")'
expect --playback version.kdemo \
    'version.kdemo: the demo is in format version 3; this program reads versions 1 to 2'
expect --timedemo header.kdemo \
    'header.kdemo: the header is cut short (the file ends before its "seed" line)'
expect --playback cut.kdemo 'cut.kdemo: line 6: the last record is cut short (no end of line)'
expect --playback key.kdemo 'key.kdemo: line 6: a key code is not a number from 0 to 255'
expect --playback mouse.kdemo 'mouse.kdemo: line 6: a mouse read is not dx,dy,button with motions up to 1000000 and the button 0 or 1'
expect --playback kind.kdemo "kind.kdemo: line 6: a record has a field of unknown kind 'z'"
expect --timedemo count.kdemo "count.kdemo: line 6: a run's count is not from 1 to 1000000"
expect --playback value.kdemo 'value.kdemo: line 6: a value is not a number from 0 to 4294967295'
expect --playback focus.kdemo 'focus.kdemo: line 6: a value is not a number from 0 to 1'
expect --playback twice.kdemo "twice.kdemo: line 6: a record has two 'c' fields"
expect --playback huge.kdemo 'huge.kdemo: larger than 256 MiB, more than any demo holds'
expect --playback folder.kdemo 'folder.kdemo: cannot read: Is a directory'
expect --record missing/new.kdemo 'missing/new.kdemo.part: cannot write: No such file or directory'
expect --record '' '--record needs a file name'

[ -e good.kdemo.part ] && { echo "FAIL: a .part file was left by a refused option"; failed=1; }
[ "$failed" = 0 ] && echo "PASS: every bad demo file is one line and status 2"
exit $failed
