// The page's timedemo: loads the page with "?timedemo", plays the demo
// given through "Play a demo" as fast as it goes, and prints the line the
// program printed (the same as the desktop's --timedemo). Debian's chromium,
// headless, through puppeteer-core.
// Usage: node timedemo.mjs PAGE_DIR DEMO [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, serve } from './page_support.mjs';

const [pageDir, demo, runsText] = process.argv.slice(2);
if (!pageDir || !demo) {
  console.error('usage: node timedemo.mjs PAGE_DIR DEMO [RUNS]');
  process.exit(2);
}
const runs = Number(runsText || 1);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kastellon-timedemo-'));
const served = await serve(pageDir);
const browser = await launchChromium(work);
let failed = false;
try {
  const page = await browser.newPage();
  for (let run = 0; run < runs; ++run) {
    await page.goto(`${served.url}?nosw&timedemo`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    const [chooser] = await Promise.all([
      page.waitForFileChooser({ timeout: 10000 }),
      page.click('#play-demo'),
    ]);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), chooser.accept([demo])]);
    await page.waitForFunction(() => window.kastellon && window.kastellon.demoLine,
                               { timeout: 300000 });
    const line = await page.evaluate(() => window.kastellon.demoLine);
    console.log(line);
    if (!/^timedemo: /.test(line)) failed = true;
  }
} finally {
  await browser.close();
  served.server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
