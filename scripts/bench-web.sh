#!/bin/sh
# Measures the browser build and prints the figures as a table (Markdown),
# beside their targets:
# - the download: the page's files as sent (code and data gzip-compressed)
#   and unpacked;
# - the time from navigation to the first title frame on the canvas, from a
#   local server and an empty cache (median of --loads N loads);
# - frames per second and the longest gap between two frames while playing,
#   also with the processor slowed four times;
# - the browser's processor time over wall time (all of chromium's
#   processes, percent of one core) on a reference page that writes a
#   changing 1024 x 768 picture 33 times a second, on a page that only plays
#   sound, and on the idle title (before and after the first click, which
#   allows sound), in play and in play in a hidden tab, each
#   beside the reference and with the share of the browser's gamepad
#   polling (which runs while a page listens for gamepads) apart;
# - the same while playing in a 1920 x 1080 window with each scale and
#   filter, beside smooth fit (the page's Settings; three rounds of all in
#   turn, the mean of each);
# - when the script, code and data downloads start and end;
# - the play frame of the desktop benchmark (BM_PlayFrame) composed in
#   WebAssembly, beside the native time of the same frame (kastellon_bench),
#   both as wall time.
# Runs Debian's chromium headless through tests/web (puppeteer-core).
#
# Usage: scripts/bench-web.sh [--build DIR] [--page DIR] [--loads N]
#                             [--play SECONDS] [--markdown FILE]
#   --build DIR      the native CMake build directory (default: build)
#   --page DIR       measure this page folder (an earlier build's copy, say)
#                    instead of building the page
#   --loads N        page loads timed (default 5)
#   --play SECONDS   length of the play session (default 10)
#   --markdown FILE  also write the table to FILE
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=build
LOADS=5
PLAY=10
MARKDOWN=
PAGE=
while [ $# -gt 0 ]; do
    case "$1" in
    --build) BUILD=$2; shift 2 ;;
    --page) PAGE=$2; shift 2 ;;
    --loads) LOADS=$2; shift 2 ;;
    --play) PLAY=$2; shift 2 ;;
    --markdown) MARKDOWN=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--page DIR] [--loads N] [--play SECONDS] [--markdown FILE]" >&2
       exit 2 ;;
    esac
