// Pictures of the game on a phone held sideways (844 × 390 at three device pixels a pixel),
// written to the folder in env WEB_SHOTS (default: a new temporary folder) for a person to
// look at. They are checked only for not being blank.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();
const folder = process.env.WEB_SHOTS ? path.resolve(process.env.WEB_SHOTS) : h.tempDir('blockhouse-shots-');
mkdirSync(folder, { recursive: true });

async function shoot(t, page, name) {
  const png = await page.screenshot();
  const file = path.join(folder, `${name}.png`);
  writeFileSync(file, png);
  t.diagnostic(`${name}: ${file}`);
  const img = h.decodePng(png);
  assert.deepEqual([img.width, img.height], [844 * 3, 390 * 3], 'a phone screen at its pixels');
  const c = h.colourStats(img);
  assert.ok(c.distinct >= 16 && c.topShare < 0.7, `${name} is not blank (${JSON.stringify(c)})`);
}

const opts = { view: h.phoneView };

describe('on a phone', () => {
  test('the menu', { timeout: h.TEST_TIMEOUT }, async (t) => {
    await h.withPage(shared.browser, opts, async (page) => {
      await h.openGame(page, shared.site.url, { seed: 7 });
      const c = await h.canvasInfo(page);
      assert.deepEqual([c.width, c.height, c.dpr], [844 * 3, 390 * 3, 3]);
      await h.framesPass(page, 10);
      await shoot(t, page, 'menu');
    });
  });

  test('the game', { timeout: h.TEST_TIMEOUT }, async (t) => {
    await h.withPage(shared.browser, opts, async (page) => {
      await h.openGame(page, shared.site.url, { seed: 7 });
      await h.startChallenge(page);
      await h.framesPass(page, 10);
      await shoot(t, page, 'game');
    });
  });

  test('a sign being written on', { timeout: h.TEST_TIMEOUT }, async (t) => {
    await h.withPage(shared.browser, opts, async (page) => {
      await h.openGame(page, shared.site.url, { seed: 7 });
      await h.startChallenge(page);
      await h.takeASign(page);
      await h.placeSign(page);
      await page.keyboard.type('HELLO');
      await h.until(page, (d) => {
        const k = d.overlay.find((o) => o.name === 'keyboardText' && o.activeInHierarchy);
        return k && k.text.includes('HELLO');
      }, null, { what: 'HELLO in the keyboard' });
      await shoot(t, page, 'sign');
    });
  });
});
