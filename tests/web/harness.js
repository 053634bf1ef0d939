// What every browser test shares: the site's own server, Debian's chromium driven by
// playwright-core, a page of the game with its console watched, the game's state, and touches
// at canvas pixels.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import zlib from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');

// The built site: env BLOCKHOUSE_SITE, else the default build folder.
export const site = process.env.BLOCKHOUSE_SITE
  ? path.resolve(process.env.BLOCKHOUSE_SITE)
  : path.resolve(here, '../../build/web/site');

// Every test is bounded; a hung page fails instead of hanging the run.
export const TEST_TIMEOUT = 60_000;
export const STEP_TIMEOUT = 20_000;

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- The site's server ---------------------------------------------------------------------

// scripts/web-serve on a free port of 127.0.0.1; resolves once it printed its address.
export async function serveSite(folder = site) {
  const child = spawn(path.join(root, 'scripts/web-serve'), ['--port', '0', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((r) => child.once('exit', (code, signal) => r({ code, signal })));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('web-serve printed no address: ' + stderr)),
      STEP_TIMEOUT);
    child.stdout.on('data', (d) => {
      out += d;
      const nl = out.indexOf('\n');
      if (nl >= 0) {
        clearTimeout(timer);
        resolve(out.slice(0, nl).trim());
      }
    });
    child.once('exit', () => {
      clearTimeout(timer);
      reject(new Error('web-serve ended before serving: ' + stderr));
    });
  });
  let stopped = false;
  return {
    url,
    // Ends this server (only the process started here) and waits until it is gone.
    async stop() {
      if (stopped) return;
      stopped = true;
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

// A server of our own on 127.0.0.1 with a reply per path ({ type, body }); it lets pages of
// any origin read it unless `cors` is false; `stall` accepts connections and answers nothing.
export async function localServer(routes = {}, { stall = false, cors = true } = {}) {
  const allow = cors ? { 'Access-Control-Allow-Origin': '*' } : {};
  const requests = [];
  const sockets = new Set();
  let server;
  if (stall) {
    // Accepts connections and never sends a byte back.
    server = net.createServer((s) => {
      sockets.add(s);
      s.on('data', (d) => requests.push(String(d).split('\r\n')[0]));
      s.on('close', () => sockets.delete(s));
      s.on('error', () => {});
    });
  } else {
    server = http.createServer((req, res) => {
      requests.push(`${req.method} ${req.url}`);
      const route = routes[new URL(req.url, 'http://x').pathname];
      if (!route) {
        res.writeHead(404, allow);
        res.end('not here');
        return;
      }
      res.writeHead(200, {
        'Content-Type': route.type,
        'Content-Length': Buffer.byteLength(route.body),
        'Cache-Control': 'no-store',
        ...allow,
      });
      res.end(route.body);
    });
    server.on('connection', (s) => {
      sockets.add(s);
      s.on('close', () => sockets.delete(s));
    });
  }
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    base,
    requests,
    async stop() {
      for (const s of sockets) s.destroy();
      await new Promise((r) => server.close(() => r()));
    },
  };
}

// ---- The browser ----------------------------------------------------------------------------

// Debian's chromium: env CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir || '.', name);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

// `extra` adds switches for one test (the audio test asks for a phone's autoplay policy).
export async function launch(extra = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', ...extra],
    timeout: STEP_TIMEOUT,
  });
}

export const desktopView = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
export const phoneView = {
  viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true,
};

// A browser context (its own storage) that takes touches.
export async function newContext(browser, view = desktopView) {
  const context = await browser.newContext({ ...view, hasTouch: true });
  context.setDefaultTimeout(STEP_TIMEOUT);
  return context;
}

// One server of the site and one browser for the tests of a file; each test takes its own
// context (its own storage) through withPage.
export function sharedBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launch();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.site) await shared.site.stop();
  });
  return shared;
}

