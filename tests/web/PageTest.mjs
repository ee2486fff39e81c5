// The page as a player first meets it: it loads with no console error, draws the title
// screen, a finger's taps on Play, the hub's Play, level one and Start reach the game, and
// in play a finger's drag on the world turns the camera and two fingers' pinch bring it nearer.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { marks, openTab, servePage, startBrowser, tap, waitForButton } from './Browser.mjs';
import { colourCount, decodePng } from './Png.mjs';

let browser, page, served;
before(async () => {
  served = await servePage();
  browser = await startBrowser();
  const context = await browser.newContext({ viewport: { width: 960, height: 540 }, hasTouch: true });
  page = await openTab(context, served.url());
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

test('the page loads with no console error and draws the title screen', async () => {
  await waitForButton(page, 'Menu/Play', 20000);
  await page.waitForTimeout(300);
  const picture = decodePng(await page.screenshot());
  assert.equal(picture.width, 960);
  assert.ok(colourCount(picture) > 8, 'the title screen is one flat colour');
  assert.ok((await marks(page)).some(([name]) => name === 'canopy:scene:startMenu'));
  assert.deepEqual(page.problems, []);
});

test('taps on Play, the hub, level one and Start reach the game', async () => {
  await tap(page, 'Menu/Play');
  await tap(page, 'Hub/MainMenu/Play');
  await tap(page, 'Hub/LevelSelection/Row/Level1');
  await tap(page, 'GameManager/Objective/Start');
  // In play: the briefing is gone and the countdown runs under the player's hands.
  await page.waitForFunction(() => {
    const seen = JSON.parse(Module.UTF8ToString(Module._canopy_seen_widgets()));
    return !seen.widgets.some((w) => w.path === 'GameManager/Objective/Start') &&
      seen.widgets.some((w) => w.path === 'Timer/Time');
  }, null, { timeout: 15000 });
  assert.deepEqual(page.problems, []);
});

async function camera(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._canopy_camera())));
}

function distance(pose) {
  return Math.hypot(...pose.position.map((v, i) => v - pose.player[i]));
}

/// Fingers moved together over the page in `steps` touch events, in CSS pixels: each of
/// `from` ([x, y] per finger) to the matching `to`, with a frame or so between events.
async function gesture(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const at = (t) => from.map(([x, y], id) => ({ x: x + (to[id][0] - x) * t, y: y + (to[id][1] - y) * t, id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let step = 1; step <= steps; ++step) {
    await page.waitForTimeout(30);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step / steps) });
  }
  await page.waitForTimeout(30);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('a drag on the world turns the camera and a pinch brings it nearer', async () => {
  // The camera has stood behind the character; nothing else turns it while no key is held.
  await page.waitForTimeout(1500);
  const before = await camera(page);
  assert.ok(before.position && before.player, `no camera or character: ${JSON.stringify(before)}`);
  // Across the middle of the world, clear of the sticks, the buttons and the countdown.
  await gesture(page, [[380, 250]], [[620, 250]]);
  await page.waitForTimeout(800);
  const dragged = await camera(page);
  const turned = Math.abs(((dragged.yaw - before.yaw + 540) % 360) - 180);
  assert.ok(turned > 10, `the drag turned the camera ${turned.toFixed(1)} degrees`);

  await gesture(page, [[450, 260], [510, 260]], [[300, 260], [660, 260]]);
  await page.waitForTimeout(1500);
  const pinched = await camera(page);
  assert.ok(distance(pinched) < distance(dragged) - 0.5,
    `the pinch left the camera ${distance(dragged).toFixed(2)} m -> ${distance(pinched).toFixed(2)} m away`);
  assert.deepEqual(page.problems, []);
});
