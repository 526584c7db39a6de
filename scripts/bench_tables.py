#!/usr/bin/env python3
# The tables of scripts/bench.sh: turns the measurements in OUT into text,
# and into Markdown if asked.
# Usage: bench_tables.py OUT [MARKDOWN]
import json
import os
import statistics
import sys

out = sys.argv[1]
markdown = sys.argv[2] if len(sys.argv) > 2 else ""


def load(name):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        return {}
    runs = {}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("aggregate_name", "median") == "median" or run.get("error_occurred"):
            runs[run.get("run_name", run["name"])] = run
    return runs


def lines(name):
    path = os.path.join(out, name)
    return open(path).read().split() if os.path.exists(path) else []


def median(values):
    values = [float(v) for v in values]
    return statistics.median(values) if values else None


bench = load("bench.json")
micro = 1e-3  # benchmark times are in microseconds; shown as such


def cpu_us(name):
    run = bench.get(name)
    if not run or run.get("error_occurred"):
        return None
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run["time_unit"]]
    return run["cpu_time"] * scale


def fmt(value, digits=0, suffix=""):
    return "n/a" if value is None else f"{value:.{digits}f}{suffix}"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def verdict(ok):
    return "n/a" if ok is None else ("yes" if ok else "NO")


tables = []

# ---- Play frame ----
pans = ["0", "-1000", "-1970"]
rows = []
worst_floor = worst_sdl = worst_rle = None
for pan in pans:
    ours = cpu_us(f"BM_PlayFrame/{pan}")
    floor = cpu_us(f"BM_PlayFrameFloor/{pan}")
    sdl = cpu_us(f"BM_PlayFrameSdl/{pan}")
    rle = cpu_us(f"BM_PlayFrameSdlRle/{pan}")
    info = bench.get(f"BM_PlayFrame/{pan}", {})
    differing = bench.get(f"BM_PlayFrameSdl/{pan}", {}).get("pixels_differing")
    r_floor, r_sdl, r_rle = ratio(ours, floor), ratio(sdl, floor), ratio(rle, floor)
    worst_floor = max(filter(None, [worst_floor, r_floor]), default=None)
    worst_sdl = max(filter(None, [worst_sdl, ratio(ours, sdl)]), default=None)
    worst_rle = max(filter(None, [worst_rle, ratio(ours, rle)]), default=None)
    rows.append([pan, fmt(info.get("visible_blits")), fmt((info.get("frame_bytes") or 0) / 1e6, 2),
                 fmt(ours), fmt(floor), fmt(r_floor, 2, "x"), fmt(sdl), fmt(r_sdl, 2, "x"),
                 fmt(rle), fmt(r_rle, 2, "x"), fmt(differing)])
tables.append(("Play frame composition (CPU time per frame, medians)",
               ["scrollX", "visible blits", "MB written", "stand-in us", "memcpy floor us",
                "stand-in/floor", "SDL_BlitSurface us", "SDL/floor", "SDL RLE us", "SDL RLE/floor",
                "SDL pixels differing"], rows))

# ---- Pixel routines ----
cases = []
for name in bench:
    if name.startswith("BM_Pixels/"):
        case = name.split("/")[1]
        if case not in cases:
            cases.append(case)
paths = [p for p in ["portable", "sse2", "avx2", "avx512"]
         if any(name.endswith("/" + p) for name in bench)]
rows = []
for case in cases:
    floor = cpu_us(f"BM_Pixels/{case}/memcpy")
    row = [case, fmt(floor, 1)]
    for path in paths:
        t = cpu_us(f"BM_Pixels/{case}/{path}")
        row += [fmt(t, 1), fmt(ratio(t, floor), 2, "x")]
    rows.append(row)
header = ["case", "memcpy"]
for path in paths:
    header += [path, "/floor"]
tables.append(("Pixel routines alone (CPU time us, and ratio to memcpy of the same rows; "
               "the blitter runs the last path)", header, rows))