// Runs fn(page, seen, context) on a new page of a new context and closes the context after.
// The page may show no console error and throw nothing, unless `allowErrors` (a pattern) says
// which errors the test expects.
export async function withPage(browser, options, fn) {
  const { view = desktopView, allowErrors = null } = options || {};
  const context = await newContext(browser, view);
  try {
    const page = await context.newPage();
    const seen = watch(page);
    await fn(page, seen, context);
    const errors = seen.errors.filter((e) => !(allowErrors && allowErrors.test(e)));
    if (errors.length) throw new Error('the page reported errors:\n' + errors.join('\n'));
  } finally {
    await context.close().catch(() => {});
  }
}

// Watches a page's console and errors. chromium's own notes about its GPU and WebGL fallback
// and the audio node come as warnings; what fails a test is an error or an uncaught exception.
export function watch(page) {
  const seen = { errors: [], warnings: [], logs: [] };
  page.on('console', (m) => {
    const line = `${m.type()}: ${m.text()}`;
    if (m.type() === 'error') seen.errors.push(line);
    else if (m.type() === 'warning') seen.warnings.push(line);
    else seen.logs.push(line);
  });
  page.on('pageerror', (e) => seen.errors.push(`pageerror: ${e && e.stack ? e.stack : e}`));
  return seen;
}

// The page address with its query: no promotion unless one is asked for.
export function gameUrl(base, query = {}) {
  const q = new URLSearchParams({ promo: '', ...query });
  return `${base}?${q}`;
}

// Opens the game and waits for its first frame and for the canvas to take the page's size.
export async function openGame(page, base, query = {}) {
  await page.goto(gameUrl(base, query), { waitUntil: 'load' });
  await waitStarted(page);
}

export async function waitStarted(page) {
  await page.waitForFunction(() => window.blockhouse && window.blockhouse.running, null,
    { timeout: STEP_TIMEOUT });
  await page.waitForFunction(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const dpr = window.devicePixelRatio;
    return Math.abs(c.width - Math.round(r.width * dpr)) <= 1 &&
      Math.abs(c.height - Math.round(r.height * dpr)) <= 1 && c.width > 0;
  }, null, { timeout: STEP_TIMEOUT });
  // A frame or two drawn at that size, so that the layout in the state is the final one.
  await framesPass(page, 3);
}

// ---- The game's state -----------------------------------------------------------------------

// The whole state (large in the game scene: prefer `look` for parts of it).
export const dump = (page) => page.evaluate(() => window.blockhouse.dump());

// Runs `fn(state, arg)` inside the page, where the state is read, and returns what it returns.
export function look(page, fn, arg) {
  return page.evaluate(({ src, arg }) => {
    // eslint-disable-next-line no-new-func
    const f = new Function('return ' + src)();
    return f(window.blockhouse.dump(), arg);
  }, { src: fn.toString(), arg });
}

// Polls `fn(state, arg)` in the page until it is truthy; returns its value.
export async function until(page, fn, arg, { timeout = STEP_TIMEOUT, what = 'the game' } = {}) {
  const handle = await page.waitForFunction(({ src, arg }) => {
    const f = new Function('return ' + src)();
    return f(window.blockhouse.dump(), arg);
  }, { src: fn.toString(), arg }, { timeout, polling: 100 }).catch((e) => {
    throw new Error(`waiting for ${what}: ${e.message.split('\n')[0]}`);
  });
  return handle.jsonValue();
}

// Waits until the game has run `n` more frames.
export async function framesPass(page, n) {
  const start = await page.evaluate(() => window.blockhouse.dump().frame);
  await until(page, (d, end) => d.frame >= end, start + n, { what: `${n} frames` });
}

// The canvas's size in its own pixels and the device's pixel ratio.
export const canvasInfo = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return { width: c.width, height: c.height, left: r.left, top: r.top, dpr: devicePixelRatio };
});

// ---- Touches ----------------------------------------------------------------------------------

// Canvas pixels to the page's CSS pixels.
export async function toPage(page, x, y) {
  const c = await canvasInfo(page);
  return { x: c.left + x / c.dpr, y: c.top + y / c.dpr };
}

export const centreOf = ([x, y, w, h]) => ({ x: x + w / 2, y: y + h / 2 });

