// The page's storage when it cannot keep the game: a browser with no IndexedDB (a private
// window in some browsers) plays without saving and says so once; a storage that turns the
// writes down (its quota full) says once that the game cannot be saved, and play goes on.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();

// The notice the game scene shows about saving, while it shows.
const noticeShown = (page) => h.look(page, (d) => {
  const n = d.objects.find((o) => o.name === 'saveNotice');
  return n && n.activeInHierarchy ? n.text : null;
});

// Play until the first pause, which saves (or tries to); returns every notice seen on the way,
// looked for every 100 ms from the tap on PLAY (a notice stays up for a few seconds).
async function playAndPause(page) {
  const seen = new Set();
  let looking = true;
  const watcher = (async () => {
    while (looking) {
      const t = await noticeShown(page).catch(() => null);
      if (t) seen.add(t);
      await h.sleep(100);
    }
  })();
  try {
    await h.startChallenge(page);
    await h.tapUi(page, 'pauseButton');
    await h.until(page, (d) => d.objects.some((o) => o.name === 'continueButton' &&
      o.activeInHierarchy), null, { what: 'the pause panel' });
    await h.sleep(1000);
  } finally {
    looking = false;
    await watcher;
  }
  return seen;
}

const keeperSaves = (page) => h.look(page, (d) => {
  const k = d.objects.find((o) => o.name === 'gameKeeper');
  return k && k.fields.gameKeeper.saves;
});

const filesInData = (page) => page.evaluate(() => {
  try {
    return window.Module.FS.readdir('/data').filter((f) => f !== '.' && f !== '..').sort();
  } catch {
    return null;
  }
});

describe('a browser that cannot keep the game', () => {
  test('with no IndexedDB the game plays without saving and says so', { timeout: h.TEST_TIMEOUT }, async () => {
    await h.withPage(shared.browser, {}, async (page) => {
      await page.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
      });
      await h.openGame(page, shared.site.url, { seed: 7 });
      // The menu works; there is nothing to continue.
      const cont = await h.look(page, (d) =>
        d.objects.find((x) => x.name === 'loadGame').fields.menuButtonUI.haveLoadGame);
      assert.equal(cont, false, 'CONTINUE has nothing to bring back');

      const seen = await playAndPause(page);
      assert.deepEqual([...seen],
        ['Playing without saving: this browser keeps no saved games here']);
      assert.equal(await keeperSaves(page), 0, 'no snapshot is taken for a store that keeps none');
      assert.deepEqual(await filesInData(page), [], 'nothing was written');

      // Play goes on after the pause.
      await h.tapUi(page, 'continueButton');
      const t = await h.look(page, (d) => d.display.timerCount);
      await h.until(page, (d, t0) => d.display.timerCount < t0, t,
        { what: 'the clock to go on', timeout: 15_000 });
    });
  });

  test('a storage that turns the writes down: said once, and play goes on', { timeout: h.TEST_TIMEOUT }, async () => {
    await h.withPage(shared.browser, {}, async (page) => {
      // The quota is full: every write into IndexedDB is refused, reading still works.
      await page.addInitScript(() => {
        window.refusedWrites = 0;
        IDBObjectStore.prototype.put = function () {
          window.refusedWrites++;
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      });
      await h.openGame(page, shared.site.url, { seed: 7 });
      const seen = await playAndPause(page);
      assert.ok(await keeperSaves(page) >= 1, 'the pause saved');
      assert.ok(await page.evaluate(() => window.refusedWrites) >= 1, 'the page tried to keep it');
      assert.deepEqual([...seen],
        ["Cannot save the game: the browser's storage is full or refused it"]);
      assert.equal(await h.storedGame(page), null, 'nothing reached the storage');

      // Once a run: another pause says nothing more, and the clock goes on between them.
      await h.tapUi(page, 'continueButton');
      await h.until(page, (d) => !d.objects.some((o) => o.name === 'saveNotice' &&
        o.activeInHierarchy), null, { what: 'the notice to go', timeout: 10_000 });
      const t = await h.look(page, (d) => d.display.timerCount);
      await h.until(page, (d, t0) => d.display.timerCount < t0, t,
        { what: 'the clock to go on', timeout: 15_000 });
      await h.tapUi(page, 'pauseButton');
      await h.until(page, (d) => d.objects.some((o) => o.name === 'continueButton' &&
        o.activeInHierarchy), null, { what: 'the pause panel' });
      for (let i = 0; i < 10; i++) {
        assert.equal(await noticeShown(page), null, 'said once');
        await h.sleep(100);
      }
    });
  });
});