# ---- Present ----
rows = []
for label, name in [("1024x768 (1:1)", "bench.json"), ("1920x1080 (scaled)", "present-1080.json"),
                    ("1024x768 (1:1), OpenGL forced", "present-768-opengl.json"),
                    ("1920x1080 (scaled), OpenGL forced", "present-1080-opengl.json")]:
    runs = bench if name == "bench.json" else load(name)
    run = next((r for n, r in runs.items() if n.startswith("BM_SdlPresent")), None)
    if not run or run.get("error_occurred"):
        rows.append([label, "n/a", "n/a", (run or {}).get("error_message", "not run")])
        continue
    rows.append([label, fmt(run["real_time"], 2), fmt(run["cpu_time"], 2), run.get("label", "")])
tables.append(("SDL device present step per frame, vsync off (ms, medians; CPU of the whole process)",
               ["Xvfb desktop", "real ms", "CPU ms", "SDL renderer"], rows))

# ---- Start-up ----
startup = {k: median(lines(f"startup-{k}")) for k in ["headless", "game", "opengl"]}
tables.append(("Start-up: process start to the first title frame shown (ms, medians)",
               ["device", "ms"],
               [["headless", fmt(startup["headless"], 1)],
                ["SDL in Xvfb 1024x768, the game's renderer", fmt(startup["game"], 1)],
                ["SDL in Xvfb 1024x768, OpenGL forced", fmt(startup["opengl"], 1)]]))

# ---- Timedemo ----
# Lines of --timedemo: "timedemo: P of P passes played in S s, R passes/s;
# pass times 50% A ms, 95% B ms, 99% C ms; final state H, ended as recorded"
# (older builds: "P of P passes in ...").
def timedemo(name):
    path = os.path.join(out, f"timedemo-{name}")
    figures = []
    for line in open(path).read().splitlines() if os.path.exists(path) else []:
        words = line.replace(",", "").replace(";", "").split()
        if "passes/s" in words:
            at = words.index("passes/s")
            figures.append([float(words[at - 1])] +
                           [float(words[words.index(p) + 1]) for p in ["50%", "95%", "99%"]])
    return [median(column) for column in zip(*figures)] if figures else [None] * 4


frame_ms = cpu_us("BM_PlayFrame/0")
rows = []
against = open(os.path.join(out, "against")).read().strip() if os.path.exists(
    os.path.join(out, "against")) else "before"
for label, name in [("headless (no frame checksums)", "headless"),
                    ("SDL's dummy video driver", "dummy"),
                    ("SDL in Xvfb 1024x768", "768"),
                    ("SDL in Xvfb 1920x1080", "1080"),
                    ("the page in chromium (headless)", "page"),
                    (f"{against}: headless (as its tool runs)", "before-headless"),
                    (f"{against}: SDL's dummy video driver", "before-dummy"),
                    (f"{against}: SDL in Xvfb 1024x768", "before-768"),
                    (f"{against}: SDL in Xvfb 1920x1080", "before-1080")]:
    if not os.path.exists(os.path.join(out, f"timedemo-{name}")):
        continue
    rate, p50, p95, p99 = timedemo(name)
    rows.append([label, fmt(rate, 1), fmt(p50, 3), fmt(p95, 3), fmt(p99, 3),
                 fmt(None if frame_ms is None else frame_ms / 1000, 3)])
tables.append(("Timedemo of the shipped demo (medians of the runs)",
               ["device", "passes/s", "50% ms", "95% ms", "99% ms", "play frame composed ms"],
               rows))

# ---- Sessions ----
sessions = {}
for line in open(os.path.join(out, "sessions")).read().splitlines() if os.path.exists(
        os.path.join(out, "sessions")) else []:
    state, config, c0, w0, f0, c1, w1, f1, tck, x0, x1 = line.split()
    wall = (int(w1) - int(w0)) / 1e9
    cpu = (int(c1) - int(c0)) / int(tck)
    xcpu = (int(x1) - int(x0)) / int(tck)
    sessions.setdefault((state, config), []).append(
        (100 * cpu / wall, (int(f1) - int(f0)) / wall, 100 * xcpu / wall))
