#!/bin/sh
# Runs Lighthouse (its performance category) on the browser build, with its
# mobile preset (a slow phone: the processor 4x slower, a slow 4G network,
# both simulated) and its desktop preset, and prints the figures as a table
# (Markdown), beside the goals: Total Blocking Time at most 200 ms and a
# performance score of at least 90 on mobile.
#
# Lighthouse comes from npm, installed once into a cache outside the clone
# ($KASTELLON_CACHE, by default ~/.cache/kastellon); it drives Debian's
# chromium. The page is served by python3's http.server on 127.0.0.1.
#
# Usage: scripts/lighthouse-web.sh [--page DIR] [--runs N] [--markdown FILE]
#   --page DIR       the page's folder (default: build the page, scripts/web.sh)
#   --runs N         runs of each preset; the median run is shown (default 3)
#   --markdown FILE  also write the table to FILE
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PAGE=
RUNS=3
MARKDOWN=
while [ $# -gt 0 ]; do
    case "$1" in
    --page) PAGE=$2; shift 2 ;;
    --runs) RUNS=$2; shift 2 ;;
    --markdown) MARKDOWN=$2; shift 2 ;;
    *) echo "usage: $0 [--page DIR] [--runs N] [--markdown FILE]" >&2
       exit 2 ;;
    esac
done
case "$RUNS" in
'' | *[!0-9]* | 0) echo "lighthouse-web.sh: --runs takes a number above 0" >&2; exit 2 ;;
esac
[ -n "$PAGE" ] || PAGE=$(sh scripts/web.sh)
if [ ! -f "$PAGE/index.html" ]; then
    echo "lighthouse-web.sh: $PAGE holds no index.html" >&2
    exit 2
fi
PAGE=$(cd "$PAGE" && pwd)

# Lighthouse 12.2.3: later versions want a newer Node than Debian's.
LIGHTHOUSE_VERSION=12.2.3
cache=${KASTELLON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kastellon}
lh="$cache/lighthouse-$LIGHTHOUSE_VERSION"
if [ ! -x "$lh/node_modules/.bin/lighthouse" ]; then
    echo "lighthouse-web.sh: installing Lighthouse $LIGHTHOUSE_VERSION into $lh" >&2
    mkdir -p "$lh"
    (cd "$lh" && { [ -f package.json ] || npm init -y >/dev/null; } &&
        npm install --save-exact --no-audit --no-fund --loglevel=error \
            "lighthouse@$LIGHTHOUSE_VERSION") >&2
fi
export CHROME_PATH=${KASTELLON_CHROMIUM:-/usr/bin/chromium}

OUT=$(mktemp -d)
SERVER=
cleanup() {
    [ -z "$SERVER" ] || kill "$SERVER" 2>/dev/null || true
    rm -rf "$OUT"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# A free port, then the server on it.
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$PAGE" >/dev/null 2>&1 &
SERVER=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/')" \
        2>/dev/null && break
    sleep 0.5
done

for preset in mobile desktop; do
    i=1
    while [ "$i" -le "$RUNS" ]; do
        if [ "$preset" = desktop ]; then set -- --preset=desktop; else set --; fi
        "$lh/node_modules/.bin/lighthouse" "http://127.0.0.1:$PORT/" "$@" \
            --only-categories=performance --output=json --output-path="$OUT/$preset-$i.json" \
            --chrome-flags="--headless=new --no-sandbox --disable-gpu" --quiet >&2
        i=$((i + 1))
    done
done

python3 - "$OUT" "$RUNS" >"$OUT/table.md" <<'PY'
import json, os, sys
out, runs = sys.argv[1], int(sys.argv[2])
def load(preset):
    reports = [json.load(open(os.path.join(out, f"{preset}-{i}.json"))) for i in range(1, runs + 1)]
    reports.sort(key=lambda r: r["categories"]["performance"]["score"] or 0)
    return reports
audit = lambda r, name: r["audits"][name]
ms = lambda r, name: audit(r, name)["numericValue"]
load_avg = os.getloadavg()
print("Lighthouse %s, Debian's chromium headless without a graphics processor; load average "
      "%.2f %.2f %.2f after the run; median of %d runs each." % (
          load("mobile")[0]["lighthouseVersion"], *load_avg, runs))
print()
print("| figure | mobile | desktop | goal (mobile) | met |")
print("|---|---|---|---|---|")
mobile, desktop = load("mobile"), load("desktop")
m, d = mobile[len(mobile) // 2], desktop[len(desktop) // 2]
score = lambda r: round(100 * (r["categories"]["performance"]["score"] or 0))
scores = lambda rs: ", ".join(str(score(r)) for r in rs)
print(f"| performance score | {score(m)} ({scores(mobile)}) | {score(d)} ({scores(desktop)}) | >= 90 | {'yes' if score(m) >= 90 else 'no'} |")
tbts = lambda rs: ", ".join("%.0f" % ms(r, "total-blocking-time") for r in rs)
print(f"| Total Blocking Time | {ms(m, 'total-blocking-time'):.0f} ms ({tbts(mobile)}) | {ms(d, 'total-blocking-time'):.0f} ms ({tbts(desktop)}) | <= 200 ms | {'yes' if ms(m, 'total-blocking-time') <= 200 else 'no'} |")
for name, label in [("first-contentful-paint", "First Contentful Paint"),
                    ("largest-contentful-paint", "Largest Contentful Paint"),
                    ("speed-index", "Speed Index"), ("interactive", "Time to Interactive"),
                    ("max-potential-fid", "Max Potential First Input Delay")]:
    print(f"| {label} | {ms(m, name):.0f} ms | {ms(d, name):.0f} ms | | |")
print(f"| Cumulative Layout Shift | {ms(m, 'cumulative-layout-shift'):.3f} | {ms(d, 'cumulative-layout-shift'):.3f} | | |")
print()
for label, r in (("mobile", m), ("desktop", d)):
    tasks = audit(r, "long-tasks").get("details", {}).get("items", [])
    if tasks:
        print(f"Long tasks ({label}, as Lighthouse counts them): " + ", ".join(
            "%.0f ms at %.0f ms" % (t["duration"], t["startTime"]) for t in tasks[:12]) + ".")
PY
cat "$OUT/table.md"
[ -z "$MARKDOWN" ] || cp "$OUT/table.md" "$MARKDOWN"
