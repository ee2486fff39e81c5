// The saved game in the page: the settings store's file on Emscripten's IDBFS, flushed to
// IndexedDB as the game goes. A tab closed at a random moment of a completion loop, twenty
// times over the same saved game, always leaves a store that SQLite finds whole and whose
// values agree with one another, as in the desktop's kill test (tests/game/StoreKillTest.cpp).
// CANOPY_WEB_KILL_SEED chooses other moments. (A reload: ReloadTest.mjs.)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { browserForFile, exitStatus, openTab, repository, waitForButton } from './Browser.mjs';

// GameManager::kRewards and SavedKeys' names, as the store holds them.
const REWARDS = [250, 300, 300, 350, 400, 400, 450, 500, 700, 1000];
const STARS = ['levelOneStars', 'levelTwoStars', 'levelThreeStars', 'levelFourStars',
  'levelFiveStars', 'levelSixStars', 'levelSevenStars', 'levelEightStars', 'levelNineStars',
  'levelTenStars'];
const UNLOCKS = ['levelTwo', 'levelThere', 'levelFour', 'levelFive', 'levelSix', 'levelSeven',
  'levelEight', 'levelNine', 'levelTen'];
const LOOP = 'tests/web/scenarios/CompletionLoop.scn';
const CLOSES = 20;

const shared = browserForFile();

/// The store's file as IndexedDB holds it (IDBFS: database "/data", store "FILE_DATA"), read
/// from a page of the same origin that does not run the game; null when there is none yet.
async function savedFile(context) {
  const page = await context.newPage();
  await page.goto(shared.served.blank);
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/settings.db');
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  }));
  await page.close();
  if (!bytes) return null;
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'canopy-web-store-')), 'settings.db');
  fs.writeFileSync(file, Buffer.from(bytes));
  return JSON.parse(execFileSync('python3', [path.join(repository, 'tests/web/ReadStore.py'), file],
    { encoding: 'utf8' }));
}

function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

test('a tab closed at random moments leaves a consistent saved game', { timeout: 480000 }, async () => {
  const seed = Number(process.env.CANOPY_WEB_KILL_SEED || 20270105);
  const next = random(seed);
  const context = await shared.browser.newContext({ viewport: { width: 320, height: 180 } });
  // The closes land anywhere from the start to well before the loop's end: as long as six
  // tenths of a whole loop takes in this build, measured once on a fresh store.
  const started = Date.now();
  const whole = await openTab(await shared.browser.newContext(), shared.served.url(`?scenario=${LOOP}`));
  assert.equal(await exitStatus(whole, 60000), 0, whole.problems.join('\n'));
  const span = (Date.now() - started) * 0.6;
  const expected = { cash: 0, completed: new Set() };
  let saved = 0;
  for (let close = 0; close < CLOSES; ++close) {
    const trace = `seed ${seed}, close ${close}`;
    const page = await openTab(context, shared.served.url(`?scenario=${LOOP}&saved`));
    await page.waitForTimeout(Math.floor(next() * span));
    assert.equal(await page.evaluate(() => Module.canopyExit), undefined, `${trace}: the loop ended`);
    await page.close();
    const store = await savedFile(context);
    if (!store) continue;
    assert.equal(store.integrity, 'ok', trace);
    const cash = store.values.playerCash ?? 0;
    // The completions saved by this tab continue the loop from its start: find them by the cash.
    assert.ok(cash >= expected.cash, `${trace}: the cash fell from ${expected.cash} to ${cash}`);
    for (let step = 0; expected.cash < cash; ++step) {
      expected.cash += REWARDS[step % 10];
      expected.completed.add(step % 10);
    }
    assert.equal(cash, expected.cash, `${trace}: ${cash} is not the rewards of whole completions`);
    const withStars = STARS.flatMap((key, level) => (store.values[key] > 0 ? [level] : []));
    const unlocking = UNLOCKS.flatMap((key, level) => (store.values[key] === 1 ? [level] : []));
    assert.deepEqual(withStars, [...expected.completed].sort(), `${trace}: stars without cash`);
    assert.deepEqual(unlocking, [...expected.completed].filter((l) => l < 9).sort(),
      `${trace}: an unlock without the cash it came with`);
    ++saved;
  }
  assert.ok(expected.cash > 0, 'no completion was ever saved: the tabs closed too early');
  // The next start finds nothing damaged.
  const page = await openTab(context, shared.served.url());
  await waitForButton(page, 'Menu/Play', 20000);
  assert.deepEqual(page.problems, []);
  console.log(`# ${CLOSES} tabs closed, ${saved} with a saved game, all consistent; cash ${expected.cash}`);
});
