// Plays the browser build of Kastellon in Debian's chromium, headless, and
// checks what a player sees and hears: the title picture, a game started by a
// click on Start (counters 0000 and 34), a back-row soldier shot (0020), a
// held arrow key panning the view, Escape back to the title, Quit and the
// credits, the sound running after the first click, a reload starting anew
// and the page starting again without a network (from its offline cache);
// then a whole round with a scripted gamepad (the Gamepad API replaced by
// the page's own): the stick onto Start and A, a back-row soldier aimed at
// with the stick and shot with A, a shoulder button panning, B to the title.
//
// node browser_test.mjs PAGE_DIR RUN_DIR PROBE TITLE.ppm CREDITS.ppm ARTIFACTS_DIR
//   PAGE_DIR   the built page (scripts/web.sh prints it)
//   RUN_DIR    the generated pictures (Bilder/), for reading the counters
//   PROBE      the end-to-end tests' screen probe (compare, counter, same)
//   TITLE.ppm, CREDITS.ppm  the headless device's frames of the same moments
// Screenshots and the canvas of a failed step are kept in ARTIFACTS_DIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { grab as grabCanvas, serve, sleep } from './page_support.mjs';

const [pageDir, runDir, probe, titleRef, creditsRef, artifacts] = process.argv.slice(2);
if (!artifacts) {
  console.error('usage: node browser_test.mjs PAGE_DIR RUN_DIR PROBE TITLE.ppm CREDITS.ppm ARTIFACTS_DIR');
  process.exit(2);
}
const chromium = process.env.KASTELLON_CHROMIUM || '/usr/bin/chromium';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-web-'));
const shotPath = path.join(work, 'canvas.ppm');

let server, browser, page, step = 'start';

// The page's own folder on a free port of 127.0.0.1.
async function startServer() {
  const served = await serve(pageDir);
  server = served.server;
  return Number(new URL(served.url).port);
}

// The canvas as a PPM picture (the probe's input).
const grab = (file = shotPath) => grabCanvas(page, file);

function runProbe(...args) {
  try {
    return { ok: true, out: execFileSync(probe, args, { encoding: 'utf8' }).trim() };
  } catch (e) {
    return { ok: false, out: String(e.stdout || '').trim() };
  }
}

// Waits until `check` (given a fresh grab) holds, or fails with `what`.
async function waitFor(what, check, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last = '';
  for (;;) {
    await grab();
    const result = check();
    if (result === true) return;
    last = result;
    if (Date.now() > end) throw new Error(`${what} (last: ${last})`);
    await sleep(150);
  }
}

const same = (ref, percent) => () => {
  const r = runProbe('same', shotPath, ref, String(percent));
  return r.ok || r.out;
};
const counter = (which, want) => () => {
  const got = runProbe('counter', shotPath, runDir, which).out;
  return got === want || `${which} ${got}`;
};
const shows = (picture, x, y, limit) => () => {
  const d = Number(runProbe('compare', shotPath, path.join(runDir, 'Bilder', picture), String(x), String(y)).out);
  return d <= limit || `${picture} differs by ${d}`;
};

// Moves the pointer by (dx, dy) canvas pixels, in small steps as a hand does.
let pointer = null;
async function move(dx, dy) {
  const box = await canvasBox();
  if (!pointer) pointer = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const scale = box.width / 1024;
  const steps = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 20));
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(pointer.x + (dx * scale * i) / steps, pointer.y + (dy * scale * i) / steps);
    await sleep(20);
  }
  pointer = { x: pointer.x + dx * scale, y: pointer.y + dy * scale };
  await sleep(200);
}
async function click() {
  await page.mouse.down();
  await sleep(120);
  await page.mouse.up();
  await sleep(400);
}
async function canvasBox() {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
}

