// The browser build's figures, measured in headless Chromium with SwiftShader (a stand-in for a
// weak phone GPU): the download of build/web/ per file gzip-compressed, the time from the
// navigation's start to the title screen drawn and to level one in play (a finger tapping
// through as soon as each button shows), and the bot's heaviest level played at 1280 x 720:
// its median and worst frames and the WebAssembly heap; beside it the desktop build's median
// frame for the same level in a 1280 x 720 window under Xvfb (Mesa's llvmpipe), measured in
// the same run by the bot's phase times. Prints a Markdown table.
//
//     node bench/web/PageBench.mjs [LEVEL]      # LEVEL defaults to 9
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { exitStatus, marks, openTab, repository, servePage, startBrowser, tap } from '../../tests/web/Browser.mjs';

const level = Number(process.argv[2] || 9);
const dir = path.join(repository, 'build/web');
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

function downloads() {
  let total = 0;
  for (const name of fs.readdirSync(dir).sort()) {
    const raw = fs.readFileSync(path.join(dir, name));
    const packed = zlib.gzipSync(raw, { level: 9 }).length;
    total += packed;
    console.log(`| download: ${name} | ${mb(raw.length)} MB, ${mb(packed)} MB gzip |`);
  }
  console.log(`| download: all of build/web, gzip | ${mb(total)} MB |`);
}

async function startUp(browser, served) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await openTab(context, served.url());
  await tap(page, 'Menu/Play');
  const title = (await marks(page)).find(([name]) => name === 'canopy:scene:startMenu')[1];
  await tap(page, 'Hub/MainMenu/Play');
  await tap(page, 'Hub/LevelSelection/Row/Level1');
  await tap(page, 'GameManager/Objective/Start');
  await page.waitForFunction(() => !JSON.parse(Module.UTF8ToString(Module._canopy_seen_widgets()))
    .widgets.some((w) => w.path === 'GameManager/Objective/Start'));
  const inPlay = await page.evaluate(() => performance.now());
  console.log(`| navigation start to the title screen drawn | ${(title / 1000).toFixed(2)} s |`);
  console.log(`| navigation start to level one in play (tapping through) | ${(inPlay / 1000).toFixed(2)} s |`);
  await context.close();
}

async function heaviestLevel(browser, served) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  // Every animation frame's time, kept by the page itself.
  await context.addInitScript(() => {
    window.frameTimes = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      window.frameTimes.push(time);
      callback(time);
    });
  });
  const page = await openTab(context, served.url(`?autoplay&levels=${level}`));
  // Each re-bake's time, read as the count of re-bakes goes up.
  const rebakes = [];
  let seenRebakes = 0;
  const watch = setInterval(async () => {
    const s = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._canopy_navigation_stats())))
      .catch(() => null);
    if (s && s.tileRebakes > seenRebakes) {
      seenRebakes = s.tileRebakes;
      rebakes.push(`${s.lastRebakeMilliseconds.toFixed(1)} ms (${s.lastRebakeTiles} tiles)`);
    }
  }, 50);
  const status = await exitStatus(page, 600000);
  clearInterval(watch);
  const { frames, start, heap } = await page.evaluate(() => ({
    frames: window.frameTimes,
    start: performance.getEntriesByName('canopy:scene:gameplay')[0].startTime,
    heap: Module.HEAP8.length,
  }));
  const played = frames.filter((t) => t >= start);
  const deltas = played.slice(1).map((t, i) => t - played[i]);
  // After the level's first frames (its load): the spikes are the re-bakes under felled
  // trees and broken stones, on the main thread.
  const worst = deltas.slice(30).sort((a, b) => b - a).slice(0, 5).map((d) => d.toFixed(1));
  console.log(`| level ${level} (bot, exit ${status}): ${page.lines.at(-1)} | ${deltas.length} frames |`);
  console.log(`| level ${level} at 1280 x 720: median frame | ${median(deltas).toFixed(2)} ms |`);
  console.log(`| level ${level} at 1280 x 720: five worst frames after its first 30 | ${worst.join(', ')} ms |`);
  console.log(`| level ${level}: re-bakes on the main thread | ${rebakes.join(', ') || 'none'} |`);
  console.log(`| WebAssembly heap at the level's end | ${(heap / 2 ** 20).toFixed(0)} MiB |`);
  await context.close();
  return median(deltas);
}

/// The desktop build's median frame of the same level in a window, from CANOPY_PHASE_TIMES.
function desktopLevel() {
  const times = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'canopy-bench-')), 'phases.txt');
  execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', path.join(repository, 'build/release/canopy'),
    '--window', '--autoplay', '--levels', String(level)], {
    env: { ...process.env, CANOPY_PHASE_TIMES: times, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore',
  });
  const frames = fs.readFileSync(times, 'utf8').split('\n').filter((l) => l.startsWith('frame gameplay '))
    .map((l) => Number(l.split(' ')[2]) / 1000);
  console.log(`| level ${level}, desktop window 1280 x 720 (llvmpipe): median frame | ${median(frames).toFixed(2)} ms |`);
  return median(frames);
}

const served = await servePage();
const browser = await startBrowser();
try {
  console.log('| figure | result |\n|---|---|');
  downloads();
  await startUp(browser, served);
  const page = await heaviestLevel(browser, served);
  const desktop = desktopLevel();
  console.log(`| browser over desktop, median frame | ${(page / desktop).toFixed(1)} |`);
} finally {
  await browser.close();
  served.server.close();
}
