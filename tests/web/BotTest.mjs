// The bot plays levels one to three in the page and prints the table the desktop build
// prints for `canopy --headless --autoplay --levels 1-3` at the same seed: the same results,
// stars and cash, and the seconds left within a few (the browser's maths library may round
// differently); and no level's load bakes its navigation mesh, which comes baked in the page's
// data. The desktop executable is build/release/canopy, or CANOPY_EXECUTABLE.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { exitStatus, openTab, repository, servePage, startBrowser } from './Browser.mjs';

const SEED = 7;
const desktop = process.env.CANOPY_EXECUTABLE || path.join(repository, 'build/release/canopy');

function rows(lines) {
  const header = lines.indexOf('level  result  left  stars  cash');
  assert.notEqual(header, -1, `no table in:\n${lines.join('\n')}`);
  return lines.slice(header + 1).map((line) => {
    const [level, result, left, stars, cash] = line.trim().split(/\s+/);
    return { level, result, left: Number(left), stars, cash, line };
  });
}

test('the bot plays levels one to three as on the desktop', { timeout: 300000 }, async () => {
  const expected = rows(execFileSync(desktop, ['--headless', '--autoplay', '--levels', '1-3',
    '--seed', String(SEED)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).split('\n')
    .filter((line) => line.length > 0));
  const served = await servePage();
  const browser = await startBrowser();
  try {
    // A small canvas costs SwiftShader little to draw; the bot's play does not depend on it.
    const context = await browser.newContext({ viewport: { width: 320, height: 180 } });
    const page = await openTab(context, served.url(`?autoplay&levels=1-3&seed=${SEED}`));
    assert.equal(await exitStatus(page, 280000), 0);
    const played = rows(page.lines);
    assert.equal(played.length, expected.length, played.map((r) => r.line).join('\n'));
    played.forEach((row, i) => {
      const want = expected[i];
      assert.deepEqual([row.level, row.result, row.stars, row.cash],
        [want.level, want.result, want.stars, want.cash], `${row.line}\nwanted ${want.line}`);
      assert.ok(Math.abs(row.left - want.left) <= 3, `${row.line}\nwanted ${want.line}`);
    });
    // Every level's mesh came baked in the page's data: no bake ran at a level's load.
    const navigation = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._canopy_navigation_stats())));
    assert.equal(navigation.builds, 0, JSON.stringify(navigation));
    assert.ok(navigation.cacheLoads >= 3, JSON.stringify(navigation));
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
    served.server.close();
  }
});
