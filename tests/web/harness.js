// What the browser tests share: the build served on a free local port, the system Chromium with
// WebGL2 on SwiftShader, pages at a phone's size, the game's probe, and a small PNG reader.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/serve-web.js');

const root = path.resolve(__dirname, '..', '..');
const buildDir = process.env.VARNIK_WEB_BUILD || path.join(root, 'build-web');
const chromium = process.env.VARNIK_CHROMIUM || '/usr/bin/chromium';
// A phone in portrait: 360 x 640 CSS pixels at 2 device pixels each, so the game draws 720 x 1280.
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function start() {
  const server = await serve(buildDir, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profiles = [];
  // Each browser gets its own profile folder; one kept across launches keeps its localStorage.
  // `extra` adds command-line switches (the benches lift the frame rate cap).
  async function launch(profile, extra = []) {
    if (!profile) {
      profile = fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-web-'));
      profiles.push(profile);
    }
    return puppeteer.launch({
      executablePath: chromium,
      headless: 'new',
      userDataDir: profile,
      args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
             '--mute-audio', ...extra],
    });
  }
  function profile() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-web-'));
    profiles.push(dir);
    return dir;
  }
  async function stop() {
    server.close();
    for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
  }
  return { base, launch, profile, stop };
}

// A page at phone size that keeps the console; `errors` collects page errors and error lines.
async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const consoleLines = [], errors = [];
  page.on('console', m => {
    consoleLines.push(m.text());
    if (m.type() === 'error' && !/favicon/.test(m.text())) errors.push(m.text());
  });
  page.on('pageerror', e => errors.push(e.message));
  return { page, consoleLines, errors };
}

async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction('window.varnikFirstFrame !== undefined', { timeout });
  return page.evaluate('window.varnikFirstFrame');
}

async function probe(page) {
  const text = await page.evaluate('window.varnikProbe ? window.varnikProbe() : ""');
  return text ? JSON.parse(text) : null;
}

async function waitForProbe(page, accept, timeout) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page);
    if (last && accept(last)) return last;
    await new Promise(r => setTimeout(r, 100));
  }
  throw new Error(`the game did not get there in ${timeout} ms; last: ${JSON.stringify(last)}`);
}

// Reads an 8-bit RGB or RGBA PNG (what the game and libpng write) into {width, height, rgba}.
function readPng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const kind = bytes.toString('ascii', offset + 4, offset + 8);
    const data = bytes.subarray(offset + 8, offset + 8 + length);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0) throw new Error('unsupported PNG');
      type = data[9];
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba: out };
}

// Share of the pixels within `half` of (x, y) (pixels from the bottom-left) that `match` accepts.
function share(image, x, y, half, match) {
  let hits = 0, all = 0;
  for (let py = Math.round(y) - half; py < Math.round(y) + half; ++py)
    for (let px = Math.round(x) - half; px < Math.round(x) + half; ++px) {
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      const i = ((image.height - 1 - py) * image.width + px) * 4;
      ++all;
      if (match(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2])) ++hits;
    }
  return all ? hits / all : 0;
}

// A bench's `--name value` option, taken out of `args` (what stays is positional), or `fallback`.
function takeOption(args, name, fallback) {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
}

module.exports = { start, takeOption, phonePage, firstFrame, probe, waitForProbe, readPng, share, root, buildDir, phone };
