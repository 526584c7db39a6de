// Measures the browser build in Debian's chromium, headless (run by
// scripts/bench-web.sh, which prints the results as a table):
// - the time from navigation to the first title frame on the canvas, from a
//   fresh profile (nothing cached), median of LOADS loads, and when each of
//   the three downloads (script, code, data) started and ended in one load;
// - the browser's processor time over wall time (all of its processes, in
//   percent of one core) on a reference page that only writes a changing
//   1024 x 768 picture to a canvas of that size 33 times a second, on a page
//   that only plays sound, then on the game's idle title, in play, and in
//   play with the tab hidden, each with the gamepad polling's share apart;
// - play in a 1920 x 1080 window with each scale and filter;
// - frames per second and the longest gap between frames while playing
//   (Start, then panning, moving and shooting for PLAY_SECONDS), also with
//   the processor slowed four times (Emulation.setCPUThrottlingRate);
// - the play frame benchmark page (build-web/bench), once.
// Frames are counted where SDL hands them to the canvas (putImageData).
//
// node bench.mjs PAGE_DIR BENCH_DIR LOADS PLAY_SECONDS
// Prints one JSON object.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, processTree, serve, sleep } from './page_support.mjs';

const [pageDir, benchDir, loadsArg, playArg] = process.argv.slice(2);
const loads = Number(loadsArg || 5);
const playSeconds = Number(playArg || 10);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-bench-web-'));

// Processor time (user + system) of each of those processes, in seconds.
function cpuSeconds(pids) {
  const tick = 100; // USER_HZ on Linux
  const times = new Map();
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      times.set(pid, (Number(fields[11]) + Number(fields[12])) / tick);
    } catch (_) { /* ended meanwhile */ }
  }
  return times;
}
// The processor time taken between two readings: by the processes there at
// the end (a process that ended meanwhile, as a closed page's does, would
// otherwise take its whole past time away).
function cpuTaken(before, after) {
  let total = 0;
  for (const [pid, seconds] of after) total += seconds - (before.get(pid) || 0);
  return total;
}

// Processor time of the browser's gamepad polling thread (it runs while a
// page listens for gamepads and is shown), in seconds.
function gamepadSeconds(pid) {
  let total = 0;
  try {
    for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
      const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
      if (!stat.includes('(Gamepad')) continue;
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / 100;
    }
  } catch (_) { /* ended meanwhile */ }
  return total;
}

// The browser's processor time over wall time while `during` runs, in
// percent of one core (`cpu`), and its gamepad polling thread's (`gamepad`).
async function cpuPercent(browser, during) {
  const pid = browser.process().pid;
  const cpu0 = cpuSeconds(processTree(pid));
  const pad0 = gamepadSeconds(pid);
  const wall0 = Date.now();
  await during();
  const cpu = cpuTaken(cpu0, cpuSeconds(processTree(pid)));
  const wall = (Date.now() - wall0) / 1000;
  return { cpu: (100 * cpu) / wall, gamepad: (100 * (gamepadSeconds(pid) - pad0)) / wall };
}
const measureSeconds = 8;
// The share over `measureSeconds` with the page left alone.
const idleCpuPercent = (browser) => cpuPercent(browser, () => sleep(measureSeconds * 1000));
// Reads an expression's value in the page without a user gesture:
// puppeteer's evaluate makes one, which the page would take for the
// visitor's first input (and open its sound output).
async function reader(page) {
  const cdp = await page.createCDPSession();
  return async (expression) => (await cdp.send('Runtime.evaluate', {
    expression, returnByValue: true })).result.value;
}
// Waits until `expression` is true, read without a user gesture.
async function waitQuietly(read, expression, timeout) {
  for (const t0 = Date.now(); !(await read(expression));) {
    if (Date.now() - t0 > timeout) throw new Error(`timed out waiting for ${expression}`);
    await sleep(50);
  }
}
// The same for the game's page, with the canvas writes meanwhile.
async function idleGame(browser, read) {
  const frames0 = await read('window.benchFrames.length');
  const share = await idleCpuPercent(browser);
  share.writes = (await read('window.benchFrames.length')) - frames0;
  return share;
}

