// One game across targets: the node build's headless traces are byte-identical to the desktop
// build's for the same seed and script (a scripted press, and the bot playing for 300 s).
// Run by scripts/test-web with node's test runner, after scripts/web --build-only.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const desktop = process.env.TUMBLE_BINARY || path.join(root, 'build/src/tumbleorb');
const nodeBuild = path.join(root, 'build-web/tumbleorb-node.js');
const work = mkdtempSync(path.join(process.env.TMPDIR || tmpdir(), 'tumble-trace-'));

/// Runs one build headless with `args` in a fresh data dir at the same path (the trace may name
/// it), answering its trace.
function run(command, prefix, args) {
  const data = path.join(work, 'data');
  rmSync(data, { recursive: true, force: true });
  const r = spawnSync(command, [...prefix, '--headless', '--trace', '-', '--data-dir', data, ...args],
                      { encoding: 'utf8', maxBuffer: 1 << 30 });
  assert.equal(r.status, 0, `${command} failed: ${r.stderr}`);
  return r.stdout;
}

function compare(args) {
  const a = run(desktop, [], args);
  const b = run('node', ['--no-experimental-fetch', nodeBuild], args);
  const la = a.split('\n');
  const lb = b.split('\n');
  // The first differing line says more than a byte count.
  const first = la.findIndex((line, i) => line !== lb[i]);
  assert.equal(first, -1, `traces part at line ${first + 1}:\n desktop: ${la[first]}\n node:    ${lb[first]}`);
  assert.equal(a, b);
  return la;
}

test('the builds exist', () => {
  assert.ok(existsSync(desktop), `${desktop} is missing: scripts/build first`);
  assert.ok(existsSync(nodeBuild), `${nodeBuild} is missing: scripts/web --build-only first`);
});

test('a press script gives the same trace under node as on the desktop', () => {
  const script = path.join(work, 'press.txt');
  writeFileSync(script, 'at 0.5 press\nat 0.9 release\nat 1.6 press\nat 3.0 release\nat 3.5 dump\n' +
                        'at 4.0 click GameOver.restart\nat 4.5 press\nat 6.0 release\nat 7.0 dump\n');
  const lines = compare(['--script', script, '--seed', '3']);
  // A trace with play in it: figures smashed and a crash, not an idle start menu.
  assert.ok(lines.filter((l) => l.includes('"op":"onBrickCrash"')).length >= 5);
  assert.ok(lines.some((l) => l.includes('"op":"onCrash"')));
});

for (const seed of [1, 7]) {
  test(`the bot's 300 s run with seed ${seed} gives the same trace under node`, () => {
    const lines = compare(['--autoplay', '--seconds', '300', '--seed', String(seed)]);
    assert.ok(lines.filter((l) => l.includes('"op":"onFinish"')).length >= 1, 'the bot finished no level');
  });
}

after(() => rmSync(work, { recursive: true, force: true }));