// A single finger's tap at a canvas pixel.
export async function tapAt(page, x, y) {
  const p = await toPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// Taps the UI element of that name at the middle of its screen rectangle, once it shows.
export async function tapUi(page, name) {
  const rect = await until(page, (d, name) => {
    const o = d.objects.find((o) => o.name === name && o.activeInHierarchy);
    return o && o.screenRect && o.screenRect[2] > 0 ? o.screenRect : null;
  }, name, { what: `${name} to show` });
  const c = centreOf(rect);
  await tapAt(page, c.x, c.y);
  return rect;
}

// Several fingers at once through the DevTools protocol. Points are canvas pixels.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map();
  // The protocol names every finger that is down in a start or a move (one that was not down
  // is pressed), and in an end the fingers that lift.
  const point = async (id, p) => {
    const q = await toPage(page, p.x, p.y);
    return { x: q.x, y: q.y, id, radiusX: 4, radiusY: 4, force: 1 };
  };
  const send = async (type) => {
    const touchPoints = [];
    for (const [id, p] of down) touchPoints.push(await point(id, p));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  };
  return {
    async press(id, x, y) {
      down.set(id, { x, y });
      await send('touchStart');
    },
    async move(id, x, y) {
      down.set(id, { x, y });
      await send('touchMove');
    },
    // Lifts one finger; the others stay down where they are.
    async release(id) {
      const p = down.get(id);
      if (!p) return;
      down.delete(id);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [await point(id, p)] });
    },
    async releaseAll() {
      down.clear();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
    detach: () => cdp.detach().catch(() => {}),
  };
}

// ---- The game scene -------------------------------------------------------------------------

// Taps PLAY and waits until the challenge runs: the game scene, its countdown over.
export async function startChallenge(page) {
  await tapUi(page, 'play');
  await until(page, (d) => d.scene === 'Staza1', null, { what: 'the game scene' });
  await until(page, (d) => d.display && d.display.timerCount < 170, null,
    { what: 'the clock to run', timeout: 30_000 });
}

// A world point to canvas pixels, through the main camera (orthographic: `size` is half the
// view's height on screens 16:9 or wider, else the 16:9 view's width is kept).
export function worldToCanvas(state, canvas, wx, wy) {
  const cam = state.camera;
  const aspect = canvas.width / canvas.height;
  const halfHeight = aspect >= 16 / 9 ? cam.size : cam.size * (16 / 9) / aspect;
  const ppu = canvas.height / (2 * halfHeight);
  return {
    x: canvas.width / 2 + (wx - cam.x) * ppu,
    y: canvas.height / 2 - (wy - cam.y) * ppu,
  };
}

// ---- Pixels ---------------------------------------------------------------------------------

// Decodes a PNG (a screenshot: 8 bits a channel, grey, RGB or RGBA, not interlaced) into RGBA.
export function decodePng(buf) {
  const sig = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!sig.every((b, i) => buf[i] === b)) throw new Error('not a PNG');
  let at = 8;
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const kind = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      type = data[9];
      interlace = data[12];
    } else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    at += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`PNG of a kind not read here`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 0xff;
    }
    for (let x = 0; x < width; x++) {
      const s = x * channels, d = (y * width + x) * 4;
      if (channels >= 3) {
        out[d] = line[s]; out[d + 1] = line[s + 1]; out[d + 2] = line[s + 2];
        out[d + 3] = channels === 4 ? line[s + 3] : 255;
      } else {
        out[d] = out[d + 1] = out[d + 2] = line[s];
        out[d + 3] = channels === 2 ? line[s + 1] : 255;
      }
    }
    prev = line;
  }
  return { width, height, data: out };
}

// The colour at a pixel, as [r, g, b].
export function pixelAt(img, x, y) {
  const i = (Math.floor(y) * img.width + Math.floor(x)) * 4;
  return [img.data[i], img.data[i + 1], img.data[i + 2]];
}

