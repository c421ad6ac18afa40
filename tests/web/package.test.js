// What the browser build ships, read from the build folder: the program must load where
// WebAssembly has no tail calls (older phone browsers; this toolchain also compiles them wrongly),
// and the data package must hold every file of the data folder with the same values.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { root, buildDir } = require('./harness.js');

test('the program loads on an engine without WebAssembly tail calls', () => {
  const wasm = path.join(buildDir, 'varnik.wasm');
  const check = `process.stdout.write(String(WebAssembly.validate(require('fs').readFileSync(${JSON.stringify(wasm)}))))`;
  const withTailCalls = execFileSync(process.execPath, ['-e', check], { encoding: 'utf8' });
  const without = execFileSync(process.execPath, ['--no-experimental-wasm-return-call', '-e', check], { encoding: 'utf8' });
  assert.equal(withTailCalls, 'true', 'the program is valid WebAssembly');
  assert.equal(without, 'true', 'the program uses tail calls (return_call): remove -mtail-call');
});

test('the data package holds every data file with the same values', () => {
  const loader = fs.readFileSync(path.join(buildDir, 'varnik.js'), 'utf8');
  // The loader's list of packed files (its keys quoted or not, as the minifier left them).
  const files = [...loader.matchAll(/\{\s*"?filename"?:\s*"([^"]+)",\s*"?start"?:\s*([\d.eE+]+),\s*"?end"?:\s*([\d.eE+]+)\s*\}/g)]
    .map(m => ({ filename: m[1], start: Number(m[2]), end: Number(m[3]) }));
  assert.ok(files.length > 0, 'varnik.js lists the package');
  const pack = fs.readFileSync(path.join(buildDir, 'varnik.data'));
  const packed = new Map(files.map(f => [f.filename, pack.subarray(f.start, f.end)]));
  const dataDir = path.join(root, 'data');
  const walk = dir => fs.readdirSync(dir, { withFileTypes: true })
    .flatMap(e => e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
  const sources = walk(dataDir);
  for (const file of sources) {
    const name = '/data/' + path.relative(dataDir, file).split(path.sep).join('/');
    assert.ok(packed.has(name), `${name} is not in the package`);
    const original = fs.readFileSync(file), shipped = packed.get(name);
    if (file.endsWith('.json')) {
      assert.deepEqual(JSON.parse(shipped.toString('utf8')), JSON.parse(original.toString('utf8')), name);
      assert.ok(shipped.length <= original.length, `${name} grew in the package`);
    } else {
      assert.ok(shipped.equals(original), name);
    }
  }
  const extra = [...packed.keys()].filter(n => n.startsWith('/data/') &&
                                          !sources.some(f => '/data/' + path.relative(dataDir, f).split(path.sep).join('/') === n));
  assert.deepEqual(extra, [], 'files in the package that the data folder lacks');
});
