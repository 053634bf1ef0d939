// The browser build's rows of the speed table, measured in Debian's chromium, headless, against
// the build served from 127.0.0.1: what a phone downloads (gzipped), page open to first frame,
// and the idle game's frame time at 960x540. Prints one JSON object.
//   node bench/web_bench.mjs SITE_FOLDER
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));

const gz = (f) => gzipSync(readFileSync(path.join(site, f)), { level: 9 }).length;
const download = gz('blockhouse.wasm') + gz('blockhouse.js') + gz('blockhouse.data');

const server = spawn(path.join(root, 'scripts/web-serve'), ['--port', '0', site]);
const address = await new Promise((resolve, reject) => {
  server.stdout.once('data', (d) => resolve(String(d).trim()));
  server.once('exit', () => reject(new Error('the server did not start')));
});
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});
try {
  // Page open to first frame, the median of five fresh pages.
  const opens = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
    const page = await context.newPage();
    await page.goto(address + '?promo=');
    await page.waitForFunction(() => window.blockhouse && window.blockhouse.running);
    opens.push(await page.evaluate(() => window.blockhouse.firstFrameAt));
    await context.close();
  }
  opens.sort((a, b) => a - b);

  // The idle game: PLAY, the countdown over, then five seconds untouched.
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const page = await context.newPage();
  await page.goto(address + '?promo=&seed=7');
  await page.waitForFunction(() => window.blockhouse && window.blockhouse.running);
  await page.waitForTimeout(500);
  const play = await page.evaluate(() => {
    const o = window.blockhouse.dump().objects.find((x) => x.name === 'play' && x.screenRect);
    return { r: o.screenRect, dpr: window.devicePixelRatio };
  });
  await page.mouse.click((play.r[0] + play.r[2] / 2) / play.dpr, (play.r[1] + play.r[3] / 2) / play.dpr);
  await page.waitForTimeout(5000);
  await page.evaluate(() => window.blockhouse.resetFrameTimes());
  await page.waitForTimeout(5000);
  const times = (await page.evaluate(() => window.blockhouse.frameTimes())).sort((a, b) => a - b);
  const scene = await page.evaluate(() => window.blockhouse.dump().scene);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const p95 = times[Math.min(times.length - 1, Math.floor(times.length * 0.95))];
  console.log(JSON.stringify({
    downloadGzipBytes: download,
    openToFirstFrameMs: opens[2],
    idleFrameMeanMs: mean,
    idleFrameP95Ms: p95,
    frames: times.length,
    scene,
  }));
} finally {
  await browser.close();
  server.kill();
}
