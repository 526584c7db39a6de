// Traces the page's load in Debian's chromium (headless, the processor not
// slowed) from navigation until SETTLE ms after the first whole title frame,
// LOADS times, and prints for each load the tasks of the page's thread that
// a phone four times slower would see as long (over 50 ms there: over
// 12.5 ms of the thread's own processor time here), each with what ran in
// it: the browser compiling WebAssembly functions at their first call, the
// page's scripts, timers and events. Then the blocking time such a phone
// would see (the parts over 50 ms, summed), as Lighthouse's mobile preset
// simulates it, and the longest task.
//
// The tasks are measured in the thread's own processor time (the trace's
// thread clock), not wall time, so other programs on a busy machine do not
// lengthen them; their sum, not their spread, is what a slow phone pays.
//
// node trace_load.mjs URL [LOADS] [SETTLE_MS]   (URL: the served page, ?nosw)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, sleep } from './page_support.mjs';

const [url, loadsArg, settleArg] = process.argv.slice(2);
if (!url) {
  console.error('usage: node trace_load.mjs URL [LOADS] [SETTLE_MS]');
  process.exit(2);
}
const loads = Number(loadsArg || 3);
const settle = Number(settleArg || 1500);
const slowdown = 4;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-trace-load-'));

function summarise(events) {
  const threads = new Map();
  for (const e of events)
    if (e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain')
      threads.set(`${e.pid}:${e.tid}`, 0);
  const tasks = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (!threads.has(key) || e.ph !== 'X' || e.name !== 'RunTask') continue;
    threads.set(key, threads.get(key) + (e.tdur || 0));
    if (!tasks.has(key)) tasks.set(key, []);
    tasks.get(key).push(e);
  }
  // The page's renderer is the one that compiled WebAssembly on its main
  // thread (others, with pages of the browser's own, may run meanwhile).
  const compiling = events.find((e) => e.name === 'wasm.CompileLazy' &&
                                       threads.has(`${e.pid}:${e.tid}`));
  const main = compiling ? `${compiling.pid}:${compiling.tid}`
                         : [...threads.entries()].sort((a, b) => b[1] - a[1])[0][0];
  const inside = events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X');
  const rows = [];
  for (const task of tasks.get(main)) {
    const ms = (task.tdur || 0) / 1000;
    if (ms * slowdown <= 50) continue;
    const within = inside.filter((e) => e !== task && e.ts >= task.ts &&
                                        e.ts + (e.dur || 0) <= task.ts + task.dur);
    const sum = (name) => within.filter((e) => e.name === name)
      .reduce((s, e) => s + (e.tdur || 0) / 1000, 0);
    const what = within.filter((e) => ['FunctionCall', 'TimerFire', 'EventDispatch',
                                       'EvaluateScript', 'ParseHTML'].includes(e.name))
      .map((e) => {
        const d = (e.args && e.args.data) || {};
        return `${e.name}${d.functionName ? ' ' + d.functionName : ''}${d.url ? ' ' + d.url.replace(/.*\//, '').replace(/\?.*/, '') : ''}${d.type ? ' ' + d.type : ''}`;
      })[0] || 'the browser\'s own work';
    rows.push({ at: task.ts, ms, compile: sum('wasm.CompileLazy'), count: within.filter((e) => e.name === 'wasm.CompileLazy').length, what });
  }
  const t0 = Math.min(...tasks.get(main).map((e) => e.ts));
  return { rows, t0 };
}

const browser = await launchChromium(work, { defaultViewport: { width: 1024, height: 820 } });
const totals = [];
try {
  for (let load = 0; load < loads; ++load) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      window.firstWhole = 0;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const bottom = args.length >= 7 ? args[4] + args[6] : args[0].height;
        if (!window.firstWhole && bottom >= args[0].height) window.firstWhole = performance.now();
        return put.apply(this, args);
      };
    });
    const cdp = await page.createCDPSession();
    const read = async (expression) => (await cdp.send('Runtime.evaluate', {
      expression, returnByValue: true })).result.value;
    const file = path.join(work, `trace-${load}.json`);
    await page.tracing.start({ path: file, categories: ['devtools.timeline', 'v8.wasm',
      'disabled-by-default-devtools.timeline', 'toplevel'] });
    await page.goto(url, { waitUntil: 'load' });
    for (const t0 = Date.now(); !(await read('window.firstWhole > 0'));) {
      if (Date.now() - t0 > 120000) throw new Error('no title frame');
      await sleep(50);
    }
    await sleep(settle);
    await page.tracing.stop();
    await context.close();
    const trace = JSON.parse(fs.readFileSync(file, 'utf8'));
    const { rows, t0 } = summarise(trace.traceEvents || trace);
    const blocking = rows.reduce((s, r) => s + Math.max(0, r.ms * slowdown - 50), 0);
    const longest = Math.max(0, ...rows.map((r) => r.ms * slowdown));
    totals.push({ blocking, longest });
    console.log(`load ${load + 1}: ${rows.length} tasks over 50 ms at ${slowdown}x; blocking ` +
                `${blocking.toFixed(0)} ms, longest ${longest.toFixed(0)} ms (at ${slowdown}x)`);
    for (const r of rows)
      console.log(`  +${((r.at - t0) / 1000).toFixed(0)} ms: ${r.ms.toFixed(1)} ms ` +
                  `(${(r.ms * slowdown).toFixed(0)} at ${slowdown}x), WebAssembly compiled ` +
                  `${r.compile.toFixed(1)} ms in ${r.count} functions; ${r.what}`);
  }
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`median of ${loads}: blocking ${median(totals.map((t) => t.blocking)).toFixed(0)} ms, ` +
            `longest task ${median(totals.map((t) => t.longest)).toFixed(0)} ms (at ${slowdown}x)`);
