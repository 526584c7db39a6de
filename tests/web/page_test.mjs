// The page around the game, as a newcomer meets it, in Debian's chromium,
// headless:
// - desktop (1366 x 768): an idle title writes the canvas at most a few
//   times in two seconds and waits for input most of them, and the mouse
//   wakes it; "Play" covers the picture, and a click on it with
//   the pointer over Instructions captures the mouse and opens nothing;
//   Escape (the mouse released, then the key) on the title and in play
//   shows the button again ("Continue"), which a key press does not take
//   away, and a click on it captures the mouse again;
//   in play, P pauses the game ("Paused" shown, the picture standing still
//   for a second, moving again after the next press), F12 downloads a PNG
//   that decodes to 1024 x 768 and Minus keeps the loudness 10 lower, which
//   the dialog shows;
//   after Quit and the credits, "Play again" starts a new session; the web
//   app manifest names full screen, landscape and icons of 192 and 512 px;
// - a phone lying on its side (844 x 390, touch emulated): the picture takes
//   the whole height with the touch controls and the header's buttons
//   beside it (none on another, also at 740 x 360 and 568 x 320), a tap on "Play" is
//   not passed to the game and starts the sound (which rests on the silent
//   title and wakes with the game's sounds), a tap on Start on the
//   stretched picture starts a game (0000, 34) and a tap on a back-row
//   soldier hits him (0020, 33), "Pause" pauses and goes on with the focus
//   left on the picture, a hidden tab writes nothing to the canvas (and writes
//   again when shown), "Pan right" held pans the view (and stops when let
//   go) while another finger's tap on the picture fires, full screen hides
//   the header but "Pause" and keeps the controls, "Menu" goes back to the title, and
//   the page never scrolls or zooms; the same page as a tablet (1180 x 820) and
//   as an upright phone (390 x 844, the hint to turn shown, the controls
//   below the picture);
// - the keyboard alone: Tab and Shift+Tab move through "Full screen", "Pause",
//   "Settings", "Record", "Play a demo", the picture and "Play" with the focus shown (with touch
//   controls, on to "Pan left", "Pan right" and "Menu"), and the game
//   never takes Tab; the Settings dialog changes the loudness and a binding,
//   a bad binding is named in the dialog by the game itself, and a reload
//   keeps the changes; every choice of the dialog's lists shows whole (also
//   on phones); the picture's place for fit, integer and stretch in a
//   known window, and the sharp filter's square pixels;
// - demos: "Play a demo" plays the shipped demo back to the final state it
//   reaches on the desktop, and "Record" becomes "Stop and save";
// - a rebuild served in place of the page: the next reload, with the offline
//   worker in control, runs the new build; a visitor whose first input is a
//   gamepad's is told to steer onto Start, and in the instructions onto Back.
//
// node page_test.mjs PAGE_DIR RUN_DIR PROBE TITLE.ppm CREDITS.ppm ARTIFACTS_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { sleep, serve, grab, probeChecks, waitFor, box } from './page_support.mjs';

const [pageDir, runDir, probe, titleRef, creditsRef, artifacts] = process.argv.slice(2);
if (!artifacts) {
  console.error('usage: node page_test.mjs PAGE_DIR RUN_DIR PROBE TITLE.ppm CREDITS.ppm ARTIFACTS_DIR');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-page-'));
const shot = path.join(work, 'canvas.ppm');
const { same, counter, shows, difference } = probeChecks(probe, runDir);
let server, browser, page, step = 'start';

function check(what, ok, detail = '') {
  if (!ok) throw new Error(`${what}${detail ? ` (${detail})` : ''}`);
}

// Counts the frames written to the canvas, from the page's first script on.
const countFrames = () => {
  window.testFrames = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.testFrames++;
    return put.apply(this, args);
  };
};

// Where a point of the 1024 x 768 picture is on the page.
async function onPicture(x, y) {
  const c = await box(page, '#canvas');
  return { x: c.x + (x * c.width) / 1024, y: c.y + (y * c.height) / 768 };
}
const centre = (b) => ({ x: b.x + b.width / 2, y: b.y + b.height / 2 });

// Moves the mouse by (dx, dy) picture pixels from `from`, in small steps.
async function moveBy(from, dx, dy) {
  const c = await box(page, '#canvas');
  const scale = c.width / 1024;
  const steps = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 20));
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(from.x + (dx * scale * i) / steps, from.y + (dy * scale * i) / steps);
    await sleep(20);
  }
  await sleep(200);
  return { x: from.x + dx * scale, y: from.y + dy * scale };
}
// A tap on the centre of a picture pixel.
async function tapOnPicture(x, y) {
  const at = await onPicture(x + 0.5, y + 0.5);
  await page.touchscreen.tap(at.x, at.y);
  await sleep(400);
}
async function click() {
  await page.mouse.down();
  await sleep(120);
  await page.mouse.up();
  await sleep(400);
}
const playShown = () => page.evaluate(() => {
  const p = document.getElementById('play');
  return getComputedStyle(p).display !== 'none' ? p.textContent.trim() : '';
});
const locked = () => page.evaluate(() => document.pointerLockElement === document.getElementById('canvas'));
const titleShown = shows('Haupt/Hauptbild.bmp', 0, 0, 20);