// A gamepad in the standard layout that the page's Gamepad API reports in
// place of any real one, announced with gamepadconnected as a browser does.
async function plugGamepad() {
  await page.evaluate(() => {
    const pad = {
      id: 'Scripted gamepad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: performance.now(), axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    Object.defineProperty(navigator, 'getGamepads', { value: () => [pad, null, null, null],
                                                      configurable: true });
    // Every change gets a new timestamp: that is how a page sees the state move.
    window.testPad = {
      axis(i, v) { pad.axes[i] = v; pad.timestamp = performance.now(); },
      button(i, down) {
        pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp = performance.now();
      },
    };
    const event = new Event('gamepadconnected');
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  });
  // SDL takes the first value a stick reports in the browser for its resting
  // place and sends nothing for it. A real stick is never quite still; this
  // one first stirs a hair off centre (well inside the dead zone), so that
  // the first real push is seen at once.
  await sleep(200);
  await page.evaluate(() => { window.testPad.axis(0, 0.002); window.testPad.axis(1, 0.002); });
  await sleep(200);
  await page.evaluate(() => { window.testPad.axis(0, 0); window.testPad.axis(1, 0); });
  await sleep(200);
}
const PAD_A = 0, PAD_B = 1, PAD_RIGHT_SHOULDER = 5;
// Pushes the stick along one axis (0 across, 1 down) for `ms`, timed inside
// the page. Pushed 0.58 of the way the crosshair moves 256 pixels a second.
async function pushStick(axis, value, ms) {
  await page.evaluate((axis, value, ms) => new Promise((resolve) => {
    window.testPad.axis(axis, value);
    setTimeout(() => { window.testPad.axis(axis, 0); resolve(); }, ms);
  }), axis, value, ms);
  await sleep(200);
}
async function padButton(button, holdMs = 120) {
  await page.evaluate((b) => window.testPad.button(b, true), button);
  await sleep(holdMs);
  await page.evaluate((b) => window.testPad.button(b, false), button);
  await sleep(400);
}

// The page's "Play" (or "Continue") over the picture, pressed where the
// pointer is: it captures the mouse and is not passed to the game.
async function pressPlay() {
  const shown = await page.evaluate(() =>
    getComputedStyle(document.getElementById('play')).display !== 'none');
  if (!shown) return;
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  await sleep(300);
}

// The page loaded, the canvas at 1:1 so that pointer motion is exact.
async function load(how) {
  pointer = null;
  await how();
  const header = await page.evaluate(() => document.querySelector('header').offsetHeight);
  await page.setViewport({ width: 1024, height: 768 + header });
  await waitFor('the title picture on the canvas', same(titleRef, 99), 30000);
  // The pointer enters the canvas where it will be: the game takes the first
  // position as where the pointer is, without motion.
  await move(0, 0);
  await pressPlay();
}

