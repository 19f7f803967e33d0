// The browser build in headless Chromium at a phone's size (412 x 915 CSS pixels at a pixel ratio
// of 2.625, touch): the page loads, level 1 renders, a touch hold smashes figures, progress
// survives a reload, and the bot plays a minute with no error in the console.
// Run by scripts/test-web with node's test runner, after scripts/web --build-only. Set
// TUMBLE_WEB_SHOTS=DIR to keep the screenshots it takes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from './static_server.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.join(root, 'build-web');
const require = createRequire(path.join(site, 'package.json'));
const puppeteer = require('puppeteer-core');
const shots = process.env.TUMBLE_WEB_SHOTS;
const kTrace = '/tmp/trace.jsonl';
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

let server;
let browser;
let profile;

before(async () => {
  server = await startServer(site);
  profile = mkdtempSync(path.join(process.env.TMPDIR || tmpdir(), 'tumble-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--mute-audio',
                `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
  browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                     headless: 'new', args, userDataDir: profile });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  rmSync(profile, { recursive: true, force: true });
});

/// A fresh page (its own storage when `context` is new) at the phone's size, with the console's
/// errors gathered, opened on the game with `args`.
async function openGame(context, args) {
  const page = await context.newPage();
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.goto(`${server.url}index.html?args=${encodeURIComponent(`--trace ${kTrace} ${args}`)}`);
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  return page;
}

async function traceOf(page) {
  return page.evaluate((file) => {
    try { return Module.FS.readFile(file, { encoding: 'utf8' }); } catch (e) { return ''; }
  }, kTrace);
}

function events(trace, op) {
  return trace.split('\n').filter((l) => l.length > 0).map((l) => JSON.parse(l))
    .filter((e) => e.ev === 'game' && (op === undefined || e.op === op));
}

async function waitForTrace(page, predicate, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const t = await traceOf(page);
    if (predicate(t)) return t;
    if (Date.now() > end) return t;
    await new Promise((r) => setTimeout(r, 250));
  }
}

/// The canvas's pixel at (x, y), fractions of the view, from a screenshot.
async function pixels(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (shots) {
    mkdirSync(shots, { recursive: true });
    writeFileSync(path.join(shots, `${name}.png`), png);
  }
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { width: img.width, height: img.height, data: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
  }, png.toString('base64'));
}

function at(shot, fx, fy) {
  const x = Math.floor(fx * shot.width);
  const y = Math.floor(fy * shot.height);
  const i = (y * shot.width + x) * 4;
  return shot.data.slice(i, i + 3);
}

test('the page loads at the phone size, and level 1 draws its ball and column at each quality', async () => {
  const context = await browser.createBrowserContext();
  for (const quality of ['low', 'medium', 'high']) {
    const page = await openGame(context, `--quality ${quality} --ads none`);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
    assert.deepEqual(size, [Math.floor(412 * 2.625), Math.floor(915 * 2.625), 2.625]);
    await waitForTrace(page, (t) => events(t, 'Restart').length > 0, 20000);
    await new Promise((r) => setTimeout(r, 1500));  // a few frames drawn
    const shot = await pixels(page, `level1-${quality}`);
    // The ball: red, on the ball's line above the column's top figure.
    const ball = findBall(shot);
    assert.ok(ball, `no red ball on the screen at ${quality} quality`);
    // The column's top figure on either side of the pole below the ball: coloured ring parts,
    // neither the backdrop nor grey. The figure spins and the row read moves with the ball's
    // bounce, so any one point may fall on a dark wall part or in a shadow: each side is
    // searched across a span for one coloured part.
    const backdrop = at(shot, 0.03, 0.25);
    for (const [from, to] of [[0.22, 0.38], [0.62, 0.78]]) {
      const seen = [];
      for (let fx = from; fx <= to + 1e-9; fx += 0.02) {
        seen.push(at(shot, fx, ball.fy + 0.15));
      }
      const coloured = (c) => distance(c, backdrop) > 60 && Math.max(...c) - Math.min(...c) > 60;
      assert.ok(seen.some(coloured),
                `no coloured ring part at ${from}-${to} (backdrop ${backdrop}): ${seen.map((c) => c.join(',')).join(' ')}`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  await context.close();
});

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

/// The centre of the red ball on the view's middle line, searched from 25 % to 75 % of the height.
function findBall(shot) {
  let first = -1;
  let last = -1;
  for (let fy = 0.25; fy < 0.75; fy += 0.002) {
    const [r, g, b] = at(shot, 0.5, fy);
    if (r > 150 && g < 90 && b < 90) {
      if (first < 0) first = fy;
      last = fy;
    }
  }
  return first < 0 ? null : { fy: (first + last) / 2 };
}

test('a touch held on the play field smashes figures, and the level it reaches survives a reload', async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, '--quality low --ads none --seed 3');
  await waitForTrace(page, (t) => events(t, 'Restart').length > 0, 20000);
  // Held until the attempt ends: on level 1 of this seed the held ball reaches the finish.
  await page.touchscreen.touchStart(206, 600);
  const ended = (t) => events(t, 'onFinish').length + events(t, 'onCrash').length > 0;
  let trace = await waitForTrace(page, ended, 30000);
  await page.touchscreen.touchEnd();
  assert.ok(events(trace, 'onBrickCrash').length > 0, 'the touch hold smashed nothing');
  assert.equal(events(trace, 'onCrash').length, 0, 'the held ball met a wall');
  assert.equal(events(trace, 'onFinish').length, 1, 'the held ball did not reach the finish in 30 s');
  await pixels(page, 'touch-hold');
  // A tap on the level-complete screen's NEXT moves on to level 2, which the game saves.
  const winShown = (t) => t.split('\n').some((l) => l.includes('"name":"Win","visible":true'));
  trace = await waitForTrace(page, winShown, 10000);
  assert.ok(winShown(trace), 'the level-complete screen did not open');
  await new Promise((r) => setTimeout(r, 500));
  await page.touchscreen.tap(206, 572);
  trace = await waitForTrace(page, (t) => events(t, 'Restart').some((e) => e.level === 2), 10000);
  assert.ok(events(trace, 'Restart').some((e) => e.level === 2), 'NEXT did not start level 2');
  assert.deepEqual(page.errors, []);
  await new Promise((r) => setTimeout(r, 500));
  await page.close();
  // The next visit starts at level 2, from the store the first one left in IndexedDB.
  const again = await openGame(context, '--quality low --ads none');
  const first = events(await waitForTrace(again, (t) => events(t, 'Restart').length > 0, 20000), 'Restart');
  assert.equal(first[0].level, 2);
  assert.deepEqual(again.errors, []);
  await again.close();
  await context.close();
});

test('the bot plays a minute with no error in the console', async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, '--quality low --ads none --autoplay --seed 3');
  const trace = await waitForTrace(page, () => false, 60000);
  await pixels(page, 'bot-minute');
  const smashes = events(trace, 'onBrickCrash').length;
  assert.ok(smashes > 0, 'the bot smashed nothing in a minute');
  assert.ok(events(trace, 'Restart').length + events(trace, 'onCrash').length + events(trace, 'onFinish').length > 1,
            'the bot never got past its first attempt');
  assert.deepEqual(page.errors, []);
  await page.close();
  await context.close();
});

test('once loaded, the page starts again offline from its service worker', async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, '--quality low --ads none');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).length > 0 && (await (await caches.open((await caches.keys())[0])).keys()).length >= 8,
                             { timeout: 30000 });
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  await waitForTrace(page, (t) => events(t, 'Restart').length > 0, 20000);
  assert.ok(events(await traceOf(page), 'Restart').length > 0, 'the game did not start offline');
  assert.deepEqual(page.errors, []);
  await page.close();
  await context.close();
});
