// The challenge by touch: PLAY and its countdown, the stick and the jump button with two fingers
// at once, and taps that break what is within reach.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import * as h from './harness.js';

const shared = h.sharedBrowser();

// Every game is a 170-second challenge.
const CHALLENGE_SECONDS = 170;

// "m:ss" (the clock may show a leading zero and a unit) in seconds.
function clockSeconds(text) {
  const m = /(\d+):(\d\d)/.exec(text || '');
  return m ? Number(m[1]) * 60 + Number(m[2]) : NaN;
}

describe('PLAY', () => {
  test('a tap starts the countdown, then the clock', { timeout: h.TEST_TIMEOUT }, async () => {
    await h.withPage(shared.browser, {}, async (page) => {
      await h.openGame(page, shared.site.url, { seed: 7 });
      await h.tapUi(page, 'play');
      await h.until(page, (d) => d.scene === 'Staza1', null, { what: 'the game scene' });

      // Watch the countdown: the numbers it shows, and the clock meanwhile.
      const shownNumbers = [];
      const clockDuringCountdown = new Set();
      let clock = null;
      for (const end = Date.now() + 15_000; Date.now() < end;) {
        const s = await h.look(page, (d) => {
          const n = d.objects.find((o) => o.name === 'countingNumber');
          return {
            number: n && n.activeInHierarchy ? n.text : null,
            timer: d.display.timerCount,
            shown: d.display.dayText,
          };
        });
        if (s.number !== null) {
          if (shownNumbers[shownNumbers.length - 1] !== s.number) shownNumbers.push(s.number);
          clockDuringCountdown.add(s.timer);
        } else if (shownNumbers.length && s.timer < CHALLENGE_SECONDS) {
          clock = s;
          break;
        }
        await h.sleep(60);
      }
      assert.deepEqual(shownNumbers.slice(0, 3), ['3', '2', '1'], `countdown: ${shownNumbers}`);
      assert.deepEqual([...clockDuringCountdown], [CHALLENGE_SECONDS],
        'the clock waits for the countdown');
      assert.ok(clock, 'the clock runs after the countdown');
      assert.ok(Math.abs(clockSeconds(clock.shown) - clock.timer) <= 1,
        `the clock shows the time left (${clock.shown} for ${clock.timer} s)`);

      // And it keeps running.
      const later = await h.until(page, (d, t) => d.display.timerCount <= t - 2 && d.display,
        clock.timer, { what: 'two more seconds', timeout: 10_000 });
      assert.ok(Math.abs(clockSeconds(later.dayText) - later.timerCount) <= 1);
    });
  });
});

describe('the stick and the jump button', () => {
  test('each way of the stick moves the character that way', { timeout: h.TEST_TIMEOUT },
    async () => {
      await h.withPage(shared.browser, {}, async (page) => {
        await h.openGame(page, shared.site.url, { seed: 7 });
        await h.startChallenge(page);
        const cases = [
          { name: 'right', push: [1, 0], axis: 'x', sign: 1 },
          { name: 'left', push: [-1, 0], axis: 'x', sign: -1 },
          { name: 'up (flying)', push: [0, 1], axis: 'y', sign: 1 },
        ];
        const f = await h.fingers(page);
        const s = await h.stick(page, f);
        for (const c of cases) {
          const before = await h.playerAt(page);
          await s.push(...c.push);
          await h.sleep(400);
          const during = await h.playerAt(page);
          await s.lift();
          const moved = during[c.axis] - before[c.axis];
          assert.ok(moved * c.sign > 0.5, `${c.name}: ${c.axis} moved by ${moved.toFixed(2)}`);
          const other = c.axis === 'x' ? 'y' : 'x';
          if (c.axis === 'x') {
            assert.ok(Math.abs(during[other] - before[other]) < 0.5,
              `${c.name}: running stays on the ground`);
          }
          // Let go: the character stops (and comes down from a flight).
          await h.until(page, (d) => d.player.stick.colGround && !d.player.stick.move, null,
            { what: `${c.name}: the character to stand again`, timeout: 15_000 });
        }
        await f.detach();
      });
    });

  test('one finger runs on the stick while a second finger jumps', { timeout: h.TEST_TIMEOUT },
    async () => {
      await h.withPage(shared.browser, {}, async (page) => {
        await h.openGame(page, shared.site.url, { seed: 7 });
        await h.startChallenge(page);
        const jump = await h.look(page, (d) => d.objects.find((o) => o.name === 'jumpButton').screenRect);
        const f = await h.fingers(page);
        const s = await h.stick(page, f, 1);
        const start = await h.playerAt(page);
        assert.equal(start.ground, true, 'the character stands on the ground');

        await s.push(-1, 0);  // west: open ground up to the camp
        await h.sleep(250);
        const running = await h.playerAt(page);
        assert.ok(running.x < start.x - 0.5, `the stick runs (x ${start.x} → ${running.x})`);

        // The second finger taps the jump button while the first still holds the stick.
        const c = h.centreOf(jump);
        await f.press(2, c.x, c.y);
        await h.sleep(60);
        await f.release(2);
        let highest = running.y;
        let last = running;
        for (const end = Date.now() + 1500; Date.now() < end;) {
          last = await h.playerAt(page);
          highest = Math.max(highest, last.y);
        }
        await s.lift();
        await f.detach();
        assert.ok(highest > start.y + 1, `the character jumped (${start.y} → ${highest})`);
        assert.ok(last.x < running.x - 1, `and kept running meanwhile (x ${running.x} → ${last.x})`);
      });
    });
});

