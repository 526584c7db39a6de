// Measures the browser build in Debian's chromium, headless (run by
// scripts/bench-web.sh, which prints the results as a table):
// - the time from navigation to the first title frame on the canvas, from a
//   fresh profile (nothing cached), median of LOADS loads;
// - frames per second and the longest gap between frames while playing
//   (Start, then panning, moving and shooting for PLAY_SECONDS);
// - the browser's processor time over wall time in that play (all of its
//   processes, in percent of one core);
// - the play frame benchmark page (build-web/bench), once.
// Frames are counted where SDL hands them to the canvas (putImageData).
//
// node bench.mjs PAGE_DIR BENCH_DIR LOADS PLAY_SECONDS
// Prints one JSON object.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageDir, benchDir, loadsArg, playArg] = process.argv.slice(2);
const loads = Number(loadsArg || 5);
const playSeconds = Number(playArg || 10);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-bench-web-'));

function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', dir], { stdio: ['ignore', 'pipe', 'ignore'] });
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`web server ended (${code})`)));
  });
}

// Every process of the browser: the one started and its descendants.
function processTree(root) {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch (_) { /* ended meanwhile */ }
  }
  const all = [root];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) || []));
  return all;
}
// Processor time (user + system) of those processes, in seconds.
function cpuSeconds(pids) {
  const tick = 100; // USER_HZ on Linux
  let total = 0;
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / tick;
    } catch (_) { /* ended meanwhile */ }
  }
  return total;
}

// Records when each frame reaches the canvas, from the page's first script on.
const recordFrames = () => {
  window.benchFrames = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.benchFrames.push(performance.now());
    return put.apply(this, args);
  };
};

async function main() {
  const { server, url } = await serve(pageDir);
  const browser = await puppeteer.launch({
    executablePath: process.env.KASTELLON_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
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
      await page.waitForFunction(() => window.benchFrames.length > 0, { timeout: 30000 });
      firstFrames.push(await page.evaluate(() => window.benchFrames[0]));
      await context.close();
    }
    firstFrames.sort((a, b) => a - b);
    result.firstTitleFrameMs = firstFrames[Math.floor(firstFrames.length / 2)];
    result.firstTitleFrameAllMs = firstFrames;

    // Play: Start, then pan both ways, move and shoot.
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(recordFrames);
    await page.goto(`${url}?nosw`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.benchFrames.length > 0, { timeout: 30000 });
    const header = await page.evaluate(() => document.querySelector('header').offsetHeight);
    await page.setViewport({ width: 1024, height: 768 + header });
    await sleep(500);
    const x0 = 512, y0 = header + 384;
    await page.mouse.move(x0, y0);
    await sleep(100);
    await page.mouse.move(x0, y0 - 100, { steps: 5 });
    await sleep(200);
    await page.mouse.down();
    await sleep(100);
    await page.mouse.up();
    await sleep(1000);
    const pids = processTree(browser.process().pid);
    const cpu0 = cpuSeconds(pids);
    const wall0 = Date.now();
    const frames0 = await page.evaluate(() => window.benchFrames.length);
    let x = x0, y = y0 - 100;
    while (Date.now() - wall0 < playSeconds * 1000) {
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
    const wall = (Date.now() - wall0) / 1000;
    const cpu = cpuSeconds(processTree(browser.process().pid)) - cpu0;
    const times = await page.evaluate((from) => window.benchFrames.slice(from), frames0);
    let longest = 0;
    for (let i = 1; i < times.length; i++) longest = Math.max(longest, times[i] - times[i - 1]);
    result.playSeconds = wall;
    result.framesPerSecond = (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000);
    result.longestFrameGapMs = longest;
    result.cpuPercent = (100 * cpu) / wall;
    await page.close();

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
