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

  test('its full-screen button takes the page full screen and goes while it is',
    { timeout: h.TEST_TIMEOUT }, async () => {
      await h.withPage(shared.browser, { view: h.phoneView }, async (page) => {
        await h.openGame(page, shared.site.url);
        const button = () => page.evaluate(() => {
          const b = document.getElementById('fullscreen');
          const r = b.getBoundingClientRect();
          return { full: !!document.fullscreenElement, shown: getComputedStyle(b).display !== 'none',
            x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        const before = await button();
        assert.deepEqual([before.full, before.shown], [false, true]);
        await page.touchscreen.tap(before.x, before.y);
        await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: h.STEP_TIMEOUT });
        assert.equal((await button()).shown, false, 'no button while the page is full screen');
        await h.framesPass(page, 10);
        assert.equal((await h.look(page, (d) => d.scene)), 'Menu', 'the tap started nothing');
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: h.STEP_TIMEOUT });
        assert.equal((await button()).shown, true, 'the button is back');
        await h.framesPass(page, 10);
      });
    });
});

// Screens the page is made for: a desktop window, phones held sideways and upright.
const views = [
  { what: 'a desktop window', view: h.desktopView },
  { what: 'a phone held sideways', view: h.phoneView },
  { what: 'a small phone held sideways',
    view: { viewport: { width: 740, height: 360 }, deviceScaleFactor: 2, isMobile: true } },
  { what: 'the smallest phone held sideways',
    view: { viewport: { width: 568, height: 320 }, deviceScaleFactor: 2, isMobile: true } },
  { what: 'a phone held upright',
    view: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true } },
];

describe('the page\'s full-screen button', () => {
  for (const v of views) {
    test(`covers none of the game's controls on ${v.what}`, { timeout: h.TEST_TIMEOUT }, async () => {
      await h.withPage(shared.browser, { view: v.view }, async (page) => {
        await h.openGame(page, shared.site.url, { seed: 7 });
        // The button and the game's buttons and stick, in canvas pixels.
        const covered = async () => {
          const b = await page.evaluate(() => {
            const r = document.getElementById('fullscreen').getBoundingClientRect();
            const d = devicePixelRatio;
            return [r.left * d, r.top * d, r.width * d, r.height * d];
          });
          const controls = await h.look(page, (d) => d.objects.filter((o) => o.activeInHierarchy &&
            o.screenRect && (o.components.includes('Button') || o.components.includes('Joystick')))
            .map((o) => ({ name: o.name, rect: o.screenRect })));
          return controls.filter(({ rect: [x, y, w, hh] }) => x < b[0] + b[2] && b[0] < x + w &&
            y < b[1] + b[3] && b[1] < y + hh).map((c) => `${c.name} ${c.rect.map(Math.round)} under ${b.map(Math.round)}`);
        };
        assert.deepEqual(await covered(), [], 'in the menu');
        await h.startChallenge(page);
        assert.deepEqual(await covered(), [], 'in the game');
      });
    });
  }
});
