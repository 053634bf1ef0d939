// Saving in the browser: a pause saves the game into the page's storage at once, and after the
// page is gone and opened again CONTINUE brings back the same blocks and the same clock.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();

// What the game was, as the state shows it.
const playState = (page) => h.look(page, (d) => ({
  scene: d.scene,
  timer: d.display && d.display.timerCount,
  day: d.display && d.display.dayCount,
  weather: d.display && d.display.weatherTime,
  x: d.player && d.player.x,
  y: d.player && d.player.y,
  selected: d.display && d.display.globalItemSelected,
}));

// Ways of leaving the page after the pause. A reload lets the page hear that it goes; a crash
// gives it no moment at all, so only what was already flushed to storage can come back.
const leavings = [
  { what: 'the page reloaded', leave: async (page) => {
    await page.reload({ waitUntil: 'load' });
    return page;
  } },
  { what: 'the page crashed', leave: async (page, context) => {
    const cdp = await context.newCDPSession(page);
    const crashed = page.waitForEvent('crash', { timeout: h.STEP_TIMEOUT });
    cdp.send('Page.crash').catch(() => {});  // answers never: the page is gone
    await crashed;
    await page.close().catch(() => {});
    const again = await context.newPage();
    await again.goto(h.gameUrl(shared.site.url, { seed: 7 }), { waitUntil: 'load' });
    return again;
  } },
];

describe('a paused game', () => {
  for (const l of leavings) {
    test(`comes back with CONTINUE after ${l.what}`, { timeout: h.TEST_TIMEOUT }, async () => {
      // A crashed page says so on its way out; nothing else may go wrong.
      await h.withPage(shared.browser, { allowErrors: /crash|Target (page|closed)/i }, async (page, seen, context) => {
        await h.openGame(page, shared.site.url, { seed: 7 });
        // A fresh storage: no stored game, CONTINUE has nothing to bring back.
        assert.equal(await h.storedGame(page), null);
        await h.startChallenge(page);

        // Change the world so that it is not the one the seed makes: a block placed, and a
        // tuft of grass within reach broken.
        const cell = await h.freeCellOnABlock(page, 3);
        assert.ok(cell, 'a free cell beside the character');
        const placed = `${await h.look(page, (d) => d.player.inventory.itemName[d.display.globalItemSelected])}(Clone)`;
        await h.tapWorld(page, cell.x, cell.y);
        await h.until(page, (d, [n, x, y]) => d.objects.some((o) => o.name === n &&
          Math.abs(o.x - x) < 0.05 && Math.abs(o.y - y) < 0.05), [placed, cell.x, cell.y],
        { what: 'the placed block' });
        const tuft = await h.look(page, (d) => {
          const t = d.objects.filter((o) => o.name === 'trava(Clone)' && o.activeInHierarchy &&
            Math.hypot(o.x - d.player.x, o.y - d.player.y) < 3);
          return t[0] && { x: t[0].x, y: t[0].y };
        });
        if (tuft) {
          await h.tapWorld(page, tuft.x, tuft.y);
          await h.until(page, (d, [x, y]) => !d.objects.some((o) => o.name === 'trava(Clone)' &&
            Math.abs(o.x - x) < 0.05 && Math.abs(o.y - y) < 0.05), [tuft.x, tuft.y],
          { what: 'the tuft to break' });
        }
        // Some of the clock goes by.
        await h.until(page, (d) => d.display.timerCount <= 166, null,
          { what: 'the clock to run', timeout: 15_000 });

        await h.tapUi(page, 'pauseButton');
        await h.until(page, (d) => d.objects.some((o) => o.name === 'continueButton' &&
          o.activeInHierarchy), null, { what: 'the pause panel' });
        const before = await playState(page);
        const blocksBefore = await h.worldBlocks(page);
        assert.ok(blocksBefore.includes(`${placed}@${cell.x.toFixed(2)},${cell.y.toFixed(2)}`));

        // The pause saved, and the save reached the page's storage.
        let stored = null;
        for (const end = Date.now() + 15_000; Date.now() < end; await h.sleep(200)) {
          stored = await h.storedGame(page);
          if (stored && stored.play && stored.play.clock.timerCount === before.timer) break;
        }
        assert.ok(stored, 'world.json is in the page\'s storage');
        assert.equal(stored.play && stored.play.clock && stored.play.clock.timerCount, before.timer,
          'the stored clock is the paused one');
        await h.framesPass(page, 30);
        assert.equal((await playState(page)).timer, before.timer, 'the pause holds the clock');

        const back = await l.leave(page, context);
        const seenAgain = back === page ? seen : h.watch(back);
        await h.waitStarted(back);
        assert.equal((await playState(back)).scene, 'Menu');
        await h.tapUi(back, 'loadGame');
        await h.until(back, (d) => d.scene === 'Staza1', null, { what: 'the stored game' });
        // Once the stored game is in: the keeper puts the play back at the first frames.
        await h.framesPass(back, 5);

        const after = await playState(back);
        assert.ok(Math.abs(after.timer - before.timer) <= 1,
          `the clock comes back (${before.timer} → ${after.timer})`);
        assert.equal(after.day, before.day);
        assert.ok(Math.abs(after.weather - before.weather) < 1, 'the time of day comes back');
        assert.ok(Math.abs(after.x - before.x) < 0.2 && Math.abs(after.y - before.y) < 0.5,
          `the character stands where it stood (${before.x},${before.y} → ${after.x},${after.y})`);
        assert.equal(after.selected, before.selected);
        const blocksAfter = await h.worldBlocks(back);
        const gone = blocksBefore.filter((b) => !blocksAfter.includes(b));
        const added = blocksAfter.filter((b) => !blocksBefore.includes(b));
        assert.deepEqual({ gone, added }, { gone: [], added: [] }, 'the same blocks');

        // After the short countdown the clock goes on from where it stood.
        const running = await h.until(back, (d, t) => d.display.timerCount < t && d.display.timerCount,
          after.timer, { what: 'the clock to go on', timeout: 15_000 });
        assert.ok(running >= before.timer - 3, `it goes on, not over (${running})`);
        if (back !== page) {
          assert.deepEqual(seenAgain.errors, []);
        }
      });
    });
  }
});
