// What the page tests and the page's measuring scripts share: a local web
// server for the built page, the browser they measure in and its processes,
// the canvas read as a PPM picture, and the end-to-end probe's checks on it.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Serves DIR on a free port of 127.0.0.1; resolves to { server, url }.
export function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.stderr.on('data', () => {}); // the request log
    server.on('exit', (code) => reject(new Error(`the web server ended (${code}): ${seen}`)));
    setTimeout(() => reject(new Error('the web server did not start')), 10000);
  });
}

// Debian's chromium (or KASTELLON_CHROMIUM), headless, its profile in the
// folder `work`, without the browser's own traffic in the background, as
// the measuring scripts start it; `flags` are more command-line switches,
// `options` more of puppeteer's launch options (a viewport).
export function launchChromium(work, { flags = [], ...options } = {}) {
  return puppeteer.launch({
    executablePath: process.env.KASTELLON_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...flags],
    ...options,
  });
}

// Every process of the browser: the one started (`root`) and its
// descendants, read from /proc.
export function processTree(root) {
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

// The canvas of `page` as a PPM picture in `file`, read from its 2D context.
export async function grab(page, file) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, o = 0; i < data.length; i += 4) {
      rgb[o++] = data[i]; rgb[o++] = data[i + 1]; rgb[o++] = data[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000)
      text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  const header = Buffer.from('P6\n1024 768\n255\n');
  fs.writeFileSync(file, Buffer.concat([header, Buffer.from(b64, 'base64')]));
  return file;
}

// The screen probe's checks, each a function of the grabbed picture that
// gives true or what it saw instead.
export function probeChecks(probe, runDir) {
  const run = (...args) => {
    try {
      return { ok: true, out: execFileSync(probe, args, { encoding: 'utf8' }).trim() };
    } catch (e) {
      return { ok: false, out: String(e.stdout || '').trim() };
    }
  };
  const difference = (shot, picture, x, y) =>
    Number(run('compare', shot, path.join(runDir, 'Bilder', picture), String(x), String(y)).out);
  return {
    difference,
    same: (ref, percent) => (shot) => {
      const r = run('same', shot, ref, String(percent));
      return r.ok || r.out;
    },
    counter: (which, want) => (shot) => {
      const got = run('counter', shot, runDir, which).out;
      return got === want || `${which} ${got}`;
    },
    shows: (picture, x, y, limit) => (shot) => {
      const d = difference(shot, picture, x, y);
      return d <= limit || `${picture} differs by ${d}`;
    },
  };
}

// Waits until `check` holds for a fresh grab of the canvas, or fails.
export async function waitFor(page, file, what, check, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last = '';
  for (;;) {
    await grab(page, file);
    const result = check(file);
    if (result === true) return;
    last = result;
    if (Date.now() > end) throw new Error(`${what} (last: ${last})`);
    await sleep(150);
  }
}

// The page box of an element (CSS pixels), or null when it is not shown.
export async function box(page, selector) {
  return page.evaluate((sel) => {
    const e = document.querySelector(sel);
    if (!e) return null;
    const r = e.getBoundingClientRect();
    const style = getComputedStyle(e);
    if (style.display === 'none' || style.visibility === 'hidden' || r.width === 0) return null;
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  }, selector);
}
