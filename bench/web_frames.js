#!/usr/bin/env node
// Frame times of the browser build in headless Chromium (WebGL2 on SwiftShader) at 720 x 1280,
// level by level, next to the desktop window's on the same machine. Each level is played by the
// bot from its start (the save set to that level); the browser's figure is the median interval
// between display frames while the run is on (Chromium draws at most 60 a second), the
// desktop's the mean frame time of `varnik --autoplay --levels 1` in a window under Xvfb (which
// has no vsync, so it draws as fast as it can). The browser is timed over the level's first 30 s
// of play at most, the desktop over the whole level. Prints one table row a level, then the page's
// download size (gzip) and the time to its first frame.
// Chromium draws at most 60 frames a second, so a desktop that draws faster than that makes the
// ratio say more about the cap than about the build.
//   node bench/web_frames.js [LEVEL...]   (default: 1 3 6 10 20; needs build-web/ and build/)
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const h = require('../tests/web/harness.js');

const levels = process.argv.slice(2).map(Number);
if (levels.some(l => !Number.isInteger(l) || l < 1 || l > 20)) {
  console.error('web_frames: levels are whole numbers from 1 to 20');
  process.exit(2);
}
if (!levels.length) levels.push(1, 3, 6, 10, 20);
const median = v => { const s = [...v].sort((a, b) => a - b); return s.length ? s[s.length >> 1] : NaN; };

async function browserLevel(env, level) {
  const browser = await env.launch();
  try {
    const { page } = await h.phonePage(browser);
    await page.evaluateOnNewDocument(l => localStorage.setItem('varnik/LEVELINDEX', 'i:' + (l - 1)), level);
    const t0 = Date.now();
    await page.goto(env.base + '?autoplay&levels=1');
    const first = await h.firstFrame(page);
    await h.waitForProbe(page, p => p.state === 'Game', 60000);
    // Display frame intervals while the run is on, until the status line comes (or 30 s).
    const intervals = await page.evaluate(() => new Promise(resolve => {
      const out = [];
      let last = 0;
      const start = performance.now();
      const tick = now => {
        if (last) out.push(now - last);
        last = now;
        if (window.varnikStatus !== undefined || now - start > 30000) resolve(out);
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }));
    const mean = intervals.reduce((a, b) => a + b, 0) / Math.max(1, intervals.length);
    return { first, ms: median(intervals), mean, frames: intervals.length, wall: (Date.now() - t0) / 1000 };
  } finally {
    await browser.close();
  }
}

function desktopLevel(level) {
  const binary = path.join(h.root, 'build', 'varnik');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-bench-'));
  try {
    const save = path.join(dir, 'save.db');
    execFileSync('sqlite3', [save, `CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES ('LEVELINDEX', ${level - 1});`]);
    const t0 = process.hrtime.bigint();
    const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1400x24', binary, '--autoplay', '--levels', '1',
                                          '--save', save, '--window', '720x1280'], { encoding: 'utf8', timeout: 600000 });
    const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
    const status = JSON.parse(out.trim().split('\n').pop());
    // Xvfb and the window take about half a second to come and go; leave it out of the frames.
    return { ms: (seconds - 0.5) * 1000 / status.frames, frames: status.frames };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

(async () => {
  const env = await h.start();
  try {
    console.log('level | browser median ms (fps) | browser mean ms | desktop window mean ms | ratio of medians');
    const firsts = [];
    for (const level of levels) {
      const web = await browserLevel(env, level);
      const desk = desktopLevel(level);
      firsts.push(web.first);
      console.log(`${String(level).padStart(5)} | ${web.ms.toFixed(2)} (${(1000 / web.ms).toFixed(1)}) | ${web.mean.toFixed(2)} | ` +
                  `${desk.ms.toFixed(2)} | ${(web.ms / desk.ms).toFixed(2)}`);
    }
    let gz = 0;
    for (const f of ['index.html', 'varnik.js', 'varnik.wasm', 'varnik.data'])
      gz += zlib.gzipSync(fs.readFileSync(path.join(h.buildDir, f)), { level: 6 }).length;
    console.log(`download: ${(gz / 1048576).toFixed(2)} MiB gzip (page, JS, wasm, data)`);
    console.log(`first frame after navigation: median ${median(firsts).toFixed(0)} ms over ${firsts.length} loads`);
  } finally {
    await env.stop();
  }
})().catch(e => { console.error('web_frames:', e.message); process.exit(1); });
