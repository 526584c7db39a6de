#!/bin/sh
# The browser build played in Debian's chromium, headless (browser_test.mjs
# says what is checked). Exits 77 (skipped) when chromium, Node or npm is
# missing, or the page has not been built (sh scripts/web.sh builds it).
# Usage: sh tests/web/browser_test.sh PAGE_DIR NATIVE_BUILD_DIR [ARTIFACTS_DIR]
#   NATIVE_BUILD_DIR holds run/ (the generated pictures), the end-to-end
#   probe and kastellon_headless_frames, whose title and credits frames the
#   canvas is compared with.
set -e
here=$(cd "$(dirname "$0")" && pwd)
page=$1
build=$2
artifacts=${3:-$build/e2e-artifacts/web}
if [ -z "$page" ] || [ -z "$build" ]; then
    echo "usage: sh $0 PAGE_DIR NATIVE_BUILD_DIR [ARTIFACTS_DIR]" >&2
    exit 2
fi
build=$(cd "$build" && pwd)
chromium=${KASTELLON_CHROMIUM:-/usr/bin/chromium}
for tool in node npm python3; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is missing" >&2
        exit 77
    }
done
[ -x "$chromium" ] || {
    echo "SKIP: no chromium at $chromium" >&2
    exit 77
}
[ -f "$page/kastellon.js" ] || {
    echo "SKIP: no browser build in $page (sh scripts/web.sh)" >&2
    exit 77
}
probe=$build/tests/e2e_probe
frames=$build/tests/kastellon_headless_frames
for tool in "$probe" "$frames"; do
    [ -x "$tool" ] || {
        echo "browser_test: $tool is missing (build the native tests first)" >&2
        exit 1
    }
done

# puppeteer-core, as locked in package-lock.json (it drives the system's
# chromium; it downloads no browser of its own).
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build/run" && "$frames" "$work/title.ppm" "$work/play.ppm" "$work/credits.ppm")
rm -rf "$artifacts"
mkdir -p "$artifacts"
node "$here/browser_test.mjs" "$page" "$build/run" "$probe" "$work/title.ppm" \
    "$work/credits.ppm" "$artifacts"
# The page around the game (page_test.mjs): the first click, unchanged
# frames, touch controls and the layout on phones and tablets.
node "$here/page_test.mjs" "$page" "$build/run" "$probe" "$work/title.ppm" \
    "$work/credits.ppm" "$artifacts"