// How many distinct colours a region holds (each channel taken to 16 levels, so that
// smoothing does not count), and which one covers the most of it, with its share.
export function colourStats(img, [x0, y0, w, h] = [0, 0, img.width, img.height]) {
  const counts = new Map();
  let n = 0;
  for (let y = Math.max(0, Math.floor(y0)); y < Math.min(img.height, y0 + h); y++) {
    for (let x = Math.max(0, Math.floor(x0)); x < Math.min(img.width, x0 + w); x++) {
      const [r, g, b] = pixelAt(img, x, y);
      const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      n++;
    }
  }
  let top = 0, topKey = 0;
  for (const [k, c] of counts) if (c > top) [top, topKey] = [c, k];
  return {
    distinct: counts.size,
    pixels: n,
    topShare: n ? top / n : 0,
    top: [(topKey >> 8) * 16 + 8, ((topKey >> 4) & 15) * 16 + 8, (topKey & 15) * 16 + 8],
  };
}

export function tempDir(prefix) {
  return mkdtempSync(path.join(os.tmpdir(), prefix));
}

// ---- Moving the character ---------------------------------------------------------------------

// The on-screen stick, held by one finger: `push(h, v)` deflects it fully in that direction
// (h right, v up), `push(0, 0)` centres it, `lift()` lets go.
export async function stick(page, f, id = 1) {
  const rect = await until(page, (d) => {
    const o = d.objects.find((o) => o.name === 'joystick' && o.activeInHierarchy);
    return o && o.screenRect;
  }, null, { what: 'the stick to show' });
  const c = centreOf(rect);
  const r = rect[2] / 2;
  let held = false;
  return {
    rect,
    async push(h, v) {
      if (!held) {
        await f.press(id, c.x, c.y);
        held = true;
      }
      await f.move(id, c.x + h * r, c.y - v * r);
    },
    async lift() {
      if (!held) return;
      held = false;
      await f.release(id);
    },
  };
}

// Where the character is, and what it touches.
export const playerAt = (page) => look(page, (d) => ({
  x: d.player.x, y: d.player.y, ground: d.player.stick.colGround, chest: d.player.stick.chestCol,
}));

// Takes the character from the start into the camp west of the house, to stand at the chest
// that holds `item`: it runs west until the camp's floor stops it, flies over what stands on
// the floor, comes down beyond it and steps to the chest. Every reading of the state holds the
// page for a moment, and the frame after it runs that long, so the last steps are short pushes
// with a pause before each reading.
export async function goToChestWith(page, item) {
  const chest = await until(page, (d, item) => {
    const c = d.objects.find((o) => o.name === 'chest(Clone)' && o.activeInHierarchy &&
      o.fields && o.fields.chest && o.fields.chest.itemName.includes(item));
    return c && { x: c.x, y: c.y };
  }, item, { what: `a chest holding ${item}` });
  const f = await fingers(page);
  const s = await stick(page, f);
  try {
    const start = await playerAt(page);
    const west = chest.x < start.x ? -1 : 1;
    await s.push(west, 0);
    let last = start;
    for (const until = Date.now() + 10_000; Date.now() < until;) {
      await sleep(100);
      const p = await playerAt(page);
      if (Math.abs(p.x - last.x) < 0.01 && Math.abs(p.x - start.x) > 2) break;
      last = p;
    }
    await s.push(0, 1);
    for (const until = Date.now() + 5_000; Date.now() < until;) {
      const p = await playerAt(page);
      if (p.y > chest.y + 2.6) break;
    }
    await s.push(west, 0);
    // The character runs at about 9 units a second.
    await sleep(Math.abs(last.x - chest.x) / 9 * 1000);
    await s.lift();
    // Down on the camp's floor beside the chest (not on the bed or the table beside it).
    let previous = null;
    const trail = [];
    for (const until = Date.now() + 20_000; Date.now() < until;) {
      await sleep(150);
      const p = await playerAt(page);
      trail.push(p);
      const still = previous && Math.abs(p.y - previous.y) < 0.005 && Math.abs(p.x - previous.x) < 0.005;
      previous = p;
      if (!still) continue;
      if (p.chest && p.y < chest.y + 1.2) return p;
      await s.push(p.x > chest.x ? -1 : 1, 0);
      await sleep(40);
      await s.lift();
      previous = null;
    }
    throw new Error(`the character did not reach the chest at ${chest.x},${chest.y}: last at ` +
      JSON.stringify(trail.slice(-4)));
  } finally {
    await s.lift();
    await f.detach();
  }
}