// A checksum of the canvas's pixels.
const pictureHash = () => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let h = 2166136261;
  for (let i = 0; i < d.length; i += 4) h = Math.imul(h ^ (d[i] | (d[i + 1] << 8) | (d[i + 2] << 16)), 16777619);
  return h >>> 0;
});
// In play: `press` pauses the game (the "Paused" panel over the picture,
// which stands still for a second), and pressed again, the game goes on
// (the picture moves again).
async function pausesAndGoesOn(press, how) {
  await press();
  await waitFor(page, shot, `"Paused" shown ${how}`, shows('Pause.bmp', 332, 320, 20), 3000);
  const still = await pictureHash();
  await sleep(1000);
  check(`the picture stands still while paused ${how}`, (await pictureHash()) === still);
  await press();
  await waitFor(page, shot, `the game goes on ${how}`, (file) => difference(file, 'Pause.bmp', 332, 320) > 20 ||
                'the panel still shows', 3000);
  const moving = await pictureHash();
  await sleep(500);
  check(`the picture moves again ${how}`, (await pictureHash()) !== moving);
}
// Scale and filter chosen in the Settings dialog, as a player does.
async function chooseDisplay(scale, filter) {
  await page.evaluate((scale, filter) => {
    if (!document.getElementById('settings-dialog').open) document.getElementById('settings').click();
    for (const [id, value] of [['set-scale', scale], ['set-filter', filter]]) {
      const e = document.getElementById(id);
      e.value = value;
      e.dispatchEvent(new Event('change', { bubbles: true }));
    }
    document.getElementById('settings-dialog').close();
  }, scale, filter);
  await sleep(300);
}
// Every choice of every list in the Settings dialog shown whole: its words
// no wider than the list's box without its padding and arrow.
const choicesCut = () => page.evaluate(() => {
  const dialog = document.getElementById('settings-dialog');
  const opened = !dialog.open;
  if (opened) dialog.showModal();
  const measure = document.createElement('canvas').getContext('2d');
  const cut = [];
  for (const select of dialog.querySelectorAll('select')) {
    const style = getComputedStyle(select);
    measure.font = style.font;
    const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 20;
    for (const option of select.options) {
      const width = measure.measureText(option.text).width;
      if (width > room) cut.push(`${select.id} "${option.text}" ${Math.round(width)} > ${Math.round(room)}`);
    }
  }
  if (opened) dialog.close();
  return cut;
});

