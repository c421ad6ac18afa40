#!/usr/bin/env node
// Where the browser start's long tasks go: one load of the browser build in headless Chromium at
// a phone's size with the CPU slowed (4x by default) and paced by its display, as bench/web_frames.js
// loads it, recorded as a DevTools trace until a while after the first frame. Prints the start's
// steps (window.varnikStartSteps), then each main-thread task over the limit: when it began after
// navigation, how long it ran, and the functions the sampling profiler found it in most (a build
// linked with --profiling-funcs names the wasm's functions; otherwise they are wasm-function[N]).
//   node bench/web_trace.js [--rate 4] [--min 50] [--after 1500] [--keep trace.json] [LEVEL]
//   (default level 1; needs build-web/, or the folder VARNIK_WEB_BUILD names)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('../tests/web/harness.js');

const args = process.argv.slice(2);
const option = (name, fallback) => h.takeOption(args, name, fallback);
const rate = Number(option('--rate', 4)), min = Number(option('--min', 50)), after = Number(option('--after', 1500));
const keep = option('--keep', '');
const level = Number(args[0] || 1);
if (![rate, min, after].every(v => v >= 0) || !Number.isInteger(level) || level < 1) {
  console.error('web_trace: usage: web_trace.js [--rate R] [--min MS] [--after MS] [--keep FILE] [LEVEL]');
  process.exit(2);
}

// The page's renderer: the process whose main thread ran the game's frame loop.
function tasksOf(events) {
  const mains = events.filter(e => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  for (const main of mains) {
    const own = events.filter(e => e.pid === main.pid);
    const profiles = new Set(own.filter(e => e.name === 'Profile' && e.tid === main.tid).map(e => e.id));
    const chunks = own.filter(e => profiles.has(e.id) && (e.name === 'Profile' || e.name === 'ProfileChunk'));
    if (!chunks.some(e => JSON.stringify(e.args).includes('Browser_mainLoop_runner'))) continue;
    const navigations = own.filter(e => e.name === 'navigationStart' && JSON.stringify(e.args).includes('127.0.0.1'));
    const origin = navigations.length ? navigations[navigations.length - 1].ts : 0;
    // The sampled stacks, as [time, node] with the nodes by id.
    const nodes = new Map(), samples = [];
    let time = 0;
    for (const chunk of chunks) {
      const data = chunk.args.data;
      if (chunk.name === 'Profile') {
        time = data.startTime;
        continue;
      }
      const profile = data.cpuProfile || {};
      for (const node of profile.nodes || []) nodes.set(node.id, node);
      (profile.samples || []).forEach((id, i) => {
        time += (data.timeDeltas || [])[i] || 0;
        samples.push([time, id]);
      });
    }
    let tasks = own.filter(e => e.tid === main.tid && e.ph === 'X' && (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask') && e.dur >= min * 1000);
    tasks = tasks.filter(t => !tasks.some(o => o !== t && o.ts <= t.ts && o.ts + o.dur >= t.ts + t.dur));
    return tasks.sort((a, b) => a.ts - b.ts).map(task => {
      const counts = new Map();
      for (const [at, id] of samples) {
        if (at < task.ts || at > task.ts + task.dur) continue;
        const frame = nodes.has(id) ? nodes.get(id).callFrame : {};
        // C++ names without their parameter list, and not too long to read.
        const name = (frame.functionName || '(anonymous)').replace(/(?<=.)\((?:[^()]|\([^()]*\))*\)( const)?$/, '').slice(0, 90);
        counts.set(name, (counts.get(name) || 0) + 1);
      }
      const all = [...counts.values()].reduce((a, b) => a + b, 0) || 1;
      const heaviest = [...counts].sort((a, b) => b[1] - a[1]).slice(0, 5)
        .map(([name, n]) => `${name} ${Math.round(100 * n / all)}%`);
      return { at: (task.ts - origin) / 1000, ms: task.dur / 1000, heaviest };
    });
  }
  return [];
}

(async () => {
  const env = await h.start();
  const file = keep || path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-trace-')), 'trace.json');
  try {
    const browser = await env.launch();
    try {
      const p = await browser.newPage();
      await p.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await p.evaluateOnNewDocument(l => localStorage.setItem('varnik/LEVELINDEX', 'i:' + (l - 1)), level);
      if (rate > 1) await (await p.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate });
      await p.tracing.start({ path: file, categories: ['devtools.timeline', 'disabled-by-default-v8.cpu_profiler', 'toplevel', 'blink.user_timing'] });
      await p.goto(env.base + '?autoplay&levels=1');
      const first = await h.firstFrame(p, 120000);
      await new Promise(r => setTimeout(r, after));
      await p.tracing.stop();
      console.log(`level ${level} at ${rate}x CPU: first frame ${first.toFixed(0)} ms (traced, so slower than untraced)`);
      console.log(`start steps ended at (ms): ${(await p.evaluate('window.varnikStartSteps')).join(' ')}`);
    } finally {
      await browser.close();
    }
    console.log(`main-thread tasks of ${min} ms or more: at ms, ms long, where the profiler found them`);
    for (const t of tasksOf(JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents))
      console.log(`${t.at.toFixed(0).padStart(6)} ${t.ms.toFixed(0).padStart(5)}  ${t.heaviest.join(', ')}`);
  } finally {
    if (!keep) fs.rmSync(path.dirname(file), { recursive: true, force: true });
    await env.stop();
  }
})().catch(e => { console.error('web_trace:', e.message); process.exit(1); });
