// The page loads cleanly, the game starts and the menu is really drawn on the canvas.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();

// The page's own background (style.css), which shows wherever the canvas draws nothing.
const PAGE_BACKGROUND = [0x3a, 0x7b, 0xd5];
const near = (a, b, tolerance = 24) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

describe('the page', () => {
  test('loads with no error, starts the game and draws the menu', { timeout: h.TEST_TIMEOUT },
    async () => {
      await h.withPage(shared.browser, {}, async (page, seen) => {
        const failed = [];
        page.on('requestfailed', (r) => failed.push(`${r.url()}: ${r.failure() && r.failure().errorText}`));
        page.on('response', (r) => {
          if (r.status() >= 400) failed.push(`${r.url()}: ${r.status()}`);
        });
        await h.openGame(page, shared.site.url);

        const info = await page.evaluate(() => ({
          running: window.blockhouse.running,
          firstFrameAt: window.blockhouse.firstFrameAt,
          loading: !!document.getElementById('loading'),
        }));
        assert.equal(info.running, true);
        assert.ok(info.firstFrameAt > 0, 'the first frame was timed');
        assert.equal(info.loading, false, 'the loading line goes once the game runs');

        // The canvas fills the page at the device's pixel ratio.
        const canvas = await h.canvasInfo(page);
        assert.deepEqual([canvas.width, canvas.height], [1280, 720]);

        // The menu runs: its frames advance.
        const first = await h.look(page, (d) => ({ scene: d.scene, frame: d.frame }));
        assert.equal(first.scene, 'Menu');
        await h.framesPass(page, 10);

        // The menu is on the canvas, not only in the state.
        const play = await h.until(page, (d) => {
          const o = d.objects.find((o) => o.name === 'play' && o.activeInHierarchy);
          return o && o.screenRect;
        }, null, { what: 'PLAY' });
        const img = h.decodePng(await page.locator('#canvas').screenshot());
        assert.deepEqual([img.width, img.height], [1280, 720]);
        const whole = h.colourStats(img);
        assert.ok(whole.distinct >= 24, `the menu has many colours (${whole.distinct})`);
        assert.ok(whole.topShare < 0.6, `no one colour covers the canvas (${whole.topShare})`);
        const button = h.colourStats(img, play);
        assert.ok(button.distinct >= 4, `PLAY is drawn with its face, edge and label (${button.distinct})`);
        assert.ok(!near(button.top, PAGE_BACKGROUND), `PLAY is not the page's background (${button.top})`);
        assert.ok(!near(button.top, [0, 0, 0]), `PLAY is not black (${button.top})`);

        assert.deepEqual(failed, [], 'every file of the site was served');
        assert.deepEqual(seen.errors, []);
      });
    });
});