memory = {}
for line in open(os.path.join(out, "memory")).read().splitlines() if os.path.exists(
        os.path.join(out, "memory")) else []:
    config, kb = line.split()
    memory.setdefault(config, []).append(int(kb) / 1024)
rows = []
cpu = {}
configs = ["game", "opengl", "before", "game-1080", "sdl-software-1080", "before-1080"]
for config in [c for c in configs if any(k[1] == c for k in sessions)]:
    for state in ["menu", "stand", "play"]:
        runs = sessions.get((state, config), [])
        cpu[(state, config)] = median([r[0] for r in runs])
        rows.append([config, state, fmt(cpu[(state, config)], 1, " %"),
                     fmt(median([r[2] for r in runs]), 1, " %"),
                     fmt(median([r[1] for r in runs]), 1), str(len(runs))])
against = (open(os.path.join(out, "against")).read().strip()
           if os.path.exists(os.path.join(out, "against")) else None)
tables.append(("The real executable in Xvfb (medians): 10 s in the title menu, 5 s of play "
               "standing still, 10 s of play panning and shooting; game-1080 is the game's "
               "choice in a 1920x1080 screen, sdl-software-1080 SDL's software renderer there "
               "(SDL_RENDER_DRIVER=software, as the game drew before its own scaling); the "
               "others are in 1024x768" +
               (f"; before and before-1080 are the game of {against}" if against else ""),
               ["drawing", "state", "CPU of one core", "X server CPU", "frames shown/s", "runs"],
               rows))
peak = {c: median(v) for c, v in memory.items()}
tables.append(("Peak resident memory (VmHWM) of the real executable after menu and play (MB, median)",
               ["SDL renderer", "MB"],
               [[c, fmt(peak.get(c), 1)] for c in ["game", "opengl"]]))

# ---- Summary ----
mixer = cpu_us("BM_MixOneSecond/12")
summary = [
    ["play frame / memcpy floor (worst pan)", fmt(worst_floor, 2, "x"), "<= 1.2x",
     verdict(None if worst_floor is None else worst_floor <= 1.2)],
    ["play frame / SDL_BlitSurface (worst pan)", fmt(worst_sdl, 2, "x"), "< 1x",
     verdict(None if worst_sdl is None else worst_sdl < 1)],
    ["play frame / SDL with RLE keys (worst pan)", fmt(worst_rle, 2, "x"), "< 1x",
     verdict(None if worst_rle is None else worst_rle < 1)],
    ["mixer, 1 s of output, 12 voices", fmt(None if mixer is None else mixer / 1000, 3, " ms"),
     "< 1 ms", verdict(None if mixer is None else mixer < 1000)],
]
for key, label in [("headless", "start-up to title frame, headless"),
                   ("game", "start-up to title frame, SDL in Xvfb")]:
    v = startup[key]
    summary.append([label, fmt(v, 1, " ms"), "< 200 ms", verdict(None if v is None else v < 200)])
for state, label in [("play", "CPU while playing"), ("menu", "CPU in the title menu")]:
    v = cpu.get((state, "game"))
    summary.append([label, fmt(v, 1, " %"), "<= 10 %", verdict(None if v is None else v <= 10)])
for state, label in [("play", "CPU while playing, 1920x1080 scaled"),
                     ("menu", "CPU in the title menu, 1920x1080 scaled")]:
    v = cpu.get((state, "game-1080"))
    summary.append([label, fmt(v, 1, " %"), "<= 6 %", verdict(None if v is None else v <= 6)])