// Records when each frame reaches the canvas, from the page's first script
// on, and when the first write reached the picture's last row: the page
// writes its first frame in bands of rows, from the top, so that is when the
// first title frame is whole.
const recordFrames = () => {
  window.benchFrames = [];
  window.benchFirstWhole = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const now = performance.now();
    window.benchFrames.push(now);
    const image = args[0];
    const bottom = args.length >= 7 ? args[4] + args[6] : image.height;
    if (!window.benchFirstWhole && bottom >= image.height) window.benchFirstWhole = now;
    return put.apply(this, args);
  };
};

async function main() {
  const { server, url } = await serve(pageDir);
  const browser = await launchChromium(work, {
    flags: ['--disable-quic'],
    defaultViewport: { width: 1024, height: 820 },
  });
  const result = {};
  try {
    // Page load to the first title frame, each from an empty cache.
    const firstFrames = [];
    for (let i = 0; i < loads; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(recordFrames);
      await page.goto(`${url}?nosw`, { waitUntil: 'load' });
      await page.waitForFunction(() => window.benchFirstWhole > 0, { timeout: 30000 });
      firstFrames.push(await page.evaluate(() => window.benchFirstWhole));
      await context.close();
    }
    firstFrames.sort((a, b) => a - b);
    result.firstTitleFrameMs = firstFrames[Math.floor(firstFrames.length / 2)];
    result.firstTitleFrameAllMs = firstFrames;

    // How the three downloads overlapped in the last load: each one's start
    // and end (ms from the page's own request), seen as the browser reports
    // them to this script (the page's worker fetches the code and the data,
    // which the page's resource timing does not list).
    {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(recordFrames);
      const seen = new Map();
      let origin = 0;
      page.on('request', (r) => {
        const name = new URL(r.url()).pathname.slice(1);
        if (r.isNavigationRequest() && !origin) origin = Date.now();
        if (/^kastellon\.(js|wasm|data)/.test(name)) seen.set(name, { name, start: Date.now() - origin });
      });
      page.on('requestfinished', (r) => {
        const entry = seen.get(new URL(r.url()).pathname.slice(1));
        if (entry) entry.end = Date.now() - origin;
      });
      await page.goto(`${url}?nosw`, { waitUntil: 'load' });
      await page.waitForFunction(() => window.benchFirstWhole > 0, { timeout: 30000 });
      result.downloads = [...seen.values()].filter((d) => d.end !== undefined);
      result.downloadsFirstFrameMs = await page.evaluate(() => window.benchFirstWhole);
      await context.close();
    }

    // The reference: a page that only writes a changing 1024 x 768 picture
    // (two pictures in turn, made beforehand) to a canvas of that size 33
    // times a second.
    const header = await (async () => {
      const page = await browser.newPage();
      await page.goto(`${url}?nosw`, { waitUntil: 'load' });
      const h = await page.evaluate(() => document.querySelector('header').offsetHeight);
      await page.close();
      return h;
    })();
    const viewport = { width: 1024, height: 768 + header };
    // The browser with an empty page, for scale.
    {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await sleep(1000);
      result.blankCpuPercent = (await idleCpuPercent(browser)).cpu;
      await page.close();
    }
    {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.setContent(`<!doctype html><body style="margin:0;background:#111">
        <canvas id="c" width="1024" height="768" style="display:block;margin-top:${header}px"></canvas>
        <script>
          const context = document.getElementById('c').getContext('2d');
          const pictures = [0, 1].map((k) => {
            const image = context.createImageData(1024, 768);
            for (let i = 0; i < image.data.length; i += 4) {
              const p = i >> 2;
              image.data[i] = ((p % 1024) + k * 97) & 255;
              image.data[i + 1] = ((p >> 10) + k * 53) & 255;
              image.data[i + 2] = (p * 7 + k * 31) & 255;
              image.data[i + 3] = 255;
            }
            return image;
          });
          let n = 0;
          setInterval(() => context.putImageData(pictures[n++ & 1], 0, 0), 30);
        </script></body>`);
      await sleep(1000);
      result.referenceCpuPercent = (await idleCpuPercent(browser)).cpu;
      await page.close();
    }

    // The game: the idle title, play, play in a hidden tab, and play with
    // the processor slowed four times (a phone's speed).
    const page = await browser.newPage();
    const read = await reader(page);
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(recordFrames);
    await page.goto(`${url}?nosw`, { waitUntil: 'load' });
    await waitQuietly(read, 'window.benchFrames.length > 0', 30000);
    await sleep(1000);
    const idleTitle = await idleGame(browser, read);
    result.idleTitleCpuPercent = idleTitle.cpu;
    result.idleTitleGamepadPercent = idleTitle.gamepad;
    result.idleTitleCanvasWrites = idleTitle.writes;
    result.idleTitleSound = await read(
      "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");

    const x0 = 512, y0 = header + 384;
    // "Play" over the picture, then Start.
    await page.mouse.move(x0, y0);
    await page.mouse.click(x0, y0);
    await sleep(300);

    // The title again, now with the sound allowed by that click (the game
    // rests it while nothing plays).
    await sleep(2500);
    const titleClicked = await idleGame(browser, read);
    result.titleClickedCpuPercent = titleClicked.cpu;
    result.titleClickedGamepadPercent = titleClicked.gamepad;
    result.titleClickedCanvasWrites = titleClicked.writes;
    result.titleClickedSound = await page.evaluate(() => Module.kastellonSoundResting ? 'resting' :
      (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    await page.mouse.move(x0, y0 - 100, { steps: 5 });
    await sleep(200);
    await page.mouse.down();
    await sleep(100);
    await page.mouse.up();
    await sleep(1000);
    let x = x0, y = y0 - 100;
    // Pans both ways, moves and shoots until `seconds` have passed.
    const play = async (seconds) => {
      const wall0 = Date.now();
      while (Date.now() - wall0 < seconds * 1000) {
        const key = ((Date.now() - wall0) / 2000) % 2 < 1 ? 'ArrowRight' : 'ArrowLeft';
        await page.keyboard.down(key);
        for (let i = 0; i < 10; i++) {
          x += i < 5 ? 8 : -8;
          await page.mouse.move(x, y);
          await sleep(40);
        }
        await page.keyboard.up(key);
        await page.mouse.down();
        await sleep(60);
        await page.mouse.up();
        await sleep(100);
      }
    };
    const frameRate = async (seconds) => {
      const frames0 = await page.evaluate(() => window.benchFrames.length);
      const wall0 = Date.now();
      const { cpu, gamepad } = await cpuPercent(browser, () => play(seconds));
      const wall = (Date.now() - wall0) / 1000;
      const times = await page.evaluate((from) => window.benchFrames.slice(from), frames0);
      let longest = 0;
      for (let i = 1; i < times.length; i++) longest = Math.max(longest, times[i] - times[i - 1]);
      return { wall, cpu, gamepad, longest,
               fps: (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000) };
    };
    const played = await frameRate(playSeconds);
    result.playSeconds = played.wall;
    result.framesPerSecond = played.fps;
    result.longestFrameGapMs = played.longest;
    result.cpuPercent = played.cpu;
    result.playGamepadPercent = played.gamepad;

    // Play in a 1920 x 1080 window with each scale and filter, chosen in
    // the Settings dialog as a player does, against smooth fit: three
    // rounds of every one in turn, so that a change of the machine's load
    // falls on all alike; each one's figures are the means of its rounds.
    await page.setViewport({ width: 1920, height: 1080 });
    await sleep(500);
    const choose = (scale, filter) => page.evaluate((scale, filter) => {
      document.getElementById('settings').click();
      for (const [id, value] of [['set-scale', scale], ['set-filter', filter]]) {
        const e = document.getElementById(id);
        e.value = value;
        e.dispatchEvent(new Event('change', { bubbles: true }));
      }
      document.getElementById('settings-dialog').close();
      document.getElementById('canvas').focus();
      const r = document.getElementById('canvas').getBoundingClientRect();
      const sharp = document.getElementById('sharp-picture');
      return `${Math.round(r.width)} x ${Math.round(r.height)}` +
             (sharp.hidden ? '' : `, drawn at ${sharp.width} x ${sharp.height}`);
    }, scale, filter);
    const ways = [['fit', 'smooth'], ['fit', 'sharp'], ['integer', 'smooth'], ['integer', 'sharp'],
                  ['stretch', 'smooth'], ['stretch', 'sharp']]
      .map(([scale, filter]) => ({ scale, filter, cpus: [], fpss: [], screens: [] }));
    const roundSeconds = Math.max(4, playSeconds / 2);
    for (let round = 0; round < 3; round++) {
      for (const way of ways) {
        way.picture = await choose(way.scale, way.filter);
        await sleep(500);
        const { cpu, fps } = await frameRate(roundSeconds);
        way.cpus.push(cpu);
        way.fpss.push(fps);
        way.screens.push(await page.evaluate(() => Module.kastellonScreen));
      }
    }
    const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;
    result.scales = ways.map((way) => ({
      scale: way.scale, filter: way.filter, picture: way.picture, cpu: mean(way.cpus),
      cpus: way.cpus, fps: mean(way.fpss), screen: [...new Set(way.screens)].join(' '),
    }));
    await choose('fit', 'smooth');
    await page.evaluate(() => localStorage.removeItem('kastellon-settings'));
    await page.setViewport(viewport);
    await sleep(500);

    // Slowed four times: the frame rate the page holds.
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await sleep(1000);
    const slowed = await frameRate(playSeconds);
    await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    result.throttledFramesPerSecond = slowed.fps;
    result.throttledLongestFrameGapMs = slowed.longest;

    // Hidden: another tab in front while the game plays on (a held arrow
    // key pans meanwhile).
    const front = await browser.newPage();
    await front.bringToFront();
    await sleep(1000);
    result.hiddenState = await page.evaluate(() => document.visibilityState);
    const hidden = await idleGame(browser, read);
    result.hiddenCpuPercent = hidden.cpu;
    result.hiddenGamepadPercent = hidden.gamepad;
    result.hiddenCanvasWrites = hidden.writes;
    await front.close();

    await page.close();

    // A page that only plays a sound (a quiet noise, looped, through Web
    // Audio): what the browser's sound output alone costs, once a click has
    // let it start. Measured after the game: the sound service keeps
    // running a while after the page has gone.
    {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.setContent(`<!doctype html><body style="margin:0;background:#111">
        <button id="b" style="width:200px;height:100px">sound</button>
        <script>
          document.getElementById('b').onclick = () => {
            const audio = new AudioContext();
            const noise = audio.createBuffer(2, audio.sampleRate, audio.sampleRate);
            for (let c = 0; c < 2; c++) {
              const data = noise.getChannelData(c);
              for (let i = 0; i < data.length; i++) data[i] = (Math.random() - 0.5) * 0.05;
            }
            const source = audio.createBufferSource();
            source.buffer = noise;
            source.loop = true;
            source.connect(audio.destination);
            source.start();
            window.soundState = () => audio.state;
          };
        </script></body>`);
      await page.mouse.click(100, 50);
      await sleep(1000);
      result.soundState = await page.evaluate(() => window.soundState && window.soundState());
      result.soundCpuPercent = (await idleCpuPercent(browser)).cpu;
      await page.close();
    }

    // The play frame benchmark page.
    if (benchDir && fs.existsSync(path.join(benchDir, 'kastellon_frame_bench.js'))) {
      const bench = await serve(benchDir);
      try {
        const benchPage = await browser.newPage();
        await benchPage.goto(bench.url, { waitUntil: 'load' });
        await benchPage.waitForFunction(() => window.benchDone, { timeout: 120000 });
        result.frameBench = await benchPage.evaluate(() => window.benchLines);
      } finally {
        bench.server.kill();
      }
    }
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(JSON.stringify(result));
}

main().catch((e) => {
  console.error(`bench.mjs: ${e.message}`);
  process.exit(1);
});
