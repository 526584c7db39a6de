#!/bin/sh
# The executable's command line without a display: --help and --version
# answer on standard output with 0; anything else is refused with the usage
# on standard error and 2, before any window could open. The exit statuses
# the manual page lists are the ones seen here.
# Usage: command_line.sh EXECUTABLE VERSION MAN_PAGE
GAME=$1
VERSION=$2
MAN_PAGE=$3
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
# The settings live in a folder of the test's own.
export XDG_CONFIG_HOME="$OUT/config"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$GAME" "$@" >"$OUT/stdout" 2>"$OUT/stderr"
    code=$?
}

run --help
[ "$code" = 0 ] || fail "--help exits $code"
grep -q '^Usage: .*--window' "$OUT/stdout" || fail "--help prints no usage: $(cat "$OUT/stdout")"
[ -s "$OUT/stderr" ] && fail "--help writes to standard error: $(cat "$OUT/stderr")"
# The controls, from the table of choices: aim, fire, pan, back to the
# menu, the window, and the controller's and the touch screen's.
for control in "The mouse aims" "MouseLeft .*fire" "^  Left .*pan left" "^  Right .*pan right" \
    "^  Escape .*title menu" "Alt+Return .*full screen" "A, RightTrigger .*fire" \
    "game controller" "touch"; do
    sed -n '/^Controls/,$p' "$OUT/stdout" | grep -q "$control" ||
        fail "--help's controls do not name '$control': $(cat "$OUT/stdout")"
done

run --version
[ "$code" = 0 ] || fail "--version exits $code"
[ "$(cat "$OUT/stdout")" = "Kastellon $VERSION" ] || fail "--version prints: $(cat "$OUT/stdout")"
[ -s "$OUT/stderr" ] && fail "--version writes to standard error: $(cat "$OUT/stderr")"

# Refused: unknown options, near misses of known ones, a plain word, an empty
# argument, and a good option followed by a bad one.
for args in "--bogus" "-h" "--Window" "--window=1" "window" "" "--window --bogus"; do
    # shellcheck disable=SC2086 # "" must stay one empty argument; the rest split
    if [ -z "$args" ]; then run ""; else run $args; fi
    [ "$code" = 2 ] || fail "'$args' exits $code"
    [ -s "$OUT/stdout" ] && fail "'$args' writes to standard output: $(cat "$OUT/stdout")"
    grep -q "unknown option" "$OUT/stderr" && grep -q '^Usage: ' "$OUT/stderr" ||
        fail "'$args' gives no reason and usage on standard error: $(cat "$OUT/stderr")"
done

# The good options alone get as far as looking for a display, whose absence
# ends start-up with 1 and says why.
for args in "--window" "--fullscreen" "--fullscreen --window"; do
    # shellcheck disable=SC2086
    run $args
    [ "$code" = 1 ] && grep -q "display" "$OUT/stderr" ||
        fail "'$args' without a display: exit $code, $(cat "$OUT/stderr")"
done
# A display that cannot be opened: the game's one line and no other (the
# windowing libraries keep their own complaints).
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:4711 "$GAME" \
    >"$OUT/stdout" 2>"$OUT/stderr"
code=$?
[ "$code" = 1 ] && [ "$(grep -c . "$OUT/stderr")" = 1 ] && grep -q "display" "$OUT/stderr" ||
    fail "with an unusable display: exit $code, $(cat "$OUT/stderr")"
# Started where no data can be found (the executable alone in a folder,
# started from an empty one): before anything else, one line names every
# folder looked in: the working folder, the executable's, the installed data
# folder relative to it, the one the build was configured for and, last,
# where the package puts it.
mkdir -p "$OUT/bin" "$OUT/empty"
cp "$GAME" "$OUT/bin/Kastellon"
(cd "$OUT/empty" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$OUT/bin/Kastellon") \
    >"$OUT/stdout" 2>"$OUT/stderr"
first=$(head -n 1 "$OUT/stderr")
case $first in
"Kastellon: the game's pictures and sounds (a Bilder folder) were not found in $OUT/empty, $OUT/bin, "*) ;;
*) fail "without data the first line is: $first" ;;
esac
printf '%s\n' "$first" | grep -q "share/games/kastellon, " ||
    fail "without data the installed folder is not named: $first"
case $first in
*", /usr/share/games/kastellon") ;;
*) fail "without data the package's folder is not the last one named: $first" ;;
esac
[ "$(grep -c . "$OUT/stderr")" = 2 ] || fail "without data and display: $(cat "$OUT/stderr")"

# The settings: the first start writes the defaults; --settings shows every
# value with where it came from and exits 0 without writing; a bad line is
# one line on standard error naming the file and the line.
[ -f "$XDG_CONFIG_HOME/kastellon/settings.ini" ] || fail "the first start wrote no settings file"
printf 'volume = 3\nloudness = 40\n' >"$OUT/mine.ini"
run --settings --config "$OUT/mine.ini"
[ "$code" = 0 ] || fail "--settings exits $code"
grep -qx "settings file: $OUT/mine.ini" "$OUT/stdout" &&
    grep -qx "loudness = 40  (file, line 2)" "$OUT/stdout" &&
    grep -qx "mouse_fire = MouseLeft  (default)" "$OUT/stdout" ||
    fail "--settings prints: $(cat "$OUT/stdout")"
[ "$(cat "$OUT/stderr")" = "Kastellon: $OUT/mine.ini:1: unknown setting 'volume'" ] ||
    fail "a bad settings line gives: $(cat "$OUT/stderr")"
run --settings --config "$OUT/none.ini"
[ "$code" = 0 ] && [ ! -e "$OUT/none.ini" ] || fail "--settings wrote $OUT/none.ini or exits $code"
run --config
[ "$code" = 2 ] && grep -q "needs a file name" "$OUT/stderr" || fail "--config alone: $code"

# The manual page's EXIT STATUS: each status a tagged paragraph (.TP, then
# .B N), exactly those seen above, and the page's OPTIONS name every option
# the usage does.
statuses=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH/p' "$MAN_PAGE" | sed -n '/^\.TP/{n;s/^\.B //p;}' | tr '\n' ' ')
[ "$statuses" = "0 1 2 " ] || fail "the manual page lists the exit statuses '$statuses', not 0 1 2"
run --help
for option in $(grep -o -- '--[a-z]*' "$OUT/stdout" | sort -u); do
    sed 's/\\-/-/g' "$MAN_PAGE" | grep -qE -- "^\.BI? $option( \"|\$)" ||
        fail "the manual page does not describe $option"
done
[ "$failed" = 0 ] && echo "PASS: --help, --version and refused options"
exit $failed