// Drags with one finger from the middle of one UI element to the middle of another.
export async function dragUi(page, fromName, toName) {
  const rects = await until(page, (d, [a, b]) => {
    const find = (n) => d.objects.find((o) => o.name === n && o.activeInHierarchy);
    const fa = find(a), fb = find(b);
    return fa && fb && [fa.screenRect, fb.screenRect];
  }, [fromName, toName], { what: `${fromName} and ${toName} to show` });
  const a = centreOf(rects[0]), z = centreOf(rects[1]);
  const f = await fingers(page);
  try {
    await f.press(5, a.x, a.y);
    await sleep(80);
    for (let i = 1; i <= 8; i++) {
      await f.move(5, a.x + (z.x - a.x) * i / 8, a.y + (z.y - a.y) * i / 8);
      await sleep(16);
    }
    await sleep(80);
    await f.release(5);
  } finally {
    await f.detach();
  }
}

// The cells around the character where a block that stands on another can go, nearest first:
// nothing solid in it (as far as the objects' places tell: a bed reaches into a second cell),
// a block of the world under it, the character not in it, within reach.
export async function freeCellsOnABlock(page, reach = 3.5) {
  return look(page, (d, reach) => {
    const cell = 1.6;
    const p = d.player;
    // What stands in the world (items lying about move, and a tap passes them by).
    const solid = d.objects.filter((o) => o.activeInHierarchy && o.colliders &&
      o.colliders.length && o.name !== p.name && o.parent && o.parent !== 'blockSenkaFolder');
    const at = (x, y) => solid.filter((o) => Math.abs(o.x - x) < 0.79 && Math.abs(o.y - y) < 0.79);
    const options = [];
    const cx = Math.round(p.x / cell), cy = Math.round(p.y / cell);
    for (let i = cx - 3; i <= cx + 3; i++) {
      for (let j = cy - 3; j <= cy + 3; j++) {
        const x = i * cell, y = j * cell;
        const dist = Math.hypot(x - p.x, y - p.y);
        if (dist >= reach) continue;
        // A tap on the character does nothing: its body (about 0.75 wide and 2.8 high) must
        // be clear of the cell's middle.
        if (Math.abs(x - p.x) < 0.6 && Math.abs(y - p.y) < 1.6) continue;
        if (at(x, y).length) continue;
        if (!at(x, y - cell).some((o) => o.tag === 'block')) continue;
        options.push({ x, y, dist });
      }
    }
    options.sort((a, b) => a.dist - b.dist);
    return options;
  }, reach);
}

export async function freeCellOnABlock(page, reach = 3.5) {
  return (await freeCellsOnABlock(page, reach))[0] || null;
}

// Taps a world point.
export async function tapWorld(page, x, y) {
  const [state, canvas] = await Promise.all([look(page, (d) => ({ camera: d.camera })),
    canvasInfo(page)]);
  const q = worldToCanvas(state, canvas, x, y);
  await tapAt(page, q.x, q.y);
}

// ---- Made-up files for the promotion ----------------------------------------------------------

// A PNG of w × h pixels, RGB, coloured by pixel(x, y) → [r, g, b].
export function makePng(w, h, pixel) {
  const rows = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; y++) {
    rows[y * (w * 3 + 1)] = 0;
    for (let x = 0; x < w; x++) {
      const [r, g, b] = pixel(x, y);
      const at = y * (w * 3 + 1) + 1 + x * 3;
      rows[at] = r; rows[at + 1] = g; rows[at + 2] = b;
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (kind, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(kind, 'latin1'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8; ihdr[9] = 2; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// The promotion text: two promoted games, each a store link and a picture address.
export function promotionText(link1, picture1, link2, picture2) {
  return `POCETAK!!!${link1}KRAJ!!!\nPOCETAK2!!!${picture1}KRAJ2!!!\n` +
    `POCETAK3!!!${link2}KRAJ3!!!\nPOCETAK4!!!${picture2}KRAJ4!!!\n`;
}

// ---- What the state holds ---------------------------------------------------------------------

// The world's blocks (the generated ones and the camp's; no creature, no dropped item) as
// sorted "name@x,y" strings.
export const worldBlocks = (page) => look(page, (d) => d.objects
  .filter((o) => o.activeInHierarchy && (o.parent === 'blocksFolder' || o.parent === 'sceneBlocks') &&
    !o.components.includes('RigidBody'))
  .map((o) => `${o.name}@${o.x.toFixed(2)},${o.y.toFixed(2)}`)
  .sort());

// Names of the sounds played after a frame.
export const soundsAfter = (page, frame) => look(page, (d, frame) =>
  d.sounds.filter((s) => s.frame > frame).map((s) => s.name), frame);

// The stored game as the page's storage (IndexedDB, where the game's /data lives) holds it.
export function storedGame(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA')
        .get('/data/world.json');
      get.onsuccess = () => {
        db.close();
        const v = get.result;
        if (!v || !v.contents) return resolve(null);
        try {
          resolve(JSON.parse(new TextDecoder().decode(v.contents)));
        } catch {
          resolve(null);
        }
      };
      get.onerror = () => {
        db.close();
        resolve(null);
      };
    };
  }));
}

