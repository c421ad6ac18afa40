#!/usr/bin/env node
// The browser build in headless Chromium (WebGL2 on SwiftShader) at a phone's size, next to a
// plain WebGL2 page (bench/web_reference.html: 300 lit cubes, one draw each, the same canvas) in
// the same browser. Chromium runs with vsync and its frame rate cap off, so both draw as fast as
// they can and the frame times say what the frame costs, not what the display allows.
//
// Per run and level, on a fresh profile (nothing cached): the time from navigation to the first
// frame, unthrottled and with the CPU slowed 4x (a mid-range phone), the longest main-thread
// task after navigation at 4x, and the game's mean frame time while the bot plays the level (the
// first `seconds` of play at most); the plain page is measured once a run. Runs are interleaved
// and the table shows medians. Then the download (gzip, as the server sends it).
// The start at 4x runs in a browser paced as a phone's is (vsync on, 60 frames a second): without
// the cap, the level's first frames are sent faster than the software GPU draws them, and the page
// then stalls for a second at a time on the full command buffer, which no phone does.
//   node bench/web_frames.js [--runs N] [--seconds S] [--size 390x844] [--dpr 3] [LEVEL...]
//   (default: 3 runs, 20 s, levels 1 and 20; needs build-web/)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../tests/web/harness.js');

const Uncapped = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];
const args = process.argv.slice(2);
const option = (name, fallback) => h.takeOption(args, name, fallback);
const runs = Number(option('--runs', 3)), seconds = Number(option('--seconds', 20));
const [width, height] = option('--size', '390x844').split('x').map(Number);
const dpr = Number(option('--dpr', 3));
const levels = args.map(Number);
if (!levels.length) levels.push(1, 20);
if (![runs, seconds, width, height, dpr].every(v => v > 0) || levels.some(l => !Number.isInteger(l) || l < 1)) {
  console.error('web_frames: usage: web_frames.js [--runs N] [--seconds S] [--size WxH] [--dpr D] [LEVEL...]');
  process.exit(2);
}
const viewport = { width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true };
const median = v => { const s = [...v].sort((a, b) => a - b); return s.length ? s[(s.length - 1) >> 1] : NaN; };

// Headless Chromium without a frame cap now and then loses a page on a loaded machine: one retry.
async function again(measure) {
  try {
    return await measure();
  } catch (error) {
    console.error(`web_frames: ${error.message.split('\n')[0]}; measuring again`);
    return measure();
  }
}

async function page(browser) {
  const p = await browser.newPage();
  await p.setViewport(viewport);
  return p;
}

async function reference(env) {
  const browser = await env.launch(undefined, Uncapped);
  try {
    const p = await page(browser);
    const html = fs.readFileSync(path.join(__dirname, 'web_reference.html'), 'utf8')
      .replace('<script>', `<script>window.referenceSeconds = ${Math.min(seconds, 4)};</script>\n<script>`);
    await p.setContent(html);
    return await (await p.waitForFunction('window.referenceResult', { timeout: 120000, polling: 250 })).jsonValue();
  } finally {
    await browser.close();
  }
}

// One load of the level: its first frame and, unless `throttle`, its frames while played.
async function level(env, number, throttle) {
  const browser = await env.launch(undefined, throttle ? [] : Uncapped);
  try {
    const p = await page(browser);
    await p.evaluateOnNewDocument(l => {
      localStorage.setItem('varnik/LEVELINDEX', 'i:' + (l - 1));
      window.longTasks = [];
      new PerformanceObserver(list => { for (const e of list.getEntries()) window.longTasks.push(e.duration); })
        .observe({ type: 'longtask', buffered: true });
    }, number);
    if (throttle) await (await p.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await p.goto(env.base + '?autoplay&levels=1');
    const first = await h.firstFrame(p, 120000);
    console.error(`web_frames: level ${number}${throttle ? ' at 4x' : ''}: first frame ${first.toFixed(0)} ms`);
    if (throttle) {
      await new Promise(r => setTimeout(r, 1500));  // the frames right after the first belong to the start too
      return { first, longest: Math.max(0, ...await p.evaluate('window.longTasks')) };
    }
    await h.waitForProbe(p, s => s.state === 'Game', 60000);
    const result = await p.evaluate(limit => new Promise(resolve => {
      const out = [];
      let last = 0;
      const start = performance.now();
      const tick = now => {
        if (last) out.push(now - last);
        last = now;
        if (window.varnikStatus !== undefined || now - start > limit * 1000) resolve(out);
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }), seconds);
    const probe = await h.probe(p);
    return { first, mean: result.reduce((a, b) => a + b, 0) / Math.max(1, result.length), frames: result.length,
             scale: probe && probe.renderScale };
  } finally {
    await browser.close();
  }
}

(async () => {
  const env = await h.start();
  process.on('unhandledRejection', e => console.error('web_frames: lost a page:', e.message.split('\n')[0]));
  try {
    const plain = [], rows = new Map(levels.map(l => [l, { first: [], slow: [], longest: [], mean: [], scale: [] }]));
    let size = '';
    for (let run = 0; run < runs; ++run) {
      const ref = await again(() => reference(env));
      plain.push(ref.mean);
      size = `${ref.width}x${ref.height}`;
      for (const l of levels) {
        const row = rows.get(l);
        const played = await again(() => level(env, l, false));
        const slow = await again(() => level(env, l, true));
        row.first.push(played.first);
        row.mean.push(played.mean);
        if (played.scale !== undefined) row.scale.push(played.scale);
        row.slow.push(slow.first);
        row.longest.push(slow.longest);
      }
    }
    console.log(`${width}x${height} CSS px at DPR ${dpr} (canvas ${size}), ${runs} runs, medians; frames played with vsync and frame cap off, the start at 4x paced as a phone's`);
    console.log(`plain WebGL2 page (300 lit cubes): ${median(plain).toFixed(2)} ms a frame`);
    console.log('level | first frame ms | at 4x CPU | longest task at 4x ms | game ms a frame | ratio to plain | 3D render scale');
    for (const [l, row] of rows) {
      const ratios = row.mean.map((m, i) => m / plain[i]);
      const scale = row.scale.length ? median(row.scale).toFixed(2) : 'n/a';
      console.log(`${String(l).padStart(5)} | ${median(row.first).toFixed(0).padStart(14)} | ${median(row.slow).toFixed(0).padStart(9)} | ` +
                  `${median(row.longest).toFixed(0).padStart(21)} | ${median(row.mean).toFixed(2).padStart(15)} | ` +
                  `${median(ratios).toFixed(2).padStart(14)} | ${scale}`);
    }
    let gz = 0;
    const parts = [];
    for (const f of ['index.html', 'varnik.js', 'varnik.wasm', 'varnik.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'sw.js']) {
      const file = path.join(h.buildDir, f);
      if (!fs.existsSync(file)) continue;
      const bytes = /\.png$/.test(f) ? fs.statSync(file).size : zlib.gzipSync(fs.readFileSync(file), { level: 6 }).length;
      gz += bytes;
      parts.push(`${f} ${(bytes / 1000).toFixed(1)}`);
    }
    console.log(`download: ${(gz / 1000).toFixed(1)} KB gzip in all (${parts.join(', ')})`);
  } finally {
    await env.stop();
  }
})().catch(e => { console.error('web_frames:', e.message); process.exit(1); });