done
case "$MARKDOWN" in
"" | /*) ;;
*) MARKDOWN=$ROOT/$MARKDOWN ;;
esac

if [ -z "$PAGE" ]; then
    PAGE=$(sh scripts/web.sh)
elif [ -f "$PAGE/index.html" ]; then
    PAGE=$(cd "$PAGE" && pwd)
    [ -f build-web/CMakeCache.txt ] || sh scripts/web.sh >/dev/null
else
    echo "bench-web.sh: $PAGE holds no index.html" >&2
    exit 2
fi
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake --build build-web --target kastellon_frame_bench -j"$(nproc)" >&2
cmake --build "$BUILD" --target kastellon_bench -j"$(nproc)" >&2
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >&2
fi

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
"$BUILD/kastellon_bench" --benchmark_filter='^BM_PlayFrame/' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$OUT/native.json" \
    --benchmark_out_format=json >/dev/null
node tests/web/bench.mjs "$PAGE" "$ROOT/build-web/bench" "$LOADS" "$PLAY" >"$OUT/web.json"

python3 - "$PAGE" "$OUT/native.json" "$OUT/web.json" "$LOADS" "$PLAY" >"$OUT/table.md" <<'EOF'
import json, os, sys
page, native_path, web_path, loads, play = sys.argv[1:6]
web = json.load(open(web_path))
native = {}
for b in json.load(open(native_path))["benchmarks"]:
    # Wall time, as the browser's figure is: on a busy machine both wait alike.
    if b.get("aggregate_name") == "median":
        native[b["run_name"]] = b["real_time"]  # microseconds
size = lambda name: os.path.getsize(os.path.join(page, name))
sent = {"kastellon.wasm.gz": "code (WebAssembly)", "kastellon.data.gz": "data (pictures, sounds)",
        "kastellon.js": "script", "index.html": "page", "sw.js": "offline worker",
        "manifest.webmanifest": "web app manifest", "icon-192.png": "icon"}
total = sum(size(n) for n in sent)
mb = lambda b: f"{b / 1e6:.2f} MB"
load = os.getloadavg()
print("Machine: %s, %d cores, load average %.2f %.2f %.2f after the run; %s." % (
    os.uname().machine, os.cpu_count(), *load, "Debian's chromium, headless, software drawing"))
print()
print("| measure | figure | target | met |")
print("|---|---|---|---|")
print(f"| download, as sent | {mb(total)} | <= 5 MB | {'yes' if total <= 5e6 else 'no'} |")
ft = web["firstTitleFrameMs"]
print(f"| page load to first title frame (median of {loads}) | {ft:.0f} ms | <= 1000 ms (quiet machine) | {'yes' if ft <= 1000 else 'no'} |")
fps = web["framesPerSecond"]
print(f"| frames per second while playing | {fps:.1f} | steady 33 | {'yes' if fps >= 32 else 'no'} |")
print(f"| longest gap between frames while playing | {web['longestFrameGapMs']:.0f} ms | | |")
ref = web["referenceCpuPercent"]
print(f"| browser processor time, an empty page | {web['blankCpuPercent']:.1f} % of one core | | |")
print(f"| browser processor time, reference page (33 changing 1024 x 768 frames a second) | {ref:.1f} % of one core | | |")
sound = web["soundCpuPercent"]
print(f"| browser processor time, a page that only plays sound (Web Audio {web['soundState']}) | {sound:.1f} % ({sound / ref:.2f}x reference) | | |")
def against(label, key, pad_key, limit):
    value, pad = web[key], web[pad_key]
    print(f"| browser processor time, {label} | {value:.1f} % ({value / ref:.2f}x reference; gamepad polling {pad:.1f} %, without it {(value - pad) / ref:.2f}x) | <= {limit}x reference | {'yes' if value <= limit * ref else 'no'} |")
against(f"idle title ({web['idleTitleCanvasWrites']} canvas writes in 8 s, sound output {web.get('idleTitleSound', 'not read')})", "idleTitleCpuPercent", "idleTitleGamepadPercent", 0.1)
against(f"idle title after the first click, sound {web['titleClickedSound']} ({web['titleClickedCanvasWrites']} canvas writes in 8 s)", "titleClickedCpuPercent", "titleClickedGamepadPercent", 0.1)
against("while playing", "cpuPercent", "playGamepadPercent", 1.3)
against(f"playing in a hidden tab ({web['hiddenState']}, {web['hiddenCanvasWrites']} canvas writes in 8 s)", "hiddenCpuPercent", "hiddenGamepadPercent", 0.1)
scales = web.get("scales", [])
if scales:
    smooth_fit = [r["cpu"] for r in scales if r["scale"] == "fit" and r["filter"] == "smooth"][0]
    for r in scales:
        ratio = r["cpu"] / smooth_fit
        rounds = ", ".join(f"{c:.1f}" for c in r["cpus"])
        what = f"{r['scale']} {r['filter']} ({r['picture']}, {r['fps']:.1f} frames a second, screen {r['screen']})"
        print(f"| browser processor time, playing in 1920 x 1080, {what} | {r['cpu']:.1f} % (rounds {rounds}; {ratio:.2f}x smooth fit) | <= 1.2x smooth fit | {'yes' if ratio <= 1.2 else 'no'} |")
slow = web["throttledFramesPerSecond"]
print(f"| frames per second while playing, processor slowed 4x | {slow:.1f} (longest gap {web['throttledLongestFrameGapMs']:.0f} ms) | >= 30 | {'yes' if slow >= 29.5 else 'no'} |")
downloads = web.get("downloads", [])
if downloads:
    last_start = max(d["start"] for d in downloads)
    first_end = min(d["end"] for d in downloads)
    print(f"| downloads started before the first ended | last start {last_start:.0f} ms, first end {first_end:.0f} ms | all in parallel | {'yes' if last_start <= first_end else 'no'} |")
worst = 0
rows = []
for line in web.get("frameBench", []):
    parts = line.split()
    if len(parts) == 3 and parts[0].startswith("BM_PlayFrame/"):
        wasm, best = float(parts[1]), float(parts[2])
        nat = native.get(parts[0])
        ratio = wasm / nat if nat else float("nan")
        worst = max(worst, ratio)
        rows.append((parts[0], wasm, best, nat, ratio))
if rows:
    print(f"| play frame, WebAssembly / native (worst pan) | {worst:.2f}x | <= 3x | {'yes' if worst <= 3 else 'no'} |")
print()
print("| file | as sent | unpacked |")
print("|---|---|---|")
for name, what in sent.items():
    plain = name[:-3] if name.endswith(".gz") else name
    print(f"| {name} ({what}) | {size(name) / 1e3:.0f} kB | {size(plain) / 1e3:.0f} kB |")
print()
if rows:
    print("| play frame | WebAssembly, median (best) | native, median | ratio of medians |")
    print("|---|---|---|---|")
    for name, wasm, best, nat, ratio in rows:
        print(f"| {name} | {wasm:.0f} µs ({best:.0f} µs) | {nat:.0f} µs | {ratio:.2f}x |")
    print()
print(f"First title frames (ms): {', '.join('%.0f' % t for t in web['firstTitleFrameAllMs'])}; play session {float(web['playSeconds']):.1f} s.")
if downloads:
    print()
    print(f"Downloads of one load (ms from the page's request, as this script saw them; first title frame at {web['downloadsFirstFrameMs']:.0f} ms): " +
          ", ".join(f"{d['name']} {d['start']:.0f}-{d['end']:.0f}" for d in downloads) + ".")
EOF
cat "$OUT/table.md"
[ -z "$MARKDOWN" ] || cp "$OUT/table.md" "$MARKDOWN"