// ---- Signs ----------------------------------------------------------------------------------

// From the start to a sign selected in the bar, standing at the camp's stocked chest.
export async function takeASign(page) {
  await goToChestWith(page, 'sign');
  await tapUi(page, 'inventoryButton');
  const slot = await until(page, (d) => {
    const panel = d.objects.find((o) => o.name === 'chestPanel' && o.activeInHierarchy);
    const chest = d.objects.find((o) => o.name === 'chest(Clone)' &&
      o.fields.chest.itemName.includes('sign'));
    return panel && chest && chest.fields.chest.itemName.indexOf('sign');
  }, null, { what: 'the chest beside the bag' });
  await dragUi(page, `chestSlot${slot}`, 'invSlot1');
  await until(page, (d) => d.player.inventory.itemName[1] === 'sign', null,
    { what: 'the sign in the bar' });
  await tapUi(page, 'bagCloseButton');
  await until(page, (d) => !d.objects.find((o) => o.name === 'longInventory').activeInHierarchy,
    null, { what: 'the bag to close' });
  await tapUi(page, 'invSlot1');
  await until(page, (d) => d.display.globalItemSelected === 1, null, { what: 'the sign slot' });
}

// Places a sign on the nearest free cell on a block, or in `cell` when given, else the next
// free cell; resolves with the cell once its keyboard is up. The tap goes to the upper part of
// the cell (a cell takes a block wherever it is tapped), above anything lying on the block
// under it, and is tried again while something thrown out of a broken block flies through.
export async function placeSign(page, cell = null) {
  const cells = [...(cell ? [cell] : []), ...(await freeCellsOnABlock(page)).slice(0, 3)];
  for (const c of cells) {
    for (let attempt = 0; attempt < 3; attempt++) {
      await tapWorld(page, c.x, c.y + 0.5);
      const placed = await until(page, (d, [x, y]) => d.objects.some((o) => o.name === 'sign(Clone)' &&
        Math.abs(o.x - x) < 0.05 && Math.abs(o.y - y) < 0.05 && o.fields.sign.typing),
      [c.x, c.y], { what: 'a sign waiting for its line', timeout: 1500 }).catch(() => false);
      if (!placed) continue;
      await page.waitForFunction(() => document.activeElement &&
        document.activeElement.id === 'signText', null, { timeout: STEP_TIMEOUT });
      return { x: c.x, y: c.y };
    }
  }
  throw new Error(`no sign could be placed beside the character (tried ${JSON.stringify(cells)})`);
}

// The sign in that cell: its line, and whether it still waits for the keyboard.
export const signAt = (page, cell) => look(page, (d, [x, y]) => {
  const s = d.objects.find((o) => o.name === 'sign(Clone)' && Math.abs(o.x - x) < 0.05 &&
    Math.abs(o.y - y) < 0.05);
  const line = d.objects.find((o) => o.parent === 'sign(Clone)' && Math.abs(o.x - x) < 0.05 &&
    o.text !== undefined);
  return s && { typing: s.fields.sign.typing, text: line ? line.text : null };
}, [cell.x, cell.y]);

