// The menu's promotion panel in the browser, against servers of our own on 127.0.0.1: shown
// when the text and the picture come (with CORS), hidden when the server is wrong or stalls,
// with the menu running all the while.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();

// The panel's parts that show only once a picture came down.
const SHOWN_PARTS = ['promoBg', 'promoFrame', 'promoAdLabel'];

const panel = (page) => h.look(page, (d, parts) => {
  const loader = d.objects.find((o) => o.name === 'promoPicture');
  const f = loader.fields.loadPicture;
  return {
    loaded: f.loadedImg,
    failure: f.failure,
    frame: d.frame,
    shown: parts.filter((n) => d.objects.some((o) => o.name === n && o.activeInHierarchy)),
    image: (d.objects.find((o) => o.name === 'promoImage') || {}).screenRect,
  };
}, SHOWN_PARTS);

// A picture of two plain halves, colours no menu has.
const MAGENTA = [255, 0, 255];
const GREEN = [0, 220, 0];
const picture = h.makePng(64, 32, (x) => (x < 32 ? MAGENTA : GREEN));

// A server of the given replies; a body may be made from the server's own address.
async function promotionServer(routes, options = {}) {
  let base = '';
  const server = await h.localServer(Object.fromEntries(Object.entries(routes).map(([path, r]) =>
    [path, { ...r, get body() { return typeof r.body === 'function' ? r.body(base) : r.body; } }])),
  options);
  base = server.base;
  return server;
}

describe('the promotion panel', () => {
  test('shows the picture from the server, and a tap opens its store link',
    { timeout: h.TEST_TIMEOUT }, async () => {
      const server = await promotionServer({
        '/promo.txt': { type: 'text/plain', body: (base) => h.promotionText(
          `${base}/store-one.html`, `${base}/one.png`, `${base}/store-two.html`, `${base}/one.png`) },
        '/one.png': { type: 'image/png', body: picture },
        '/store-one.html': { type: 'text/html', body: '<!doctype html><title>Store</title>a game' },
      });
      try {
        await h.withPage(shared.browser, {}, async (page, seen, context) => {
          await h.openGame(page, shared.site.url, { promo: `${server.base}/promo.txt` });
          await h.until(page, (d) => {
            const f = d.objects.find((o) => o.name === 'promoPicture').fields.loadPicture;
            return f.loadedImg || f.failure;
          }, null, { what: 'the panel to load' });
          const p = await panel(page);
          assert.equal(p.failure, '');
          assert.equal(p.loaded, true);
          assert.deepEqual(p.shown, SHOWN_PARTS);
          assert.deepEqual(server.requests, ['GET /promo.txt', 'GET /one.png']);

          // The downloaded picture is on the canvas, in its frame: its two halves side by side.
          await h.framesPass(page, 3);
          const img = h.decodePng(await page.locator('#canvas').screenshot());
          const [x, y, w, hgt] = p.image;
          const left = h.colourStats(img, [x + w * 0.1, y + hgt * 0.2, w * 0.3, hgt * 0.6]);
          const right = h.colourStats(img, [x + w * 0.6, y + hgt * 0.2, w * 0.3, hgt * 0.6]);
          const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 24);
          assert.ok(near(left.top, MAGENTA) && left.topShare > 0.8, `left half ${left.top}`);
          assert.ok(near(right.top, GREEN) && right.topShare > 0.8, `right half ${right.top}`);

          // A tap on the picture opens the first game's store page.
          const opened = context.waitForEvent('page', { timeout: h.STEP_TIMEOUT });
          await h.tapUi(page, 'promoPicture');
          const store = await opened;
          await store.waitForLoadState('load').catch(() => {});
          assert.equal(store.url(), `${server.base}/store-one.html`);
          assert.deepEqual(seen.errors, []);
        });
      } finally {
        await server.stop();
      }
    });

  // Servers that give nothing to show. The panel stays hidden and the menu runs on.
  const failing = [
    { what: 'a server that accepts and never answers', stall: true },
    { what: 'a server that allows no other origin', cors: false,
      errors: /CORS|Failed to load resource|ERR_FAILED/ },
    { what: 'a picture that is not there', picture: null,
      errors: /Failed to load resource|404/ },
    { what: 'a picture that is no picture', picture: Buffer.from('GIF89a, or so it says') },
  ];
  for (const c of failing) {
    test(`stays hidden against ${c.what}`, { timeout: h.TEST_TIMEOUT }, async () => {
      const routes = {
        '/promo.txt': { type: 'text/plain', body: (base) => h.promotionText(
          `${base}/store.html`, `${base}/one.png`, `${base}/store.html`, `${base}/one.png`) },
      };
      if (c.picture !== null) routes['/one.png'] = { type: 'image/png', body: c.picture || picture };
      const server = c.stall ? await h.localServer({}, { stall: true })
        : await promotionServer(routes, { cors: c.cors !== false });
      try {
        await h.withPage(shared.browser, { allowErrors: c.errors }, async (page) => {
          await h.openGame(page, shared.site.url, { promo: `${server.base}/promo.txt` });
          const first = await panel(page);
          // While it waits or after it gave up, nothing of the panel shows and frames go on.
          let last = first;
          for (const end = Date.now() + 3000; Date.now() < end; await h.sleep(250)) {
            last = await panel(page);
            assert.equal(last.loaded, false);
            assert.deepEqual(last.shown, []);
          }
          assert.ok(last.frame - first.frame >= 60, `the menu runs (${first.frame} → ${last.frame})`);
          // The request is given up in the end (a stalled one on its time-out).
          const gaveUp = await h.until(page, (d) => {
            const f = d.objects.find((o) => o.name === 'promoPicture').fields.loadPicture;
            return f.failure || null;
          }, null, { what: 'the panel to give up', timeout: 30_000 });
          assert.ok(gaveUp.length > 0);
          const end = await panel(page);
          assert.equal(end.loaded, false);
          assert.deepEqual(end.shown, []);
          await h.framesPass(page, 30);
          assert.ok(server.requests.length >= 1, 'the panel asked the server');
        });
      } finally {
        await server.stop();
      }
    });
  }
});