describe('breaking by touch', () => {
  test('a tap breaks what is within reach and nothing else', { timeout: h.TEST_TIMEOUT },
    async () => {
      await h.withPage(shared.browser, {}, async (page) => {
        await h.openGame(page, shared.site.url, { seed: 7 });
        await h.startChallenge(page);
        const present = (name, x, y) => h.look(page, (d, [name, x, y]) => d.objects.some((o) =>
          o.name === name && o.activeInHierarchy && o.parent !== 'blockSenkaFolder' &&
          Math.abs(o.x - x) < 0.05 && Math.abs(o.y - y) < 0.05), [name, x, y]);
        const frame = () => h.look(page, (d) => d.frame);

        // A block of the bar's first slot, put beside the character by a tap.
        const cell = await h.freeCellOnABlock(page, 3);
        assert.ok(cell, 'a free cell beside the character');
        const material = await h.look(page, (d) => d.player.inventory.itemName[d.display.globalItemSelected]);
        const placed = `${material}(Clone)`;
        await h.tapWorld(page, cell.x, cell.y);
        await h.until(page, (d, [n, x, y]) => d.objects.some((o) => o.name === n &&
          o.activeInHierarchy && Math.abs(o.x - x) < 0.05 && Math.abs(o.y - y) < 0.05),
        [placed, cell.x, cell.y], { what: `${placed} to be placed` });

        // What the world around the start holds, found in the state: a tuft of grass in reach,
        // the surface block under the character and the block under that (out of reach).
        const around = await h.look(page, (d) => {
          const p = d.player;
          const world = d.objects.filter((o) => o.activeInHierarchy && o.parent === 'blocksFolder');
          const dist = (o) => Math.hypot(o.x - p.x, o.y - p.y);
          const tuft = world.filter((o) => o.name === 'trava(Clone)' && dist(o) < 3)
            .sort((a, b) => dist(a) - dist(b))[0];
          const under = world.filter((o) => Math.abs(o.x - p.x) < 0.8 && o.y < p.y)
            .sort((a, b) => b.y - a.y);
          return {
            tuft: tuft && { name: tuft.name, x: tuft.x, y: tuft.y },
            surface: under[0] && { name: under[0].name, x: under[0].x, y: under[0].y, dist: dist(under[0]) },
            deep: under[1] && { name: under[1].name, x: under[1].x, y: under[1].y, dist: dist(under[1]) },
          };
        });
        assert.ok(around.tuft && around.surface && around.deep, JSON.stringify(around));
        assert.equal(around.surface.name, 'grassNotCollect(Clone)', 'the surface under the start');
        assert.ok(around.deep.dist > 3.4, 'the block under the surface is out of reach');

        const cases = [
          { what: 'a placed block beside the character', ...cell, name: placed, breaks: true,
            drop: `${material}Item(Clone)` },
          { what: 'a tuft of grass within reach', ...around.tuft, breaks: true },
          { what: 'the surface of the terrain', ...around.surface, breaks: false },
          { what: 'a block out of reach', ...around.deep, breaks: false, silent: true },
        ];
        for (const c of cases) {
          assert.ok(await present(c.name, c.x, c.y), `${c.what}: there before the tap`);
          const before = await frame();
          await h.tapWorld(page, c.x, c.y);
          if (c.breaks) {
            await h.until(page, (d, [n, x, y]) => !d.objects.some((o) => o.name === n &&
              o.activeInHierarchy && Math.abs(o.x - x) < 0.05 && Math.abs(o.y - y) < 0.05),
            [c.name, c.x, c.y], { what: `${c.what} to break` });
          } else {
            await h.framesPass(page, 20);
            assert.ok(await present(c.name, c.x, c.y), `${c.what}: still there`);
          }
          const sounds = await h.soundsAfter(page, before);
          if (c.silent) assert.deepEqual(sounds, [], `${c.what}: silent`);
          else assert.ok(sounds.includes('objectBroken'), `${c.what}: the break sound (${sounds})`);
          if (c.drop) {
            // Its item is thrown out, and lies there unless the character already picked it up.
            const drops = await h.look(page, (d, [n, x, y]) => d.objects.filter((o) => o.name === n &&
              o.activeInHierarchy && Math.abs(o.x - x) < 1.6 && Math.abs(o.y - y) < 2.4).length,
            [c.drop, c.x, c.y]);
            const picked = (await h.soundsAfter(page, before)).includes('pickup');
            assert.ok(drops === 1 || (drops === 0 && picked),
              `${c.what}: its item is thrown out (${drops} lying, picked up: ${picked})`);
          }
        }
      });
    });
});
