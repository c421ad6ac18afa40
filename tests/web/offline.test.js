// The page as an installed app: after one visit it plays with the network gone, and a build that
// the server gets later is taken on the next launch, whole: a page runs on the old build's files
// or on the new one's, never on some of each. The two builds are copies of build-web/ told
// apart by a mark in the page, in the script and after the end of the data package, each with
// its own service worker written by scripts/web-precache.py.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness.js');
const { serve } = require('../../scripts/serve-web.js');

const Files = ['index.html', 'varnik.js', 'varnik.wasm', 'varnik.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

function makeBuild(dir, mark) {
  fs.mkdirSync(dir, { recursive: true });
  for (const f of Files) fs.copyFileSync(path.join(h.buildDir, f), path.join(dir, f));
  const page = path.join(dir, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', `<head>\n<script>window.varnikMarks = ['page ${mark}'];</script>`));
  const script = path.join(dir, 'varnik.js');
  fs.writeFileSync(script, `window.varnikMarks.push('script ${mark}');\n` + fs.readFileSync(script, 'utf8'));
  fs.appendFileSync(path.join(dir, 'varnik.data'), `data ${mark}`);
  execFileSync('python3', [path.join(h.root, 'scripts', 'web-precache.py'), dir]);
  return JSON.parse(/self\.varnikBuild = (\{[^;]*\});/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]).id;
}

function install(from, site) {
  for (const f of [...Files, 'sw.js']) fs.copyFileSync(path.join(from, f), path.join(site, f));
}

// A launch: a new tab on the page; `marks` are the page's and the script's, `data` the build
// each download of the data package came from.
async function launch(browser, url, { offline = false } = {}) {
  const { page, errors } = await h.phonePage(browser);
  const data = [];
  page.on('response', async response => {
    if (!response.url().endsWith('/varnik.data')) return;
    try {
      const body = await response.buffer();
      data.push(body.subarray(body.length - 6).toString());
    } catch {
      data.push('unread');
    }
  });
  if (offline) await page.setOfflineMode(true);
  await page.goto(url);
  await h.firstFrame(page, 60000);
  const menu = await h.waitForProbe(page, p => p.frames > 2, 30000);
  return { page, errors, data, menu, marks: await page.evaluate('window.varnikMarks') };
}

let env;
test.before(async () => { env = await h.start(); });
test.after(async () => { await env.stop(); });

test('after one visit the game plays offline; a new build is taken on the next launch and never mixed with the old', async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-offline-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(site);
  const a = makeBuild(path.join(top, 'a'), 'A'), b = makeBuild(path.join(top, 'b'), 'B');
  assert.notEqual(a, b);
  install(path.join(top, 'a'), site);
  let server = await serve(site, 0);
  const port = server.address().port, base = `http://127.0.0.1:${port}/`;
  const browser = await env.launch();
  try {
    // The first visit: the worker comes once the game is on screen and keeps build A.
    let run = await launch(browser, base);
    assert.deepEqual(run.marks, ['page A', 'script A']);
    await run.page.waitForFunction(`navigator.serviceWorker.ready.then(() => caches.has('varnik-${a}'))`, { timeout: 60000 });
    console.log('# first visit: the worker has build A');
    const cdp = await run.page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, [], 'Chromium would install it');
    await run.page.close();

    // No network at all: the page, a level played by the bot, and its result all work.
    server.close();
    run = await launch(browser, base, { offline: true });
    assert.equal(run.menu.state, 'MainMenu');
    assert.deepEqual(run.marks, ['page A', 'script A']);
    await run.page.goto(base + '?autoplay&levels=1&seed=3');
    await run.page.waitForFunction('window.varnikStatus !== undefined', { timeout: 240000, polling: 500 });
    assert.equal(JSON.parse(await run.page.evaluate('window.varnikStatus')).levels_completed, 1);
    assert.deepEqual(run.errors, []);
    await run.page.close();
    console.log('# offline: the menu and a level played');

    // The server gets build B. This launch still runs A from the cache, all of it, while B
    // downloads beside it; the page says an update is ready.
    install(path.join(top, 'b'), site);
    server = await serve(site, port);
    run = await launch(browser, base);
    assert.deepEqual(run.marks, ['page A', 'script A']);
    await run.page.waitForFunction('getComputedStyle(document.getElementById("update")).display !== "none"', { timeout: 60000 });
    assert.equal(await run.page.evaluate('document.getElementById("update").textContent'), 'Update ready');
    assert.deepEqual([...new Set(run.data)], ['data A']);
    await run.page.close();
    console.log('# build B served: A runs, B waits');

    // The next launch is B's, whole, and A's cache is gone.
    run = await launch(browser, base);
    assert.deepEqual(run.marks, ['page B', 'script B']);
    assert.deepEqual([...new Set(run.data)], ['data B']);
    assert.deepEqual(await run.page.evaluate('caches.keys()'), [`varnik-${b}`]);
    assert.deepEqual(run.errors, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  }
});
