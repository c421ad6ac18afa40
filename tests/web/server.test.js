// The development server answers hostile paths with a refusal, never a file from outside its
// folder and never a crash. The fixture is a served folder beside a sibling whose name starts with
// the served one's, and links out of and within the folder.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serve } = require('../../scripts/serve-web.js');

// Sends the path as written (no client-side normalising) and returns [status, body].
function get(port, rawPath) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: rawPath, method: 'GET' }, response => {
      const chunks = [];
      response.on('data', c => chunks.push(c));
      response.on('end', () => resolve([response.statusCode, Buffer.concat(chunks).toString()]));
    });
    request.on('error', reject);
    request.end();
  });
}

test('the server refuses paths that leave its folder and survives broken ones', async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-serve-'));
  const root = path.join(top, 'build-web'), sibling = path.join(top, 'build-web-secret');
  fs.mkdirSync(path.join(root, 'sub'), { recursive: true });
  fs.mkdirSync(sibling);
  fs.writeFileSync(path.join(root, 'index.html'), 'page');
  fs.writeFileSync(path.join(root, 'sub', 'a.txt'), 'inside');
  fs.writeFileSync(path.join(sibling, 'key.txt'), 'secret');
  fs.writeFileSync(path.join(top, 'outside.txt'), 'secret');
  fs.symlinkSync(sibling, path.join(root, 'out'));
  fs.symlinkSync(path.join(top, 'outside.txt'), path.join(root, 'out.txt'));
  fs.symlinkSync(path.join(root, 'sub', 'a.txt'), path.join(root, 'alias.txt'));
  const server = await serve(root, 0);
  const port = server.address().port;
  try {
    const cases = [
      ['/', 200, 'page'],
      ['/sub/a.txt', 200, 'inside'],
      ['/alias.txt', 200, 'inside'],  // a link that stays inside is fine
      ['/%', 400],
      ['/%E0%A4%A', 400],
      ['/a%00b', 400],
      ['/..%2F', 403],
      ['/..%2Fbuild-web-secret/key.txt', 403],
      ['/..%2f..%2foutside.txt', 403],
      ['/sub/..%2F..%2Fbuild-web-secret%2Fkey.txt', 403],
      ['/%2e%2e/outside.txt', 404],  // the URL parser folds the dots away: "/outside.txt" in the folder
      ['/out/key.txt', 403],
      ['/out.txt', 403],
      ['/sub', 404],  // a folder without its slash names no file
      ['/missing.txt', 404],
      ['/' + 'a'.repeat(5000), 404],
      ['/' + 'a/'.repeat(3000) + 'x', 404],
    ];
    for (const [url, status, body] of cases) {
      const [got, text] = await get(port, url);
      assert.equal(got, status, `${url.slice(0, 60)}: ${got}`);
      if (body) assert.equal(text, body, url);
      assert.doesNotMatch(text, /secret/, url);
    }
    // Still up after all of it.
    assert.equal((await get(port, '/'))[0], 200);
  } finally {
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  }
});