if against:
    # This build against the commit given, in the same run: the idle title
    # should cost next to nothing, play no more than before.
    for state, label, target, limit in [
            ("menu", "title menu, 1920x1080", "<= 0.1x", 0.1),
            ("stand", "play standing, 1920x1080", "<= 1x (no worse)", 1.1),
            ("play", "play panning, 1920x1080", "<= 1x (no worse)", 1.1)]:
        now, was = cpu.get((state, "game-1080")), cpu.get((state, "before-1080"))
        ratio = now / was if now is not None and was else None
        summary.append([f"{label}, against {against}", fmt(ratio, 2, "x"), target,
                        verdict(None if ratio is None else ratio <= limit)])
# Each scale and filter against smooth fit, drawn the same way.
scaled = [c for c in sorted({k[1] for k in sessions}) if c.startswith(("scale-", "software-"))]
if scaled:
    rows = []
    for config in scaled:
        base = "software-fit-smooth" if config.startswith("software-") else "scale-fit-smooth"
        runs = sessions.get(("play", config), [])
        now = median([r[0] for r in runs])
        was = median([r[0] for r in sessions.get(("play", base), [])])
        ratio = now / was if now is not None and was else None
        rows.append([config, fmt(now, 1, " %"), fmt(ratio, 2, "x"),
                     verdict(None if ratio is None else ratio <= 1.2), str(len(runs))])
    scaling_table = ("Play in Xvfb 1920x1080 with each scale and filter (median CPU of one core "
                     "over 10 s of play), against smooth fit drawn the same way (scale-: the "
                     "game's own scaler; software-: SDL's software renderer)",
                     ["scale and filter", "CPU while playing", "against smooth fit", "<= 1.2x",
                      "runs"], rows)
    tables.append(scaling_table)
v = peak.get("game")
summary.append(["peak resident memory", fmt(v, 1, " MB"), "< 64 MB",
                verdict(None if v is None else v < 64)])
# OpenGL on Mesa's llvmpipe, which the game avoids, for comparison only.
v = startup["opengl"]
summary.append(["start-up, OpenGL forced", fmt(v, 1, " ms"), "(comparison)", ""])
for state, label in [("play", "CPU while playing, OpenGL forced"),
                     ("menu", "CPU in the title menu, OpenGL forced")]:
    summary.append([label, fmt(cpu.get((state, "opengl")), 1, " %"), "(comparison)", ""])
summary.append(["peak resident memory, OpenGL forced", fmt(peak.get("opengl"), 1, " MB"),
                "(comparison)", ""])
tables.insert(0, ("Summary", ["measure", "figure", "target", "met"], summary))
# A run of the scaling sessions alone (--scaling) shows their table alone.
if scaled and not any(k[1] in configs for k in sessions):
    tables = [scaling_table]

machine = open(os.path.join(out, "machine")).read().split("\n")
before = open(os.path.join(out, "load-before")).read().strip()
about = (f"Machine: {machine[1]} ({machine[0]}), {machine[2]} cores, load average "
         f"{before} before and {machine[3]} after the run; SDL {machine[4]}. Renderers: "
         "game is the renderer the game chooses (SDL's software renderer where OpenGL "
         "would draw on the processor, as in Xvfb), OpenGL forced is "
         "SDL_RENDER_DRIVER=opengl (Mesa's llvmpipe in Xvfb).")


def text(tables):
    parts = [about, ""]
    for title, header, rows in tables:
        widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
        parts.append(title)
        for r in [header, ["-" * w for w in widths]] + rows:
            parts.append("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
        parts.append("")
    return "\n".join(parts)


def md(tables):
    parts = [about, ""]
    for title, header, rows in tables:
        parts.append(f"**{title}**")
        parts.append("")
        parts.append("| " + " | ".join(header) + " |")
        parts.append("|" + "|".join("---" for _ in header) + "|")
        for r in rows:
            parts.append("| " + " | ".join(str(c) for c in r) + " |")
        parts.append("")
    return "\n".join(parts)


print(text(tables))
if markdown:
    with open(markdown, "w") as f:
        f.write(md(tables))
    print(f"Markdown written to {markdown}")
