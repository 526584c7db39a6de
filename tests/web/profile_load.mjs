// Profiles the page's load in Debian's chromium with the processor slowed
// (RATE, default 4): the tasks longer than 50 ms from navigation until SETTLE
// ms after the first title frame (the browser's long-task entries), and the
// busy stretches of the page's thread with the functions that took the most
// of each (self time, from a sampling profile). WebAssembly functions show
// their names in a build linked with --profiling-funcs
// (docs/performance.md says how).
//
// node profile_load.mjs URL [RATE] [SETTLE_MS]   (URL: the served page, ?nosw)
// Prints a plain summary. KASTELLON_CHROMIUM_FLAGS adds flags to chromium's
// (for instance "--js-flags=--no-wasm-lazy-compilation", to see what
// compiling each WebAssembly function at its first call costs the load).
import puppeteer from 'puppeteer-core';

const [url, rateArg, settleArg] = process.argv.slice(2);
const rate = Number(rateArg || 4);
const settle = Number(settleArg || 3000);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = await puppeteer.launch({
  executablePath: process.env.KASTELLON_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [...(process.env.KASTELLON_CHROMIUM_FLAGS || '').split(' ').filter(Boolean), '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  defaultViewport: { width: 1024, height: 820 },
});
try {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
    }).observe({ entryTypes: ['longtask'] });
    window.firstFrame = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    // The first frame is whole when a write reaches its last row (the page
    // writes it in bands of rows, from the top).
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      const bottom = args.length >= 7 ? args[4] + args[6] : args[0].height;
      if (!window.firstFrame && bottom >= args[0].height) window.firstFrame = performance.now();
      return put.apply(this, args);
    };
  });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  // Read through the protocol without a user gesture (puppeteer's evaluate
  // makes one, which would count as the visitor's first input).
  const read = async (expression) => (await cdp.send('Runtime.evaluate', {
    expression, returnByValue: true })).result.value;
  await page.goto(url, { waitUntil: 'load' });
  for (const t0 = Date.now(); !(await read('window.firstFrame > 0'));) {
    if (Date.now() - t0 > 120000) throw new Error('no title frame');
    await sleep(50);
  }
  await sleep(settle);
  const { profile } = await cdp.send('Profiler.stop');
  const { tasks, firstFrame } = await read(
    '({ tasks: window.longTasks, firstFrame: window.firstFrame })');
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const name = (n) => {
    const f = n.callFrame;
    return `${f.functionName || '(anonymous)'} ${f.url ? f.url.replace(/.*\//, '') : ''}:${f.lineNumber}`;
  };
  // Sample times in the profile's clock (µs).
  const times = [];
  let t = profile.startTime;
  for (const d of profile.timeDeltas) { t += d; times.push(t); }
  console.log(`first title frame ${firstFrame.toFixed(0)} ms; ${tasks.length} long tasks; blocking ${tasks.reduce((s, [, d]) => s + Math.max(0, d - 50), 0).toFixed(0)} ms`);
  for (const [start, dur] of tasks) console.log(`  task at ${start.toFixed(0)} ms: ${dur.toFixed(0)} ms`);
  // Busy stretches in the profile (runs of samples with no idle one among
  // them: one task or several in a row) over 50 ms, with the functions that
  // took the most of each (self time).
  let runStart = -1, selfs = new Map(), runs = [];
  const flush = (end) => {
    if (runStart >= 0 && (end - runStart) / 1000 > 50) runs.push({ start: runStart, ms: (end - runStart) / 1000, selfs });
    runStart = -1; selfs = new Map();
  };
  for (let i = 0; i < profile.samples.length; i++) {
    const id = profile.samples[i];
    if (nodes.get(id).callFrame.functionName === '(idle)') { flush(times[i]); continue; }
    if (runStart < 0) runStart = times[i];
    const key = name(nodes.get(id));
    selfs.set(key, (selfs.get(key) || 0) + (profile.timeDeltas[i + 1] || 200) / 1000);
  }
  flush(times[times.length - 1]);
  for (const r of runs) {
    console.log(`busy ${r.ms.toFixed(0)} ms at +${((r.start - profile.startTime) / 1000).toFixed(0)} ms (profile time):`);
    [...r.selfs.entries()].sort((a, b) => b[1] - a[1]).slice(0, 12)
      .forEach(([k, v]) => console.log(`    ${v.toFixed(1).padStart(7)} ms  ${k}`));
  }
} finally {
  await browser.close();
}
