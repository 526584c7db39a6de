// Profiles play in the page in Debian's chromium with the processor slowed
// (RATE, default 4): "Play", Start, then SECONDS (default 6) of panning,
// moving and shooting, as scripts/bench-web.sh plays; prints the frames a
// second at the canvas, the sound output's state and rate, and the
// functions that took the page's thread the most (self time, from a
// sampling profile). WebAssembly functions show their names in a build
// linked with --profiling-funcs (docs/performance.md says how).
//
// node profile_play.mjs URL [RATE] [SECONDS]   (URL: the served page, ?nosw)
import puppeteer from 'puppeteer-core';
const [url, rateArg, secondsArg] = process.argv.slice(2);
const rate = Number(rateArg || 4), seconds = Number(secondsArg || 6);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu'], defaultViewport: { width: 1024, height: 820 } });
const page = await browser.newPage();
await page.evaluateOnNewDocument(() => {
  window.frames_ = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) { window.frames_.push(performance.now()); return put.apply(this, a); };
});
await page.goto(url, { waitUntil: 'load' });
await page.waitForFunction(() => window.frames_.length > 0, { timeout: 60000 });
await sleep(800);
const rect = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
const x0 = rect[0] + rect[2] / 2, y0 = rect[1] + rect[3] / 2;
await page.mouse.click(x0, y0); await sleep(300);
await page.mouse.move(x0, y0 - 100, { steps: 5 }); await sleep(200);
await page.mouse.down(); await sleep(100); await page.mouse.up(); await sleep(1000);
const cdp = await page.createCDPSession();
await cdp.send('Emulation.setCPUThrottlingRate', { rate });
await sleep(500);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
await cdp.send('Profiler.start');
const f0 = await page.evaluate(() => window.frames_.length);
const t0 = Date.now();
let x = x0;
while (Date.now() - t0 < seconds * 1000) {
  const key = ((Date.now() - t0) / 2000) % 2 < 1 ? 'ArrowRight' : 'ArrowLeft';
  await page.keyboard.down(key);
  for (let i = 0; i < 10; i++) { x += i < 5 ? 8 : -8; await page.mouse.move(x, y0 - 100); await sleep(40); }
  await page.keyboard.up(key);
  await page.mouse.down(); await sleep(60); await page.mouse.up(); await sleep(100);
}
const { profile } = await cdp.send('Profiler.stop');
const times = await page.evaluate((f) => window.frames_.slice(f), f0);
console.log(`fps ${((times.length - 1) / ((times.at(-1) - times[0]) / 1000)).toFixed(1)}, sound ${await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state + ' ' + Module.SDL2.audioContext.sampleRate)}`);
const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
const self = new Map(); let total = 0, idle = 0;
for (let i = 0; i < profile.samples.length; i++) {
  const n = nodes.get(profile.samples[i]); const d = (profile.timeDeltas[i + 1] || 200) / 1000;
  const f = n.callFrame; const k = `${f.functionName || '(anon)'} ${f.url.replace(/.*\//, '').slice(0, 20)}`;
  total += d; if (f.functionName === '(idle)') idle += d;
  self.set(k, (self.get(k) || 0) + d);
}
console.log(`profile ${total.toFixed(0)} ms, idle ${idle.toFixed(0)} ms (${(100 * idle / total).toFixed(0)} %)`);
[...self].sort((a, b) => b[1] - a[1]).slice(0, 30).forEach(([k, v]) => console.log(`  ${v.toFixed(0).padStart(6)} ms ${(100 * v / total).toFixed(1).padStart(5)} %  ${k.slice(0, 110)}`));
await browser.close();
