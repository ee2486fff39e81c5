// A completed level survives a reload of the page: the bot completes level one on the saved
// game, the page is reloaded, a scenario finds level one's completion kept, and the level
// selection shows level two open as a player sees it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForFile, exitStatus, openTab, tap, waitForButton } from './Browser.mjs';

const shared = browserForFile();

test('a completed level survives a reload', { timeout: 120000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 320, height: 180 }, hasTouch: true });
  const bot = await openTab(context, shared.served.url('?autoplay&levels=1&saved'));
  assert.equal(await exitStatus(bot, 90000), 0, bot.lines.join('\n'));
  await bot.reload();
  await bot.goto(shared.served.url('?scenario=tests/web/scenarios/LevelOneKept.scn&saved'));
  assert.equal(await exitStatus(bot, 30000), 0, bot.problems.join('\n'));
  // And as the player sees it: level two is open in the level selection.
  const page = await openTab(context, shared.served.url());
  await tap(page, 'Menu/Play');
  await tap(page, 'Hub/MainMenu/Play');
  await waitForButton(page, 'Hub/LevelSelection/Row/Level2');
  assert.deepEqual([...bot.problems, ...page.problems], []);
});
