// The browser build's rows of the speed table, measured in Debian's chromium, headless, against
// the build served from 127.0.0.1: what a phone downloads (gzipped), page open to first frame,
// the idle game's frame time at 960x540, and what a save of a world with 2,000 changed cells costs
// the frames (one thread: the snapshot in one frame, its write in the next). Prints one JSON
// object.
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
// Taps an object of the interface by name, at the middle of its rectangle.
async function tapUi(page, name) {
  const at = await page.evaluate((n) => {
    const o = window.blockhouse.dump().objects.find((x) => x.name === n && x.screenRect &&
      x.activeInHierarchy);
    return o && { r: o.screenRect, dpr: window.devicePixelRatio };
  }, name);
  if (!at) throw new Error(`no ${name} to tap`);
  await page.mouse.click((at.r[0] + at.r[2] / 2) / at.dpr, (at.r[1] + at.r[3] / 2) / at.dpr);
}

const until = (page, fn, arg) => page.waitForFunction(fn, arg, { timeout: 30_000, polling: 50 });

// A game whose stored world differs from its seed's terrain in 2,000 cells (1,000 dug out under
// the surface, 1,000 stone blocks put up in the sky), continued; then the median over several
// pauses of what the pause's save cost: its snapshot, its write, and the longest whole frame
// around it.
async function saveOfChangedWorld() {
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const page = await context.newPage();
  await page.goto(address + '?promo=&seed=7');
  await page.waitForFunction(() => window.blockhouse && window.blockhouse.running);
  await page.waitForTimeout(300);
  await tapUi(page, 'play');
  await until(page, () => window.blockhouse.dump().scene === 'Staza1');
  await page.waitForTimeout(500);
  await tapUi(page, 'pauseButton');
  await until(page, () => window.blockhouse.lastSaveMs().write >= 0 &&
    window.Module.FS.analyzePath('/data/world.json').exists);
  await page.evaluate(() => {
    const FS = window.Module.FS;
    const world = JSON.parse(FS.readFile('/data/world.json', { encoding: 'utf8' }));
    const columns = 80;
    for (let i = 0; i < 1000; i++) {
      world.cells.removed.push([-40 + (i % columns), -1 - Math.floor(i / columns)]);
      world.cells.placed.push([-40 + (i % columns), 14 + Math.floor(i / columns), 6, 0]);
    }
    FS.writeFile('/data/world.json', JSON.stringify(world));
    window.blockhouse.flushStorage();
  });
  await page.waitForTimeout(1500);  // the flush into IndexedDB
  await page.reload();
  await page.waitForFunction(() => window.blockhouse && window.blockhouse.running);
  await page.waitForTimeout(300);
  await tapUi(page, 'loadGame');
  await until(page, () => window.blockhouse.dump().scene === 'Staza1');
  await page.waitForTimeout(1000);
  const costs = [];
  const writes = [];
  const frames = [];
  for (let i = 0; i < 7; i++) {
    await page.evaluate(() => window.blockhouse.resetFrameTimes());
    const before = await page.evaluate(() => window.blockhouse.dump().objects
      .find((o) => o.name === 'gameKeeper').fields.gameKeeper.saves);
    await tapUi(page, 'pauseButton');
    await until(page, (n) => window.blockhouse.dump().objects
      .find((o) => o.name === 'gameKeeper').fields.gameKeeper.saves > n, before);
    await page.waitForTimeout(100);  // the write, a frame later
    const cost = await page.evaluate(() => window.blockhouse.lastSaveMs());
    costs.push(cost.snapshot);
    writes.push(cost.write);
    frames.push(Math.max(...await page.evaluate(() => window.blockhouse.frameTimes())));
    await tapUi(page, 'continueButton');
    await page.waitForTimeout(200);
  }
  const changed = await page.evaluate(() => {
    const w = JSON.parse(window.Module.FS.readFile('/data/world.json', { encoding: 'utf8' }));
    return w.cells.removed.length + w.cells.placed.length;
  });
  await context.close();
  const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
  return { snapshot: median(costs), write: median(writes), frame: median(frames), changed };
}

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
  await context.close();
  const save = await saveOfChangedWorld();
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const p95 = times[Math.min(times.length - 1, Math.floor(times.length * 0.95))];
  console.log(JSON.stringify({
    downloadGzipBytes: download,
    openToFirstFrameMs: opens[2],
    idleFrameMeanMs: mean,
    idleFrameP95Ms: p95,
    frames: times.length,
    scene,
    save2000CellsSnapshotMs: save.snapshot,
    save2000CellsWriteMs: save.write,
    save2000CellsLongestFrameMs: save.frame,
    save2000CellsChanged: save.changed,
  }));
} finally {
  await browser.close();
  server.kill();
}
