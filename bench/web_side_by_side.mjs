// The web build beside the desktop build, in one run on the same cores:
//   - frames per second and first frame: the page in headless Chromium (SwiftShader) at a phone's
//     412x915 CSS pixels, pixel ratio 2.625, against the desktop game under Xvfb at the same
//     1082x2402 drawable, both with the bot playing at low quality;
//   - the wasm's and the page's sizes, plain and compressed;
//   - headless frames per processor second: the node build against the desktop build, a 300 s
//     bot run each.
// Run after scripts/build and scripts/web --build-only, pinned to two cores:
//   taskset -c 2,3 node bench/web_side_by_side.mjs [seconds]
import { spawnSync, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from '../tests/web/static_server.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.join(root, 'build-web');
const desktop = process.env.TUMBLE_BINARY || path.join(root, 'build/src/tumbleorb');
const seconds = Number(process.argv[2] || 20);
const work = mkdtempSync(path.join(process.env.TMPDIR || tmpdir(), 'tumble-bench-'));
const [cssW, cssH, dpr] = [412, 915, 2.625];
const [pxW, pxH] = [Math.floor(cssW * dpr), Math.floor(cssH * dpr)];
const args = ['--autoplay', '--quality', 'low', '--ads', 'none', '--seed', '3'];

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

async function browserRun() {
  const require = createRequire(path.join(site, 'package.json'));
  const puppeteer = require('puppeteer-core');
  const server = await startServer(site);
  const launch = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--no-first-run', '--mute-audio',
                  `--user-data-dir=${path.join(work, 'chromium')}`];
  if (process.getuid() === 0) launch.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: 'new', args: launch });
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: cssW, height: cssH, deviceScaleFactor: dpr, isMobile: true, hasTouch: true },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.goto(`${server.url}index.html?args=${encodeURIComponent(args.join(' '))}`);
  await page.waitForFunction(() => Module.firstFrameMs !== undefined, { timeout: 120000 });
  const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
  const times = await page.evaluate((s) => new Promise((resolve) => {
    const out = [];
    let last = performance.now();
    const end = last + s * 1000;
    function frame(now) {
      out.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(frame); else resolve(out);
    }
    requestAnimationFrame(frame);
  }), seconds);
  await browser.close();
  server.close();
  return { fps: 1000 / median(times), frames: times.length, firstFrameMs, p99: [...times].sort((a, b) => a - b)[Math.floor(times.length * 0.99)] };
}

function desktopRun() {
  const stats = path.join(work, 'desktop-stats.json');
  const data = path.join(work, 'desktop-data');
  const r = spawnSync('xvfb-run', ['-a', '-s', `-screen 0 ${pxW}x${pxH}x24`, desktop, ...args, '--size', `${pxW}x${pxH}`,
                                   '--seconds', String(seconds), '--frame-stats', stats, '--data-dir', data],
                      { encoding: 'utf8', env: { ...process.env, LP_NUM_THREADS: '2' } });
  if (r.status !== 0) throw new Error(`desktop run failed: ${r.stderr}`);
  return JSON.parse(readFileSync(stats, 'utf8'));
}

/// Frames per processor second of a 300 s headless bot run (18,000 frames).
function headlessRun(command) {
  const data = path.join(work, 'headless-data');
  rmSync(data, { recursive: true, force: true });
  const line = `TIMEFORMAT='%U %S'; time ${command} --headless --autoplay --seconds 300 --seed 3 --data-dir ${data} > /dev/null`;
  const r = spawnSync('bash', ['-c', line], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${command} failed: ${r.stderr}`);
  const [user, sys] = r.stderr.trim().split('\n').at(-1).split(' ').map(Number);
  return 18000 / (user + sys);
}

function sizes() {
  const out = {};
  for (const f of ['tumbleorb.wasm', 'tumbleorb.js', 'tumbleorb.data', 'index.html', 'sw.js', 'manifest.webmanifest',
                   'icon-192.png', 'icon-512.png']) {
    const body = readFileSync(path.join(site, f));
    out[f] = { bytes: statSync(path.join(site, f)).size, gzip: gzipSync(body, { level: 9 }).length };
  }
  return out;
}

const web = await browserRun();
const desk = desktopRun();
const nodeFps = headlessRun(`node --no-experimental-fetch ${path.join(site, 'tumbleorb-node.js')}`);
const deskFps = headlessRun(desktop);
const s = sizes();
const page = Object.values(s).reduce((a, v) => ({ bytes: a.bytes + v.bytes, gzip: a.gzip + v.gzip }), { bytes: 0, gzip: 0 });
let cpu = '?';
try { cpu = execFileSync('nproc', { encoding: 'utf8' }).trim(); } catch {}

console.log(`web beside desktop, ${seconds} s of the bot at low quality, ${pxW}x${pxH} drawn pixels, ${cpu} cores`);
console.log('| figure | web (headless Chromium, SwiftShader) | desktop (Xvfb, llvmpipe) |');
console.log('| --- | --- | --- |');
console.log(`| median frames per second | ${web.fps.toFixed(1)} | ${desk.median_fps.toFixed(1)} |`);
console.log(`| 99th-percentile frame | ${web.p99.toFixed(1)} ms | ${desk.p99_ms.toFixed(1)} ms |`);
console.log(`| first frame | ${(web.firstFrameMs / 1000).toFixed(2)} s after the page began to load | ${desk.first_frame_s.toFixed(2)} s after the process started |`);
console.log(`| headless frames per processor second (300 s bot run) | ${nodeFps.toFixed(0)} (node) | ${deskFps.toFixed(0)} |`);
console.log('');
console.log('| file | bytes | gzip -9 |');
console.log('| --- | --- | --- |');
for (const [f, v] of Object.entries(s)) console.log(`| ${f} | ${v.bytes} | ${v.gzip} |`);
console.log(`| the page, all files | ${page.bytes} | ${page.gzip} |`);
rmSync(work, { recursive: true, force: true });