async function desktop(url) {
  step = 'desktop: idle title';
  await page.setViewport({ width: 1366, height: 768 });
  await page.evaluateOnNewDocument(countFrames);
  const fetched = [];
  page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  await page.goto(url, { waitUntil: 'load' });
  // The sound output waits for the visitor's first input (making it is a
  // long task, and the browser would hold its sound anyway): there is none
  // when the title first shows. Read without a user gesture, which
  // puppeteer's evaluate makes.
  const cdp = await page.createCDPSession();
  const quietly = async (expression) =>
    (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
  for (const end = Date.now() + 30000; !(await quietly('window.testFrames > 0')) && Date.now() < end;)
    await sleep(50);
  await sleep(300);
  const sound = await quietly(
    "window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  check('no sound output before the first input', sound === 'none', sound);
  await cdp.detach();
  await waitFor(page, shot, 'the title picture on the canvas', same(titleRef, 99), 30000);
  // Only the compressed code and data are fetched, each once.
  for (const name of ['/kastellon.wasm.gz', '/kastellon.data.gz', '/kastellon.js'])
    check(`${name} fetched once`, fetched.filter((f) => f === name).length === 1, fetched.join(' '));
  check('no uncompressed download', !fetched.some((f) => /kastellon\.(wasm|data)$/.test(f)), fetched.join(' '));
  await sleep(500);
  // The waits over so far and the one under way (an idle wait has no timer:
  // it lasts until input comes).
  const idleWait = () => page.evaluate(() => (Module.kastellonIdleWaitMs || 0) +
    (Module.kastellonIdleWaitBegan ? performance.now() - Module.kastellonIdleWaitBegan : 0));
  const before = await page.evaluate(() => window.testFrames);
  const waited0 = await idleWait();
  await sleep(2000);
  const written = (await page.evaluate(() => window.testFrames)) - before;
  const waited = (await idleWait()) - waited0;
  check('an idle title writes the canvas at most a few times in 2 s', written <= 3, `${written} writes`);
  // The title stops drawing its unchanged picture until input comes.
  check('an idle title waits for input most of 2 s', waited >= 1500, `${Math.round(waited)} ms`);

  step = 'desktop: manifest';
  // "Add to Home screen": full screen, lying, with our icon at both sizes.
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch('manifest.webmanifest')).json();
    const sizes = await Promise.all(m.icons.map((icon) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(`${icon.sizes}=${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => resolve(`${icon.sizes}=missing`);
      image.src = icon.src;
    })));
    return { display: m.display, orientation: m.orientation, sizes };
  });
  check('the manifest asks for full screen, lying', manifest.display === 'fullscreen' &&
        manifest.orientation === 'landscape', JSON.stringify(manifest));
  check('the manifest\'s icons at 192 and 512 pixels',
        manifest.sizes.join(' ') === '192x192=192x192 512x512=512x512', manifest.sizes.join(' '));

  step = 'desktop: Play';
  check('"Play" covers the picture before the first click', (await playShown()) === 'Play');
  // The crosshair starts over Instructions: a click passed to the game
  // would open them.
  let pointer = await onPicture(508, 336);
  await page.mouse.move(pointer.x, pointer.y);
  await sleep(200);
  await click();
  await page.waitForFunction(() => document.pointerLockElement === document.getElementById('canvas'),
                             { timeout: 5000 }).catch(() => {});
  check('the click on "Play" captures the mouse', await locked());
  check('"Play" is gone once the mouse is captured', (await playShown()) === '');
  await sleep(800);
  await waitFor(page, shot, 'the title still shown (the click opened nothing)', titleShown, 2000);

  // The mouse lost, then a key: the browser releases the lock on Escape
  // before the page sees the key (or the window lost the focus), and no key
  // press may ask for the lock again (a browser refuses that right after a
  // release, or grants it without a click), so "Continue" stays until it is
  // clicked, and that click only captures.
  const loseMouse = async (where) => {
    await page.evaluate(() => document.exitPointerLock());
    await sleep(300);
    await page.keyboard.press('Escape');
    await sleep(600);
    check(`the mouse is free after Escape ${where}`, !(await locked()));
    check(`"Continue" shows after Escape ${where}`, (await playShown()) === 'Continue',
          await playShown());
    await click();
    check(`"Continue" captures the mouse again ${where}`, await locked());
  };
  step = 'desktop: Escape on the title';
  await loseMouse('on the title');
  await waitFor(page, shot, 'the title still shown after "Continue"', titleShown, 2000);

  step = 'desktop: Play again';
  const woken = () => page.evaluate(() => Module.kastellonIdleWaitsWoken || 0);
  await sleep(500);
  const woken0 = await woken();
  // Quit (361..656 x 397..476) from the crosshair's start (500, 340).
  pointer = await moveBy(pointer, 0, 95);
  check('the mouse wakes the idle title', (await woken()) > woken0);
  await waitFor(page, shot, 'Quit lit under the crosshair', shows('Haupt/Knopf3.bmp', 361, 397, 20));
  await click();
  await waitFor(page, shot, 'the credits', same(creditsRef, 99));
  await click();
  await page.waitForFunction(() => window.kastellon && window.kastellon.exited, { timeout: 10000 });
  const again = await box(page, '#again');
  check('"Play again" after Quit', again !== null);
  check('"Play again" at least 48 px high', again.height >= 48 && again.width >= 48, JSON.stringify(again));
  await page.mouse.click(again.x + again.width / 2, again.y + again.height / 2);
  await page.waitForNavigation({ waitUntil: 'load', timeout: 10000 }).catch(() => {});
  await waitFor(page, shot, 'the title after "Play again"', same(titleRef, 99), 30000);

  step = 'desktop: Escape in play';
  // "Play", then Start (361..656 x 193..272) from the crosshair's start
  // (500, 340).
  pointer = centre(again); // where the mouse was left
  await click();
  check('"Play" captures the mouse after "Play again"', await locked());
  pointer = await moveBy(pointer, 0, -100);
  await waitFor(page, shot, 'Start lit under the crosshair', shows('Haupt/Knopf1.bmp', 361, 193, 20));
  await click();
  await waitFor(page, shot, 'a new game', counter('score', '0000'));

  step = 'desktop: pause key';
  await pausesAndGoesOn(() => page.keyboard.press('KeyP', { delay: 80 }), 'by P');

  step = 'desktop: screenshot key';
  // F12 downloads the game's picture as a PNG file.
  const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
  const downloading = await page.createCDPSession();
  await downloading.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.keyboard.press('F12', { delay: 80 });
  let png;
  for (const end = Date.now() + 5000; !png && Date.now() < end; await sleep(100))
    png = fs.readdirSync(downloads).find((name) => /^kastellon-\d{8}-\d{6}\.png$/.test(name));
  check('F12 downloads a PNG file', !!png, fs.readdirSync(downloads).join(' '));
  const size = await page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    return `${picture.width}x${picture.height}`;
  }, fs.readFileSync(path.join(downloads, png)).toString('base64'));
  check('the screenshot decodes to 1024 x 768', size === '1024x768', size);
  await downloading.detach();

  step = 'desktop: loudness keys';
  const kept = () => page.evaluate(() =>
    (/^loudness = (\d+)$/m.exec(localStorage.getItem('kastellon-settings') || '') || [])[1] || '');
  await page.keyboard.press('Minus', { delay: 80 });
  await page.waitForFunction(() => /^loudness = 90$/m.test(localStorage.getItem('kastellon-settings') || ''),
                             { timeout: 3000 }).catch(() => {});
  check('Minus keeps the loudness 10 lower', (await kept()) === '90', await kept());

  await loseMouse('in play');
  await waitFor(page, shot, 'the title after Escape in play', titleShown, 2000);
  await page.evaluate(() => document.exitPointerLock());
  await sleep(300);
  await page.click('#settings');
  const loudness = await page.evaluate(() => [document.getElementById('set-loudness').value,
    document.getElementById('loudness-shown').textContent].join(' '));
  check('the dialog shows the loudness the keys left', loudness === '90 90', loudness);
  await page.evaluate(() => {
    document.getElementById('settings-dialog').close();
    localStorage.removeItem('kastellon-settings');
  });
}

// The touch controls: shown, at least 48 x 48, inside the window and off
// the picture.
// The header's buttons too, as far as they show: none on another.
async function controlsPlaced(viewport) {
  const c = await box(page, '#canvas');
  const at = `at ${viewport.width} x ${viewport.height}`;
  const apart = (a, b) => a.x >= b.x + b.width - 0.5 || a.x + a.width <= b.x + 0.5 ||
                          a.y >= b.y + b.height - 0.5 || a.y + a.height <= b.y + 0.5;
  const placed = [];
  for (const id of ['#fullscreen', '#pause', '#settings', '#record', '#play-demo', '#stop-demo',
                    '#pan-left', '#pan-right', '#menu']) {
    const b = await box(page, id);
    if (!b && !/pan|menu/.test(id)) continue;
    check(`${id} shown ${at}`, b !== null);
    check(`${id} at least 48 x 48 ${at}`, b.width >= 48 && b.height >= 48, JSON.stringify(b));
    check(`${id} inside the window ${at}`, b.x >= 0 && b.y >= 0 && b.x + b.width <= viewport.width + 0.5 &&
          b.y + b.height <= viewport.height + 0.5, JSON.stringify(b));
    check(`${id} beside the picture, not on it ${at}`, apart(b, c), `${JSON.stringify(b)} ${JSON.stringify(c)}`);
    for (const [other, o] of placed)
      check(`${id} apart from ${other} ${at}`, apart(b, o), `${JSON.stringify(b)} ${JSON.stringify(o)}`);
    placed.push([id, b]);
  }
  return c;
}

const notMoved = () => page.evaluate(() => {
  const v = window.visualViewport;
  return window.scrollX === 0 && window.scrollY === 0 && document.scrollingElement.scrollTop === 0 &&
         (!v || (Math.abs(v.scale - 1) < 1e-6 && v.offsetLeft === 0 && v.offsetTop === 0));
});

async function touch(url) {
  step = 'touch: layout';
  const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
  await page.setViewport(phone);
  await page.evaluateOnNewDocument(countFrames);
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, shot, 'the title picture on the canvas', same(titleRef, 99), 30000);
  check('"Play" covers the picture', (await playShown()) === 'Play');

  step = 'touch: Play';
  await page.touchscreen.tap(...Object.values(centre(await box(page, '#play'))));
  await sleep(300);
  check('"Play" is gone after the tap', (await playShown()) === '');
  let c = await controlsPlaced(phone);
  check('the picture takes the whole height lying', Math.abs(c.height - 390) <= 1 && Math.abs(c.width - 520) <= 1,
        JSON.stringify(c));
  // The sound runs from the first tap; on the silent title the game soon
  // rests it, until its next sound.
  const soundState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
    (Module.kastellonSoundResting ? 'resting' : Module.SDL2.audioContext.state));
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                                   (Module.SDL2.audioContext.state === 'running' ||
                                    Module.kastellonSoundResting), { timeout: 3000 })
    .catch(() => {});
  let state = await soundState();
  check('the AudioContext runs after the first tap', state === 'running' || state === 'resting', state);
  await sleep(500);
  await waitFor(page, shot, 'the title still shown (the tap was not the game\'s)', titleShown, 2000);
  await page.waitForFunction(() => Module.kastellonSoundResting &&
                                   Module.SDL2.audioContext.state === 'suspended', { timeout: 5000 })
    .catch(() => {});
  state = await soundState();
  check('the sound rests on the silent title', state === 'resting', state);

  step = 'touch: stretch';
  // Stretched, the picture fills the space between the bars, and a tap
  // still acts where it touches on it.
  await chooseDisplay('stretch', 'smooth');
  c = await controlsPlaced(phone);
  check('stretched, the picture fills the height and all between the bars',
        c.height === 390 && c.width === 844 - 2 * c.x, JSON.stringify(c));

  step = 'touch: Start';
  // A tap acts exactly where it touches: Start (361..656 x 193..272), far
  // from the crosshair's place over Instructions.
  await tapOnPicture(508, 232);
  await waitFor(page, shot, 'a new game', counter('score', '0000'));
  await waitFor(page, shot, 'a full magazine', counter('ammo', '34'));
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 3000 })
    .catch(() => {});
  state = await soundState();
  check('the game\'s sounds wake the sound', state === 'running', state);

  step = 'touch: shot';
  // A back-row soldier stands at 510..548 x 107..222 at the first pan.
  await tapOnPicture(529, 165);
  await waitFor(page, shot, 'the soldier hit', counter('score', '0020'));
  await waitFor(page, shot, 'one shot used', counter('ammo', '33'));
  await chooseDisplay('fit', 'smooth');

  step = 'touch: Pause';
  await pausesAndGoesOn(async () => {
    await page.touchscreen.tap(...Object.values(centre(await box(page, '#pause'))));
    await sleep(300);
  }, 'by "Pause"');
  check('"Pause" leaves the focus on the picture',
        (await page.evaluate(() => document.activeElement.id)) === 'canvas');

  step = 'touch: hidden tab';
  // Another tab in front: the game plays on, and nothing is written to the
  // canvas until its tab shows again.
  const front = await page.browserContext().newPage();
  await front.bringToFront();
  await sleep(500);
  check('the game\'s tab is hidden', await page.evaluate(() => document.hidden));
  const hidden0 = await page.evaluate(() => window.testFrames);
  await sleep(1500);
  const hiddenWrites = (await page.evaluate(() => window.testFrames)) - hidden0;
  check('a hidden tab writes nothing to the canvas', hiddenWrites === 0, `${hiddenWrites} writes`);
  await page.bringToFront();
  await front.close();
  await page.waitForFunction((n) => window.testFrames > n, { timeout: 5000 }, hidden0 + hiddenWrites)
    .catch(() => {});
  check('the canvas is written again once the tab shows',
        (await page.evaluate(() => window.testFrames)) > hidden0 + hiddenWrites);

  step = 'touch: Pan right';
  const sky = (file) => difference(file, 'Hintergrund/Himmel.bmp', 0, 0);
  const before = sky(await grab(page, shot));
  const finger = await page.touchscreen.touchStart(...Object.values(centre(await box(page, '#pan-right'))));
  await sleep(300);
  // A second finger taps the picture while the thumb holds the button: it
  // fires (one shot more used).
  await tapOnPicture(200, 600);
  await finger.end();
  await waitFor(page, shot, 'a shot fired with a thumb on "Pan right"', counter('ammo', '32'));
  await waitFor(page, shot, 'the view panned', (file) => {
    const d = sky(file);
    return d >= before + 3 || `sky difference ${d}, ${before} before`;
  });
  await sleep(300);
  const stopped = sky(await grab(page, shot));
  await sleep(500);
  check('the view stops when "Pan right" is let go', sky(await grab(page, shot)) === stopped);

  step = 'touch: full screen';
  // In full screen the header (and its Full screen button) goes; the touch
  // controls stay beside the picture.
  await page.touchscreen.tap(...Object.values(centre(await box(page, '#fullscreen'))));
  await page.waitForFunction(() => !!document.fullscreenElement, { timeout: 3000 }).catch(() => {});
  await sleep(300);
  const headerShown = () => page.evaluate(() =>
    getComputedStyle(document.querySelector('h1')).display !== 'none');
  check('the tap on "Full screen" enters full screen', await page.evaluate(() => !!document.fullscreenElement));
  check('no header in full screen but "Pause"', !(await headerShown()) && (await box(page, '#fullscreen')) === null &&
        (await box(page, '#pause')) !== null);
  await controlsPlaced(phone);
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => !document.fullscreenElement, { timeout: 3000 }).catch(() => {});
  await sleep(300);
  check('the header back after full screen', await headerShown());

  step = 'touch: Menu';
  await page.touchscreen.tap(...Object.values(centre(await box(page, '#menu'))));
  await waitFor(page, shot, 'the title after "Menu"', titleShown);

  step = 'touch: no scrolling or zooming';
  // A double tap and a drag beside the picture, where the right bar has no
  // button, and a pull down from the top.
  const bar = { x: phone.width - 10, y: 240 };
  check('the right bar free where it is tapped', await page.evaluate((x, y) =>
    !document.elementFromPoint(x, y).closest('button'), bar.x, bar.y));
  await page.touchscreen.tap(bar.x, bar.y);
  await sleep(60);
  await page.touchscreen.tap(bar.x, bar.y);
  const drag = await page.touchscreen.touchStart(bar.x, 10);
  for (let y = 30; y <= 300; y += 30) await drag.move(bar.x, y);
  await drag.end();
  await sleep(500);
  check('the page neither scrolls nor zooms', await notMoved());

  step = 'touch: other screens';
  for (const size of [[740, 360], [568, 320]]) {
    const small = { ...phone, width: size[0], height: size[1] };
    await page.setViewport(small);
    await sleep(400);
    await controlsPlaced(small);
    const cut = await choicesCut();
    check(`the dialog's lists show their choices whole at ${size.join(' x ')}`, cut.length === 0, cut.join(', '));
  }
  const tablet = { ...phone, width: 1180, height: 820 };
  await page.setViewport(tablet);
  await sleep(400);
  c = await controlsPlaced(tablet);
  check('the tablet shows no hint to turn', (await box(page, '#turn')) === null);
  const upright = { ...phone, width: 390, height: 844 };
  await page.setViewport(upright);
  await sleep(400);
  c = await controlsPlaced(upright);
  const cutUpright = await choicesCut();
  check('the dialog\'s lists show their choices whole upright', cutUpright.length === 0, cutUpright.join(', '));
  check('upright, a hint to turn the device', (await box(page, '#turn')) !== null);
  const left = await box(page, '#pan-left');
  check('upright, the controls are below the picture', left.y >= c.y + c.height, JSON.stringify(left));
  check('upright, the picture is as wide as the screen', Math.abs(c.width - 390) <= 1, JSON.stringify(c));
  check('the page neither scrolls nor zooms upright', await notMoved());

  step = 'touch: Tab';
  // A keyboard reaches the touch buttons too, after the picture.
  await page.focus('#canvas');
  const reached = [];
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement.id));
  }
  check('Tab reaches the touch buttons', reached.join(', ') === 'pan-left, pan-right, menu',
        reached.join(', '));
}

