// Sound in the browser: a page may not start its audio before the player's first gesture, and
// the game's audio context (SDL's, in Module.SDL2.audioContext) must run from the first tap on.
//
// Everything this test reads from the page before the tap goes through the DevTools protocol
// without a user gesture: playwright's own evaluate counts as one, and would start the audio
// itself.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();

// Reads an expression's value in the page, as no gesture.
async function reader(page) {
  const cdp = await page.context().newCDPSession(page);
  return async (expression) => {
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
    return r.result.value;
  };
}

async function waitFor(read, expression, what, timeout = h.STEP_TIMEOUT) {
  for (const end = Date.now() + timeout; Date.now() < end; await h.sleep(100)) {
    const v = await read(expression);
    if (v) return v;
  }
  throw new Error(`waiting for ${what}`);
}

const AUDIO_STATE = '(window.Module && Module.SDL2 && Module.SDL2.audioContext) ? ' +
  'Module.SDL2.audioContext.state : null';
const STATE = `JSON.parse(window.blockhouse && window.blockhouse.running ?
  Module.UTF8ToString(Module._blockhouse_dump()) : 'null')`;

// First gestures a player makes on the menu.
const gestures = [
  { what: 'a tap on the menu\'s background', at: (d) => ({ x: d.w * 0.45, y: d.h * 0.95 }) },
  { what: 'a tap on PLAY', at: (d) => {
    const [x, y, w, hh] = d.objects.find((o) => o.name === 'play').screenRect;
    return { x: x + w / 2, y: y + hh / 2 };
  } },
];

describe('the game\'s sound', () => {
  for (const g of gestures) {
    test(`runs after the first gesture: ${g.what}`, { timeout: h.TEST_TIMEOUT }, async (t) => {
      await h.withPage(shared.browser, {}, async (page) => {
        const read = await reader(page);
        await page.goto(h.gameUrl(shared.site.url), { waitUntil: 'load' });
        await waitFor(read, 'window.blockhouse && window.blockhouse.running', 'the game to start');
        await waitFor(read, `(${AUDIO_STATE}) !== null`, 'the game to open its audio');
        // A moment for the canvas to take its size.
        await h.sleep(500);
        const before = await read(AUDIO_STATE);
        const activated = await read('navigator.userActivation.hasBeenActive');
        assert.equal(activated, false, 'no gesture yet');
        if (before !== 'suspended') {
          t.diagnostic(`this browser let the audio start before any gesture (${before})`);
        }

        const state = await read(STATE);
        const dpr = await read('devicePixelRatio');
        const c = g.at({ w: await read('document.getElementById("canvas").width'),
          h: await read('document.getElementById("canvas").height'), objects: state.objects });
        await page.touchscreen.tap(c.x / dpr, c.y / dpr);

        let after = null;
        for (const end = Date.now() + 3000; Date.now() < end; await h.sleep(100)) {
          after = await read(AUDIO_STATE);
          if (after === 'running') break;
        }
        assert.equal(await read('navigator.userActivation.hasBeenActive'), true,
          'the tap was a gesture');
        assert.equal(after, 'running', `the audio context after the tap (before it: ${before})`);
      });
    });
  }
});