async function main() {
  const port = await startServer();
  const url = `http://127.0.0.1:${port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    defaultViewport: { width: 1024, height: 820 },
  });
  page = await browser.newPage();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push(`page error: ${e.message}`));
  process.on('exit', () => {
    if (process.exitCode) fs.writeFileSync(path.join(artifacts, 'console.txt'), consoleLines.join('\n') + '\n');
  });

  step = 'title';
  const t0 = Date.now();
  await load(() => page.goto(url, { waitUntil: 'load' }));
  console.log(`title shown ${Date.now() - t0} ms after navigation`);

  step = 'start';
  // Up onto Start (the crosshair starts at (500, 340)); the click starts a
  // game and is the gesture that lets the sound start.
  await move(0, -100);
  await waitFor('Start lit under the crosshair', shows('Haupt/Knopf1.bmp', 361, 193, 20));
  await click();
  await waitFor('a new game', counter('score', '0000'));
  await waitFor('a full magazine', counter('ammo', '34'));

  step = 'sound';
  const state = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                          Module.SDL2.audioContext.state);
  if (state !== 'running') throw new Error(`the AudioContext is ${state} after the first click`);
  // An analyser on the game's output node, read while the shot sounds.
  await page.evaluate(() => {
    const sdl = Module.SDL2;
    const analyser = sdl.audioContext.createAnalyser();
    analyser.fftSize = 2048;
    sdl.audio.scriptProcessorNode.connect(analyser);
    const buffer = new Float32Array(analyser.fftSize);
    window.testPeak = 0;
    window.testTimer = setInterval(() => {
      analyser.getFloatTimeDomainData(buffer);
      for (const v of buffer) window.testPeak = Math.max(window.testPeak, Math.abs(v));
    }, 20);
  });

  step = 'shot';
  // A back-row soldier stands at 510..548 x 107..222 at the first pan.
  await move(29, -175);
  await click();
  await waitFor('the soldier hit', counter('score', '0020'));
  await waitFor('one shot used', counter('ammo', '33'));
  await sleep(300);
  const peak = await page.evaluate(() => { clearInterval(window.testTimer); return window.testPeak; });
  if (!(peak > 0.01)) throw new Error(`the sound output is silent (peak ${peak})`);

  step = 'pan';
  const before = Number(runProbe('compare', await grab(), path.join(runDir, 'Bilder/Hintergrund/Himmel.bmp'), '0', '0').out);
  await page.keyboard.down('ArrowRight');
  await sleep(600);
  await page.keyboard.up('ArrowRight');
  await waitFor('the view panned', () => {
    const d = Number(runProbe('compare', shotPath, path.join(runDir, 'Bilder/Hintergrund/Himmel.bmp'), '0', '0').out);
    return d >= before + 3 || `sky difference ${d}, ${before} before`;
  });

  step = 'escape';
  await page.keyboard.down('Escape');
  await sleep(200);
  await page.keyboard.up('Escape');
  await waitFor('the title again', shows('Haupt/Hauptbild.bmp', 0, 0, 20));

  step = 'quit';
  // Quit (361..656 x 397..476) from about (529, 165); the mouse captured
  // again if Escape released it.
  await pressPlay();
  await move(-29, 270);
  await click();
  await waitFor('the credits', same(creditsRef, 99));
  await click();
  await page.waitForFunction(() => window.kastellon && window.kastellon.exited, { timeout: 10000 });

  step = 'reload';
  await load(() => page.reload({ waitUntil: 'load' }));

  step = 'offline';
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
                             { timeout: 10000 });
  await page.setOfflineMode(true);
  server.kill();
  await load(() => page.reload({ waitUntil: 'load' }));

  step = 'gamepad start';
  // The crosshair starts at (500, 340); 100 pixels up at 256 a second is Start.
  await plugGamepad();
  const half = 0.58;
  await pushStick(1, -half, 390);
  await waitFor('Start lit under the stick\'s crosshair', shows('Haupt/Knopf1.bmp', 361, 193, 20));
  await padButton(PAD_A);
  await waitFor('a new game by the gamepad', counter('score', '0000'));
  await waitFor('a full magazine', counter('ammo', '34'));

  step = 'gamepad shot';
  // A new game puts the crosshair at (500, 340); the soldier at 510..548 x
  // 107..222 is 29 right and 175 up.
  await pushStick(0, half, 113);
  await pushStick(1, -half, 684);
  await padButton(PAD_A);
  await waitFor('the soldier hit with A', counter('score', '0020'));
  await waitFor('one shot used', counter('ammo', '33'));

  step = 'gamepad pan';
  const sky = Number(runProbe('compare', await grab(), path.join(runDir, 'Bilder/Hintergrund/Himmel.bmp'), '0', '0').out);
  await padButton(PAD_RIGHT_SHOULDER, 600);
  await waitFor('the view panned by the shoulder button', () => {
    const d = Number(runProbe('compare', shotPath, path.join(runDir, 'Bilder/Hintergrund/Himmel.bmp'), '0', '0').out);
    return d >= sky + 3 || `sky difference ${d}, ${sky} before`;
  });

  step = 'gamepad back';
  await padButton(PAD_B);
  await waitFor('the title again after B', shows('Haupt/Hauptbild.bmp', 0, 0, 20));

  console.log(`PASS: title, Start 0000/34, shot 0020/33, pan, Escape, Quit, credits, exit, ` +
              `sound ${state} (peak ${peak.toFixed(3)}), reload, offline; ` +
              `gamepad: Start, shot 0020/33, pan, B`);
}

main().then(() => { process.exitCode = 0; }, async (e) => {
  console.error(`FAIL at ${step}: ${e.message}`);
  process.exitCode = 1;
  try {
    fs.mkdirSync(artifacts, { recursive: true });
    if (fs.existsSync(shotPath)) fs.copyFileSync(shotPath, path.join(artifacts, `${step}-canvas.ppm`));
    if (page) await page.screenshot({ path: path.join(artifacts, `${step}-page.png`) });
  } catch (_) { /* keep the first error */ }
}).finally(async () => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.kill();
  fs.rmSync(work, { recursive: true, force: true });
});