// The page by keyboard alone, and the Settings dialog.
async function keyboard(url) {
  step = 'keyboard: Tab';
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, shot, 'the title picture on the canvas', same(titleRef, 99), 30000);
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return e && e !== document.body ? `${e.id}${e.matches(':focus-visible') ? '' : ' (no ring)'}` : 'body';
  });
  const fullscreenBox = await box(page, '#fullscreen');
  const headerBox = await box(page, 'header');
  check('"Full screen" at least 48 px high on the desktop', fullscreenBox.height >= 48,
        JSON.stringify(fullscreenBox));
  check('the header holds its buttons', headerBox.height >= 48, JSON.stringify(headerBox));
  // From the top of the page (the heading, made focusable for a moment).
  await page.evaluate(() => {
    const h1 = document.querySelector('h1');
    h1.tabIndex = -1;
    h1.focus();
    h1.removeAttribute('tabindex');
  });
  const order = [];
  for (let i = 0; i < 6; i++) {
    await page.keyboard.press('Tab');
    order.push(await focused());
  }
  await page.keyboard.press('Tab');
  check('then "Play"', (await focused()) === 'play', await focused());
  // From the picture too: the game never takes Tab.
  check('Tab moves through the page with the focus shown',
        order.join(', ') === 'fullscreen, pause, settings, record, play-demo, canvas',
        order.join(', '));
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  check('Shift+Tab goes back', (await focused()) === 'play-demo', await focused());

  step = 'keyboard: Settings';
  await page.focus('#settings');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('settings-dialog').open, { timeout: 3000 });
  check('the Settings dialog opens on Enter', await page.evaluate(() =>
    document.getElementById('settings-dialog').open));
  const labelled = await page.evaluate(() => [...document.querySelectorAll('#settings-dialog input, #settings-dialog select')]
    .filter((e) => !e.labels || e.labels.length === 0).map((e) => e.id));
  check('every control in the dialog has a label', labelled.length === 0, labelled.join(' '));
  // The numbers' ranges and the defaults are the game's own table's, put in
  // when the page was built.
  const ranges = await page.evaluate(() => ['loudness', 'mouse_speed', 'stick_speed', 'stick_dead_zone']
    .map((name) => {
      const e = document.getElementById('set-' + name);
      return `${name} ${e.min}..${e.max}/${e.step}=${e.value}`;
    }).join(', '));
  check('the dialog takes its ranges and defaults from the game\'s table',
    ranges === 'loudness 0..100/1=100, mouse_speed 0.1..10/0.1=1, stick_speed 100..10000/1=1024, ' +
      'stick_dead_zone 0..29000/100=8000', ranges);
  check('the loudness slider shows its default number', await page.evaluate(() =>
    document.getElementById('loudness-shown').textContent) === '100');
  // So are the buttons the lists offer and the controller's names.
  const buttons = await page.evaluate(() => [...document.getElementById('set-mouse_fire').options]
    .map((o) => o.text).join(', ') + ' | ' + document.getElementById('pad-names').textContent);
  check('the dialog\'s button lists and names are the game\'s',
    buttons.startsWith('MouseLeft, MouseMiddle, MouseRight, MouseX1, MouseX2 | Controller buttons: A, B,') &&
      buttons.includes(' Guide, ') && buttons.includes('RightTrigger, separated by commas.'), buttons);
  await page.evaluate(() => {
    const set = (id, value, type) => {
      const e = document.getElementById(id);
      e.value = value;
      e.dispatchEvent(new Event(type, { bubbles: true }));
    };
    set('set-loudness', '40', 'input');
    set('set-key_pan_left', 'A, Left', 'change');
    set('set-key_escape', 'Foo', 'change');
  });
  await sleep(200);
  const shown = await page.evaluate(() => document.getElementById('loudness-shown').textContent);
  check('the loudness slider shows its number', shown === '40', shown);
  const problems = await page.evaluate(() => document.getElementById('settings-problems').textContent);
  check('the game names a bad binding in the dialog', /unknown key 'Foo' for key_escape/.test(problems), problems);
  await page.evaluate(() => {
    const e = document.getElementById('set-key_escape');
    e.value = 'Escape, Q';
    e.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await sleep(200);
  check('a good binding clears the message', (await page.evaluate(() =>
    document.getElementById('settings-problems').textContent)) === '');
  await page.keyboard.press('Escape');
  await sleep(200);
  check('Escape closes the dialog', !(await page.evaluate(() => document.getElementById('settings-dialog').open)));

  step = 'keyboard: reload';
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, shot, 'the title after the reload', same(titleRef, 99), 30000);
  await page.click('#settings');
  const kept = await page.evaluate(() => [document.getElementById('set-loudness').value,
    document.getElementById('set-key_pan_left').value, document.getElementById('set-key_escape').value].join(' | '));
  check('a reload keeps the loudness and the bindings', kept === '40 | A, Left | Escape, Q', kept);
  check('the game reads them without a fault', (await page.evaluate(() =>
    document.getElementById('settings-problems').textContent)) === '');
  const cut = await choicesCut();
  check('the dialog\'s lists show their choices whole', cut.length === 0, cut.join(', '));

  step = 'keyboard: scale and filter';
  // The picture's place for each scale in a known window, beside the
  // stage's own place (the window below the header).
  await page.setViewport({ width: 1100, height: 1100 });
  await sleep(300);
  const stage = await box(page, '#stage');
  const height = await page.evaluate(() => document.getElementById('stage').clientHeight);
  check('the stage is taller than a picture as wide', stage.width === 1100 && height > 826,
        JSON.stringify(stage));
  const tall = Math.floor((1100 * 768) / 1024);
  const expected = {
    fit: `0,${Math.floor((height - tall) / 2)} 1100x${tall}`,
    integer: `38,${Math.floor((height - 768) / 2)} 1024x768`,
    stretch: `0,0 1100x${height}`,
  };
  const placeOf = async (selector) => {
    const b = await box(page, selector);
    return b && `${b.x - stage.x},${b.y - stage.y} ${b.width}x${b.height}`;
  };
  for (const scale of ['integer', 'stretch', 'fit']) {
    await chooseDisplay(scale, 'smooth');
    const got = await placeOf('#canvas');
    check(`the picture's place, ${scale}`, got === expected[scale], `${got}, wanted ${expected[scale]}`);
  }
  const look = () => page.evaluate(() => {
    const c = document.getElementById('canvas'), s = document.getElementById('sharp-picture');
    return `${getComputedStyle(c).imageRendering} ${getComputedStyle(c).opacity} ${s.hidden ? 'alone' : s.width}`;
  });
  check('smooth: the canvas shows itself, smoothed', (await look()) === 'auto 1 alone', await look());
  await chooseDisplay('integer', 'sharp');
  check('sharp at a whole-number scale: square pixels', (await look()) === 'pixelated 1 alone', await look());
  await chooseDisplay('fit', 'sharp');
  // 1100 / 1024 across: drawn at twice the size, shown smoothly scaled down.
  check('sharp at a fractional scale: the picture drawn twice as large', (await look()) === 'auto 0 2048',
        await look());
  check('the sharp picture where the picture is', (await placeOf('#sharp-picture')) === expected.fit,
        await placeOf('#sharp-picture'));
  const blocks = await page.evaluate(() => {
    const c = document.getElementById('canvas'), s = document.getElementById('sharp-picture');
    const a = c.getContext('2d').getImageData(0, 0, 1024, 768).data;
    const b = s.getContext('2d').getImageData(0, 0, 2048, 1536).data;
    let differ = 0, seen = 0;
    for (let y = 0; y < 768; y += 7) {
      for (let x = 0; x < 1024; x += 5) {
        const i = (y * 1024 + x) * 4;
        for (const [dx, dy] of [[0, 0], [1, 1]]) {
          const j = ((2 * y + dy) * 2048 + 2 * x + dx) * 4;
          seen++;
          if (a[i] !== b[j] || a[i + 1] !== b[j + 1] || a[i + 2] !== b[j + 2]) differ++;
        }
      }
    }
    return `${differ} of ${seen}`;
  });
  check('each of the picture\'s pixels a 2 x 2 block of the sharp one', /^0 of/.test(blocks), blocks);
  await page.evaluate(() => localStorage.removeItem('kastellon-settings'));
}

