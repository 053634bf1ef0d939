// Signs on the page: a sign taken from the camp's chest and placed opens the text keyboard,
// which on the page is a hidden field that takes the phone's (here the test's) keys.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();

// A sign takes one line of at most 20 characters.
const LONGEST_LINE = 20;

// What the keyboard's strip shows, without its blinking caret; null when it is not up.
const keyboardLine = (page) => h.look(page, (d) => {
  const t = d.overlay.find((o) => o.name === 'keyboardText' && o.activeInHierarchy);
  return t ? t.text.slice(0, -1) : null;
});

const untilKeyboardShows = (page, line) => h.until(page, (d, line) => {
  const t = d.overlay.find((o) => o.name === 'keyboardText' && o.activeInHierarchy);
  return t && t.text.slice(0, -1) === line;
}, line, { what: `"${line}" in the keyboard` });

// Each case types on a fresh sign and ends the keyboard its own way.
const cases = [
  {
    what: 'Enter puts the typed line on the sign',
    keys: async (page) => {
      await page.keyboard.type('HELLO');
      await untilKeyboardShows(page, 'HELLO');
      await page.keyboard.press('Enter');
    },
    line: 'HELLO',
  },
  {
    what: 'Backspace takes back the last letter',
    keys: async (page) => {
      await page.keyboard.type('HELLO');
      await untilKeyboardShows(page, 'HELLO');
      await page.keyboard.press('Backspace');
      await untilKeyboardShows(page, 'HELL');
      await page.keyboard.press('Backspace');
      await untilKeyboardShows(page, 'HEL');
      await page.keyboard.press('Enter');
    },
    line: 'HEL',
  },
  {
    // A phone's keyboard sends its keys as they come: a held Backspace repeats, and a slow
    // frame may see two of them. Both go down between the same two frames here.
    what: 'two Backspaces between two frames take back two letters',
    keys: async (page) => {
      await page.keyboard.type('HELLO');
      await untilKeyboardShows(page, 'HELLO');
      await page.evaluate(() => {
        const field = document.getElementById('signText');
        for (let i = 0; i < 2; i++) {
          field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Backspace', bubbles: true, cancelable: true }));
          field.dispatchEvent(new KeyboardEvent('keyup', { key: 'Backspace', bubbles: true }));
        }
      });
      await h.framesPass(page, 3);
      await page.keyboard.press('Enter');
    },
    line: 'HEL',
  },
  {
    what: 'a space is a letter of the line, not a jump',
    keys: async (page) => {
      await page.keyboard.type('MY HOUSE');
      await untilKeyboardShows(page, 'MY HOUSE');
      await page.keyboard.press('Enter');
    },
    line: 'MY HOUSE',
  },
  {
    what: 'the line stops at the longest a sign takes',
    keys: async (page) => {
      await page.keyboard.type('ABCDEFGHIJKLMNOPQRSTUVWXYZ');
      await untilKeyboardShows(page, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.slice(0, LONGEST_LINE));
      await page.keyboard.press('Enter');
    },
    line: 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.slice(0, LONGEST_LINE),
  },
  {
    what: 'Escape closes the keyboard, and the sign keeps what was typed',
    keys: async (page) => {
      await page.keyboard.type('BYE');
      await untilKeyboardShows(page, 'BYE');
      await page.keyboard.press('Escape');
    },
    line: 'BYE',
  },
  {
    what: 'the phone\'s keyboard closing without Enter keeps what was typed',
    keys: async (page) => {
      await page.keyboard.type('BYE');
      await untilKeyboardShows(page, 'BYE');
      await page.evaluate(() => document.getElementById('signText').blur());
    },
    line: 'BYE',
  },
];

describe('a sign written on through the page\'s field', () => {
  for (const c of cases) {
    test(c.what, { timeout: h.TEST_TIMEOUT }, async () => {
      await h.withPage(shared.browser, {}, async (page) => {
        await h.openGame(page, shared.site.url, { seed: 7 });
        await h.startChallenge(page);
        await h.takeASign(page);
        const start = await h.playerAt(page);
        const cell = await h.placeSign(page);
        assert.deepEqual(await h.signAt(page, cell), { typing: true, text: '' },
          'a placed sign waits for its line');
        assert.equal(await keyboardLine(page), '', 'the keyboard comes up empty');

        await c.keys(page);
        await h.until(page, (d, [x, y]) => {
          const s = d.objects.find((o) => o.name === 'sign(Clone)' && Math.abs(o.x - x) < 0.05 &&
            Math.abs(o.y - y) < 0.05);
          return s && !s.fields.sign.typing;
        }, [cell.x, cell.y], { what: 'the keyboard to close' });
        assert.deepEqual(await h.signAt(page, cell), { typing: false, text: c.line });
        assert.equal(await keyboardLine(page), null, 'the keyboard is gone');
        const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
        assert.notEqual(focused, 'signText', 'the field lets go of the keys');
        const now = await h.playerAt(page);
        assert.ok(Math.abs(now.y - start.y) < 0.5 && Math.abs(now.x - start.x) < 0.5,
          `the keys moved nobody (${JSON.stringify(start)} → ${JSON.stringify(now)})`);
      });
    });
  }
});
