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

// A server of our own on 127.0.0.1 with a handler per path; `stall` answers nothing at all.
export async function localServer(routes = {}, { stall = false } = {}) {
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
        res.writeHead(404, { 'Access-Control-Allow-Origin': '*' });
        res.end('not here');
        return;
      }
      res.writeHead(200, {
        'Content-Type': route.type,
        'Content-Length': Buffer.byteLength(route.body),
        'Access-Control-Allow-Origin': '*',
        'Cache-Control': 'no-store',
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

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run'],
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

// The object of that name that shows (active in the hierarchy), or null.
export function shown(state, name) {
  return state.objects.find((o) => o.name === name && o.activeInHierarchy) || null;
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
  // The protocol takes the fingers that stay down: one event is made for each finger that
  // changed since the last call (pressed, moved or lifted). An end carries no points, so a
  // finger is lifted while others stay down by a move that leaves it out.
  const send = async (type) => {
    const touchPoints = [];
    for (const [id, p] of down) {
      const q = await toPage(page, p.x, p.y);
      touchPoints.push({ x: q.x, y: q.y, id, radiusX: 4, radiusY: 4, force: 1 });
    }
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
      down.delete(id);
      if (down.size) await send('touchMove');
      else await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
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