// Opened as a file, the page names its version and says which command
// serves it, instead of failing to fetch.
async function asFile() {
  step = 'opened as a file';
  await page.goto(`file://${path.resolve(pageDir, 'index.html')}`, { waitUntil: 'load' });
  const version = await page.$eval('#version', (e) => e.textContent);
  check('the header shows the version', /^[0-9]+(\.[0-9]+)+$/.test(version), version);
  const text = await page.$eval('#message-text', (e) => e.textContent);
  check('a page opened as a file says which command serves it',
        text.includes('web server') && text.includes('python3 -m http.server'), text);
}

// "Play a demo" opens a file picker; the shipped demo chosen there plays
// back in a new game to the final state it reaches on the desktop. "Record"
// turns into "Stop and save".
// A path, not a URL's escaped one: the clone's folder may hold a space.
const shippedDemo = fileURLToPath(new URL('../../data/demos/whole-game.kdemo', import.meta.url));
const shippedEnding = fs.readFileSync(
  new URL('../data/whole-game-demo.txt', import.meta.url), 'utf8').trim();

async function demo(url) {
  step = 'demo: the buttons';
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 30000 });
  for (const name of ['Record', 'Play a demo']) {
    const found = await page.$(`aria/${name}[role="button"]`);
    check(`a button named "${name}"`, !!found);
  }
  step = 'demo: Play a demo';
  const [chooser] = await Promise.all([
    page.waitForFileChooser({ timeout: 10000 }),
    page.click('#play-demo'),
  ]);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), chooser.accept([shippedDemo])]);
  step = 'demo: the playback';
  // Once the demo has started a game: the visitor's file is named, the
  // picture is not covered, and "Stop" is there.
  await page.waitForFunction(() => window.Module && Module.kastellonScreen === 'play',
                             { timeout: 60000 });
  const playing = await page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    covered: document.getElementById('play').classList.contains('shown'),
    stop: !document.getElementById('stop-demo').hidden,
  }));
  check('a playing demo is named by the visitor\'s file', playing.status === 'Playing whole-game.kdemo',
        playing.status);
  check('a playing demo is not covered', !playing.covered);
  check('a playing demo has a "Stop" button', playing.stop &&
        !!(await page.$('aria/Stop[role="button"]')));
  await page.waitForFunction(() => window.kastellon && window.kastellon.demoLine,
                             { timeout: 120000 });
  const line = await page.evaluate(() => window.kastellon.demoLine);
  check('the shipped demo ends in the page as on the desktop', line.endsWith(shippedEnding),
        `${line}, expected ...${shippedEnding}`);
  step = 'demo: Stop';
  const [again] = await Promise.all([
    page.waitForFileChooser({ timeout: 10000 }),
    page.click('#play-demo'),
  ]);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), again.accept([shippedDemo])]);
  await page.waitForFunction(() => window.Module && Module.kastellonScreen, { timeout: 30000 });
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#stop-demo')]);
  await page.waitForFunction(() => window.kastellon && window.kastellon.stoppedLine,
                             { timeout: 30000 });
  const stopped = await page.evaluate(() => ({
    line: window.kastellon.stoppedLine,
    status: document.getElementById('status').textContent,
    stop: !document.getElementById('stop-demo').hidden,
  }));
  check('"Stop" ends the playback and the title says how far it got',
        /^playback: stopped after \d+ of 1239 passes; final state [0-9a-f]{16}$/.test(stopped.line) &&
        stopped.status === stopped.line && !stopped.stop, JSON.stringify(stopped));
  step = 'demo: Record';
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#record')]);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 30000 });
  const label = await page.$eval('#record', (b) => b.textContent);
  check('"Record" turns into "Stop and save"', label === 'Stop and save', label);
  const header = await page.evaluate(() => FS.readFile('/recording.kdemo.part', { encoding: 'utf8' }));
  check('the recording is under way', header.startsWith('KASTELLON DEMO\n'), header.slice(0, 40));
}

