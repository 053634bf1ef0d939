// Installed, the game starts with no network: the service worker keeps the game's files.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

describe('the installed page', () => {
  // The test stops its server, so it starts its own.
  test('starts the game again with its server gone', { timeout: h.TEST_TIMEOUT }, async (t) => {
    const browser = await h.launch();
    const site = await h.serveSite();
    t.after(async () => {
      await browser.close();
      await site.stop();
    });
    await h.withPage(browser, {}, async (page, seen) => {
      await h.openGame(page, site.url);
      // The worker installs (caching the files) and takes the page over.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.waitForFunction(() => !!navigator.serviceWorker.controller, null,
        { timeout: h.STEP_TIMEOUT });
      const cached = await page.evaluate(async () => {
        const names = await caches.keys();
        const files = [];
        for (const n of names) {
          for (const r of await (await caches.open(n)).keys()) files.push(new URL(r.url).pathname);
        }
        return { names, files };
      });
      assert.equal(cached.names.filter((n) => n.startsWith('blockhouse-')).length, 1,
        `one cache of this build (${cached.names})`);
      for (const file of ['/', '/index.html', '/page.js', '/blockhouse.js', '/blockhouse.wasm',
        '/blockhouse.data']) {
        assert.ok(cached.files.includes(file), `${file} is kept (${cached.files})`);
      }

      await site.stop();
      // Nothing answers there any more.
      await assert.rejects(fetch(site.url), 'the server is gone');

      const served = [];
      page.on('response', (r) => served.push({ url: r.url(), fromWorker: r.fromServiceWorker() }));
      await page.reload({ waitUntil: 'load' });
      await h.waitStarted(page);
      const state = await h.look(page, (d) => ({ scene: d.scene, frame: d.frame }));
      assert.equal(state.scene, 'Menu');
      await h.framesPass(page, 30);
      const game = served.filter((r) => /blockhouse\.(js|wasm|data)$/.test(new URL(r.url).pathname));
      assert.equal(game.length, 3, `the game's files were asked for (${JSON.stringify(served)})`);
      assert.ok(game.every((r) => r.fromWorker), 'and came from the worker');
      // The page's own warnings about the offline start are not errors.
      assert.deepEqual(seen.errors, []);
    });
  });
});
