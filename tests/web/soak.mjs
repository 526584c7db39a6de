// The page's long run: the shipped demo played with "?timedemo" again and
// again in one tab of Debian's chromium (headless) for SECONDS, each run a
// fresh start of the program as "Play a demo" makes it. Every run must end
// as recorded. Memory is sampled every half second while a run plays and
// once after it ends: the program's WebAssembly memory, the tab's JavaScript
// heap in use (DevTools' Runtime.getHeapUsage) and the resident memory of
// all of chromium's processes. Prints a line every few runs and a summary.
//
// node soak.mjs PAGE_DIR DEMO SECONDS
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, processTree, serve, sleep } from './page_support.mjs';

const [pageDir, demo, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText);
if (!pageDir || !demo || !(seconds > 0)) {
  console.error('usage: node soak.mjs PAGE_DIR DEMO SECONDS');
  process.exit(2);
}
const demoText = fs.readFileSync(demo, 'utf8');
const demoName = path.basename(demo);

// Resident memory (VmRSS) of the browser's processes, in MB.
function residentMb(root) {
  const all = processTree(root);
  let kb = 0;
  for (const pid of all) {
    try {
      const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (m) kb += Number(m[1]);
    } catch (_) { /* ended meanwhile */ }
  }
  return kb / 1024;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-soak-web-'));
const served = await serve(pageDir);
const browser = await launchChromium(work);
const mb = (bytes) => bytes / (1024 * 1024);
const fmt = (x) => x.toFixed(1);
let failed = '';
const runs = [];
try {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  const read = async (expression) => (await cdp.send('Runtime.evaluate', {
    expression, returnByValue: true })).result.value;
  const sample = async () => {
    const wasm = await read('typeof HEAPU8 === "object" ? HEAPU8.buffer.byteLength : 0');
    const heap = await cdp.send('Runtime.getHeapUsage');
    return { wasm: mb(wasm || 0), js: mb(heap.usedSize), resident: residentMb(browser.process().pid) };
  };
  await page.goto(`${served.url}?nosw&timedemo`, { waitUntil: 'load' });
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    // What "Play a demo" leaves for the next start of the page: the demo
    // and the way to play it.
    await page.evaluate((name, text) => sessionStorage.setItem('kastellon-demo',
      JSON.stringify({ mode: 'timedemo', name, text })), demoName, demoText);
    await page.reload({ waitUntil: 'load' });
    const run = { wasm: 0, js: 0, resident: 0 };
    const began = Date.now();
    for (;;) {
      const s = await sample();
      for (const k of Object.keys(run)) run[k] = Math.max(run[k], s[k]);
      if (await read('!!(window.kastellon && window.kastellon.exited)')) break;
      if (Date.now() - began > 300000) throw new Error('a run took over 5 minutes');
      await sleep(500);
    }
    const line = await read('window.kastellon.demoLine || ""');
    if (!/^timedemo: .*ended as recorded/.test(line)) {
      failed = `run ${runs.length + 1}: ${line || 'no end line'}`;
      break;
    }
    // After the run, the garbage the run left collected.
    await cdp.send('HeapProfiler.collectGarbage');
    const after = await sample();
    runs.push({ peak: run, after, seconds: (Date.now() - began) / 1000, line });
    const n = runs.length;
    if (n === 1 || n % 5 === 0)
      console.log(`run ${n}: ${line.split(';')[0]}; peak WebAssembly ${fmt(run.wasm)} MB, ` +
                  `JS heap ${fmt(run.js)} MB, chromium resident ${fmt(run.resident)} MB; after: ` +
                  `JS heap ${fmt(after.js)} MB, resident ${fmt(after.resident)} MB`);
  }
} finally {
  await browser.close();
  served.server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
if (failed) {
  console.log(`FAILED: ${failed}`);
  process.exit(1);
}
if (!runs.length) {
  console.log('FAILED: no run ended');
  process.exit(1);
}
const first = runs[0], last = runs[runs.length - 1];
const most = (f) => Math.max(...runs.map(f));
console.log(`soak (page): ${runs.length} runs in ${seconds} s, each ended as recorded; ` +
  `WebAssembly memory at its peak ${fmt(first.peak.wasm)} MB first, ${fmt(last.peak.wasm)} MB last, ` +
  `${fmt(most((r) => r.peak.wasm))} MB most; JS heap after a run ${fmt(first.after.js)} MB first, ` +
  `${fmt(last.after.js)} MB last, ${fmt(most((r) => r.after.js))} MB most; chromium resident after ` +
  `a run ${fmt(first.after.resident)} MB first, ${fmt(last.after.resident)} MB last, ` +
  `${fmt(most((r) => r.after.resident))} MB most`);