// A rebuild served where the page was (the same files under another build's
// name): the next reload, with the offline worker in control, runs it.
async function rebuild() {
  step = 'rebuild: reload';
  const copy = fs.mkdtempSync(path.join(work, 'page-'));
  fs.cpSync(pageDir, copy, { recursive: true });
  // Files long unchanged, which a browser may keep without asking again.
  const old = new Date('2020-01-01T00:00:00Z');
  for (const name of fs.readdirSync(copy)) fs.utimesSync(path.join(copy, name), old, old);
  const served = await serve(copy);
  try {
    await page.goto(served.url, { waitUntil: 'load' });
    await waitFor(page, shot, 'the title picture on the canvas', same(titleRef, 99), 30000);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
                               { timeout: 15000 });
    const first = await page.evaluate(() => window.kastellon.build);
    const next = first === '0123456789abcdef' ? 'fedcba9876543210' : '0123456789abcdef';
    for (const name of ['index.html', 'sw.js']) {
      const file = path.join(copy, name);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(first).join(next));
    }
    fs.appendFileSync(path.join(copy, 'kastellon.js'), `\nwindow.testRebuilt = '${next}';\n`);
    await page.reload({ waitUntil: 'load' });
    const shown = await page.evaluate(() => window.kastellon.build);
    check('the reload after a rebuild shows the new page', shown === next, `${shown}, was ${first}`);
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 30000 });
    const code = await page.evaluate(() => window.testRebuilt);
    check('the reload after a rebuild runs the new code', code === next, `${code}`);
    await waitFor(page, shot, 'the title of the new build', same(titleRef, 99), 30000);

    step = 'rebuild: a gamepad first';
    // A visitor whose first input is a gamepad's is told to steer onto Start.
    await page.evaluate(() => {
      const pad = { id: 'Scripted gamepad (STANDARD GAMEPAD)', index: 0, connected: true,
                    mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      Object.defineProperty(navigator, 'getGamepads', { value: () => [pad, null, null, null],
                                                        configurable: true });
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', { value: pad });
      window.dispatchEvent(event);
      window.firstPad = pad;
    });
    const help = await page.evaluate(() => document.getElementById('help').textContent);
    check('a gamepad first: the help line says to move the stick onto Start',
          /move the stick onto Start/.test(help), help);
    // A opens the instructions (the crosshair rests on Instructions), where
    // only Back leads on: the line says so.
    const pressA = (down) => page.evaluate((down) => {
      window.firstPad.buttons[0] = { pressed: down, touched: down, value: down ? 1 : 0 };
      window.firstPad.timestamp = performance.now();
    }, down);
    await sleep(300);
    await pressA(true);
    await sleep(150);
    await pressA(false);
    const onBack = await page.waitForFunction(
      () => /move the stick onto Back/.test(document.getElementById('help').textContent),
      { timeout: 10000 }).then(() => true, () => false);
    check('a gamepad first, in the instructions: the help line says to move the stick onto Back',
          onBack, await page.evaluate(() => document.getElementById('help').textContent));
  } finally {
    served.server.kill();
  }
}

