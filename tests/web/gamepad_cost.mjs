// What listening for gamepads costs the idle title: chromium polls the
// gamepads (a thread of its browser process, about 60 times a second) for
// as long as a shown page listens for "gamepadconnected" or has called
// navigator.getGamepads(). Measures the processor time of all of chromium's
// processes (user + system over wall time, percent of one core) while the
// page's title is left alone, in turn with the page as it is and with the
// page's gamepad listeners and getGamepads() taken away before its first
// script (no pad can then be found: a measurement, not a way to ship it).
// The polling thread's own share is given apart. ROUNDS rounds of both,
// SECONDS each (default 3 and 8); prints medians.
//
// node gamepad_cost.mjs PAGE_DIR [ROUNDS] [SECONDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, processTree, serve, sleep } from './page_support.mjs';

const [pageDir, roundsText, secondsText] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node gamepad_cost.mjs PAGE_DIR [ROUNDS] [SECONDS]');
  process.exit(2);
}
const rounds = Number(roundsText || 3);
const seconds = Number(secondsText || 8);

// Processor seconds (user + system) of the browser's processes, and of its
// threads named Gamepad*, read from /proc.
const ticks = (stat) => {
  const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(f[11]) + Number(f[12])) / 100;
};
function cpuSeconds(root) {
  const times = new Map();
  let gamepad = 0;
  for (const pid of processTree(root)) {
    try {
      times.set(pid, ticks(fs.readFileSync(`/proc/${pid}/stat`, 'utf8')));
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        if (stat.includes('(Gamepad')) gamepad += ticks(stat);
      }
    } catch (_) { /* ended meanwhile */ }
  }
  return { times, gamepad };
}

// Before the page's first script: no gamepad listener, no getGamepads().
const withoutGamepads = () => {
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, ...rest) {
    if (type === 'gamepadconnected' || type === 'gamepaddisconnected') return undefined;
    return add.call(this, type, ...rest);
  };
  navigator.getGamepads = () => [];
};

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-gamepad-cost-'));
const served = await serve(pageDir);
const browser = await launchChromium(work, { defaultViewport: { width: 1024, height: 820 } });
const results = { with: [], without: [] };
try {
  for (let round = 0; round < rounds; ++round) {
    for (const kind of ['with', 'without']) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      if (kind === 'without') await page.evaluateOnNewDocument(withoutGamepads);
      const cdp = await page.createCDPSession();
      const read = async (expression) => (await cdp.send('Runtime.evaluate', {
        expression, returnByValue: true })).result.value;
      await page.goto(`${served.url}?nosw`, { waitUntil: 'load' });
      for (const t0 = Date.now(); (await read('window.Module && Module.kastellonScreen')) !== 'title';) {
        if (Date.now() - t0 > 60000) throw new Error('no title');
        await sleep(100);
      }
      await sleep(2000); // the title settles into its idle wait
      const pid = browser.process().pid;
      const before = cpuSeconds(pid);
      const wall0 = Date.now();
      await sleep(seconds * 1000);
      const after = cpuSeconds(pid);
      const wall = (Date.now() - wall0) / 1000;
      let cpu = 0;
      for (const [p, s] of after.times) cpu += s - (before.times.get(p) || 0);
      results[kind].push({ cpu: (100 * cpu) / wall, gamepad: (100 * (after.gamepad - before.gamepad)) / wall });
      await context.close();
    }
  }
} finally {
  await browser.close();
  served.server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const line = (kind) => {
  const r = results[kind];
  return `${median(r.map((x) => x.cpu)).toFixed(1)} % of one core (gamepad thread ` +
    `${median(r.map((x) => x.gamepad)).toFixed(1)} %; runs ${r.map((x) => x.cpu.toFixed(1)).join(', ')})`;
};
console.log(`idle title, ${seconds} s each, median of ${rounds}:`);
console.log(`  listening for gamepads (as shipped): ${line('with')}`);
console.log(`  not listening (no pad could be found): ${line('without')}`);
