// What the browser tests share: the page's files (build/web, or CANOPY_WEB_DIR) served on a
// loopback port of their own, Debian's Chromium (chromium on PATH, or CANOPY_CHROMIUM) started
// headless through playwright-core with SwiftShader's WebGL 2 and unthrottled animation
// frames, and the page's own reports read back: its console, its exit status, what a player
// sees (the shown widgets) and taps on them with a finger.
import { chromium } from 'playwright-core';
import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.CANOPY_WEB_DIR || path.join(repository, 'build/web');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function chromiumPath() {
  if (process.env.CANOPY_CHROMIUM) return process.env.CANOPY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CANOPY_CHROMIUM)');
}

/// Serves the page's files on 127.0.0.1 only; the tests never serve on other interfaces.
export async function servePage() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    if (name === '/blank') {
      // A page of the same origin without the game, to look at what the origin keeps.
      response.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><title>blank</title>');
      return;
    }
    const file = path.join(pageDir, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(pageDir)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { server, blank: `${origin}/blank`, url: (query = '') => `${origin}/index.html${query}` };
}

export async function startBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-frame-rate-limit',
      '--disable-gpu-vsync', '--disable-background-networking', '--disable-component-update'],
  });
}

/// One browser and the page's files served for a whole test file: started before its first
/// test, closed after its last. Its `browser` and `served` are there once the tests run.
export function browserForFile() {
  const shared = {};
  before(async () => {
    shared.served = await servePage();
    shared.browser = await startBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.served?.server.close();
  });
  return shared;
}

/// A tab that keeps what the page says: `lines` (console log lines), `problems` (console
/// errors and uncaught exceptions).
export async function openTab(context, url) {
  const page = await context.newPage();
  page.lines = [];
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'log') page.lines.push(message.text());
    if (message.type() === 'error') page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(url);
  return page;
}

/// The page's exit status once its run (the bot, a scenario) has ended.
export async function exitStatus(page, timeout) {
  await page.waitForFunction(() => window.Module && Module.canopyExit !== undefined, null,
    { timeout, polling: 250 });
  return page.evaluate(() => Module.canopyExit);
}

export async function seen(page) {
  return page.evaluate(() =>
    window.Module && Module.calledRun ? JSON.parse(Module.UTF8ToString(Module._canopy_seen_widgets()))
      : { widgets: [] });
}

async function tapRect(page, rect) {
  const ratio = await page.evaluate(() => devicePixelRatio);
  const [x, y, width, height] = rect.map((v) => v / ratio);
  await page.touchscreen.tap(x + width / 2, y + height / 2);
}

/// Waits until a widget at `path` that takes a press is shown, closing any advertisement that
/// comes up meanwhile as a player would; its rectangle in canvas pixels.
export async function waitForButton(page, path, timeout = 15000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const { widgets, advertClose } = await seen(page);
    const button = widgets.find((w) => w.path === path && w.interactable);
    if (advertClose) {
      await tapRect(page, advertClose);
    } else if (button) {
      return button.rect;
    }
    await page.waitForTimeout(100);
  }
  throw new Error(`no button at ${path} within ${timeout} ms`);
}

/// A finger's tap in the middle of the button at `path`.
export async function tap(page, path) {
  await tapRect(page, await waitForButton(page, path));
}

/// The marks the game put on the page's timeline ("canopy:scene:NAME") and when, in ms.
export async function marks(page) {
  return page.evaluate(() => performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
}