async function main() {
  const served = await serve(pageDir);
  server = served.server;
  browser = await puppeteer.launch({
    executablePath: process.env.KASTELLON_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const consoleLines = [];
  const watch = (p) => {
    p.on('console', (m) => consoleLines.push(m.text()));
    p.on('pageerror', (e) => consoleLines.push(`page error: ${e.message}`));
  };
  process.on('exit', () => {
    if (process.exitCode) {
      fs.mkdirSync(artifacts, { recursive: true });
      fs.writeFileSync(path.join(artifacts, 'page-console.txt'), consoleLines.join('\n') + '\n');
    }
  });
  page = await browser.newPage();
  watch(page);
  await keyboard(`${served.url}?nosw`);
  await page.close();

  page = await browser.newPage();
  watch(page);
  await desktop(`${served.url}?nosw`);
  await page.close();

  const context = await browser.createBrowserContext();
  page = await context.newPage();
  watch(page);
  await touch(`${served.url}?nosw`);
  await page.close();

  page = await browser.newPage();
  watch(page);
  await demo(`${served.url}?nosw`);
  await asFile();
  await page.close();

  page = await browser.newPage();
  watch(page);
  await rebuild();
  console.log('PASS: Tab order with the focus shown, Settings dialog kept over a reload, its lists whole, scale and filter; ' +
              'idle title, Play over Instructions, pause, screenshot and loudness keys, ' +
              'Escape on the title and in play, Continue, Play again; ' +
              'touch: layout with the header\'s buttons, Play, sound, stretched Start 0000/34, shot 0020/33, Pause, hidden tab, ' +
              'Pan right with a tap, full screen, Menu, no scroll or zoom, tablet, upright, Tab to the touch buttons; ' +
              'the shipped demo through "Play a demo", "Record"; opened as a file; reload after a rebuild, ' +
              'a gamepad first told to steer onto Start, then onto Back');
}

main().then(() => { process.exitCode = 0; }, async (e) => {
  console.error(`FAIL at ${step}: ${e.message}`);
  process.exitCode = 1;
  try {
    fs.mkdirSync(artifacts, { recursive: true });
    const name = step.replace(/[^a-z0-9]+/gi, '-');
    if (fs.existsSync(shot)) fs.copyFileSync(shot, path.join(artifacts, `page-${name}-canvas.ppm`));
    if (page) await page.screenshot({ path: path.join(artifacts, `page-${name}.png`) });
  } catch (_) { /* keep the first error */ }
}).finally(async () => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.kill();
  fs.rmSync(work, { recursive: true, force: true });
});
