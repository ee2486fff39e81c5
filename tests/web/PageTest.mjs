// The page as a player first meets it: it loads with no console error, draws the title
// screen, and a finger's taps on Play, the hub's Play, level one and Start reach the game.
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
