// The browser build in headless Chromium at a phone's size: it loads to the main menu, a finger
// starts and steers the run, the screen stays on through a level and the back gesture pauses and resumes it,
// the bot completes level 1 with the status line on the console, progress survives a reload and a
// new browser, a recorded run replays, and a shoot stage looks as it does on the desktop.
// Run by ./test.sh when Chromium is installed (after scripts/build-web.sh).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness.js');

// A screen wake lock that writes down what the page asks of it (headless Chromium grants none).
function stubWakeLock() {
  window.wakeLog = [];
  const request = async type => {
    window.wakeLog.push('request ' + type);
    const lock = new EventTarget();
    lock.release = async () => { window.wakeLog.push('release'); lock.dispatchEvent(new Event('release')); };
    return lock;
  };
  Object.defineProperty(navigator, 'wakeLock', { value: { request }, configurable: true });
}

let env;
test.before(async () => { env = await h.start(); });
test.after(async () => { await env.stop(); });

test('the page loads to the main menu, a finger starts the run and steers it, and losing focus or turning sideways pauses it', async () => {
  const browser = await env.launch();
  try {
    const { page, errors } = await h.phonePage(browser);
    await page.evaluateOnNewDocument(stubWakeLock);
    await page.goto(env.base);
    const first = await h.firstFrame(page);
    console.log(`# first frame ${first.toFixed(0)} ms after navigation`);
    const menu = await h.waitForProbe(page, p => p.frames > 5, 20000);
    assert.equal(menu.state, 'MainMenu');
    assert.equal(menu.vibration, true, 'a phone with touch and navigator.vibrate is offered vibration');
    assert.equal(await page.evaluate('document.getElementById("cover").style.display'), 'none', 'the loading cover goes');
    const size = await page.evaluate('[document.getElementById("canvas").width, document.getElementById("canvas").height]');
    assert.deepEqual(size, [720, 1280], 'the canvas is drawn at device pixels');

    // A tap on the road between the banner and the upgrade cards starts the run, and the sound
    // that the browser held back until then.
    const before = await page.evaluate('window.varnikAudioState()');
    await page.touchscreen.tap(180, 300);
    await h.waitForProbe(page, p => p.state === 'Game', 10000);
    await page.waitForFunction('window.varnikAudioState() === "running"', { timeout: 5000 });
    console.log(`# audio ${before} before the first touch, running after it`);
    // The run's music is made between frames, not at the start, and plays once made: one loop.
    await page.waitForFunction('window.varnikLoopsPlaying() === 1', { timeout: 10000 });

    // Dragging right moves the tube right of the centre line, then left of it.
    await page.touchscreen.touchStart(180, 450);
    for (let x = 180; x <= 320; x += 20) await page.touchscreen.touchMove(x, 450);
    const right = await h.waitForProbe(page, p => p.horizontal > 0.3, 5000);
    for (let x = 320; x >= 40; x -= 20) await page.touchscreen.touchMove(x, 450);
    const left = await h.waitForProbe(page, p => p.horizontal < -0.3, 5000);
    await page.touchscreen.touchEnd();
    assert.ok(left.horizontal < right.horizontal);

    // The level keeps the screen on; the back gesture opens the pause panel and lets the screen
    // sleep; the tube stands still behind it, and back again closes it.
    assert.deepEqual(await page.evaluate('window.wakeLog'), ['request screen'], 'no wake lock in the menu, one in the level');
    await page.goBack();
    const pausedProbe = await h.waitForProbe(page, p => p.paused, 5000);
    assert.equal(pausedProbe.state, 'Game', 'the back gesture pauses the level, it does not leave it');
    await page.waitForFunction('window.wakeLog.length === 2', { timeout: 5000 });
    assert.equal(await page.evaluate('window.wakeLog[1]'), 'release');
    await new Promise(r => setTimeout(r, 500));
    const still = await h.probe(page);
    assert.equal(still.percent, pausedProbe.percent, 'the tube stands still behind the pause panel');
    await page.goBack();
    await h.waitForProbe(page, p => p.paused === false && p.percent > pausedProbe.percent, 5000);
    await page.waitForFunction('window.wakeLog.length === 3', { timeout: 5000 });
    assert.equal(await page.evaluate('window.wakeLog[2]'), 'request screen');
    assert.match(page.url(), /127\.0\.0\.1/, 'still on the game');

    // The window losing focus pauses the game; getting it back goes on.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    const paused = (await h.probe(page)).frames;
    await new Promise(r => setTimeout(r, 500));
    assert.ok((await h.probe(page)).frames <= paused + 1, 'no frames run while unfocused');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await h.waitForProbe(page, p => p.frames > paused + 10, 5000);
    // The run waits on its pause panel; Space resumes it.
    assert.equal((await h.probe(page)).paused, true, 'losing focus paused the run');
    await page.keyboard.press('Space');
    await h.waitForProbe(page, p => !p.paused, 5000);

    // Turned sideways, the notice covers the game and the run pauses under it.
    await page.setViewport({ ...h.phone, width: 640, height: 360 });
    const sideways = await h.waitForProbe(page, p => p.paused, 5000);
    await new Promise(r => setTimeout(r, 500));
    const later = await h.probe(page);
    assert.ok(later.frames > sideways.frames, 'frames go on under the notice');
    assert.equal(later.percent, sideways.percent, 'the tube stands still');
    await page.setViewport(h.phone);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('the bot completes level 1, the status line says so, and progress survives a reload', async () => {
  const profile = env.profile();
  let status;
  let browser = await env.launch(profile);
  try {
    const { page, consoleLines, errors } = await h.phonePage(browser);
    await page.evaluateOnNewDocument(stubWakeLock);
    await page.goto(env.base + '?autoplay&levels=1&seed=3');
    await page.waitForFunction('window.varnikStatus !== undefined', { timeout: 240000, polling: 500 });
    // Kept on through the level, let go on the win screen.
    const wake = await page.evaluate('window.wakeLog');
    assert.ok(wake.length >= 2 && wake[0] === 'request screen' && wake[wake.length - 1] === 'release', wake.join(', '));
    const line = consoleLines.find(l => l.startsWith('{"frames":'));
    assert.ok(line, 'the JSON status line is on the console');
    status = JSON.parse(line);
    assert.equal(status.levels_completed, 1);
    assert.equal(status.LEVELINDEX, 1);
    assert.ok(status.MONEY > 0, 'level 1 pays');
    assert.deepEqual(JSON.parse(await page.evaluate('window.varnikStatus')), status);
    // The level's effects reached Web Audio's panners, and not all of them from the centre.
    const pans = await page.evaluate('window.varnikAudioPans()');
    console.log(`# ${pans.length} voices panned, widest ${Math.max(...pans.map(Math.abs)).toFixed(2)}`);
    assert.ok(pans.some(x => Math.abs(x) > 0.05), `no voice off the centre: ${pans}`);

    await page.goto(env.base);
    const reloaded = await h.waitForProbe(page, p => p.frames > 1, 30000);
    assert.equal(reloaded.LEVELINDEX, status.LEVELINDEX);
    assert.equal(reloaded.MONEY, status.MONEY);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
  // A new browser on the same profile, as after closing the tab for the day.
  browser = await env.launch(profile);
  try {
    const { page } = await h.phonePage(browser);
    await page.goto(env.base);
    const again = await h.waitForProbe(page, p => p.frames > 1, 30000);
    assert.equal(again.LEVELINDEX, status.LEVELINDEX);
    assert.equal(again.MONEY, status.MONEY);
  } finally {
    await browser.close();
  }
});

test('a bad query gets one short line on the page and none of the game', async () => {
  const cases = [
    ['?levels=zero', /query.*--levels.*"zero"/],
    // The command line would stop reading at the NUL and take 1.
    ['?levels=1%00junk', /query.*NUL/],
    ['?' + 'x'.repeat(10000) + '=1', /query.*xxx\.\.\./],
  ];
  const browser = await env.launch();
  try {
    for (const [query, expected] of cases) {
      const { page } = await h.phonePage(browser);
      await page.goto(env.base + query);
      await page.waitForFunction('document.getElementById("cover").classList.contains("error")', { timeout: 30000 });
      const message = await page.evaluate('document.getElementById("message").textContent');
      assert.match(message, expected, query.slice(0, 40));
      assert.ok(message.length < 300, `${message.length} characters for ${query.slice(0, 40)}`);
      assert.equal(await page.evaluate('window.varnikFirstFrame'), undefined);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

// ?replay=URL plays a recorded run from the page's server, to the status line the desktop's
// headless replay of the same file ends with; a file with a bad line is one line on the page.
test('a replay from the server plays as it does on the desktop, and a bad line is named', async () => {
  const files = {
    '/replays/right.txt': '# tap, then hold Right\n30 down 0.5 0.7\n32 up 0.5 0.7\n60 key Right down\n',
    '/replays/bad.txt': '30 down 0.5 0.7\n32 up 0.5 seven\n',
  };
  const browser = await env.launch();
  try {
    const { page, consoleLines } = await h.phonePage(browser);
    await page.setRequestInterception(true);
    page.on('request', request => {
      const body = files[new URL(request.url()).pathname];
      if (body === undefined) request.continue();
      else request.respond({ status: 200, contentType: 'text/plain', body });
    });
    await page.goto(env.base + '?replay=replays/right.txt&frames=400');
    await page.waitForFunction('window.varnikStatus !== undefined', { timeout: 120000, polling: 200 });
    const status = JSON.parse(await page.evaluate('window.varnikStatus'));
    assert.equal(status.state, 'Game', 'the replayed tap started the run');
    assert.ok((await h.probe(page)).horizontal > 0.3, 'the replayed Right key steered');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-replay-'));
    try {
      fs.writeFileSync(path.join(dir, 'right.txt'), files['/replays/right.txt']);
      const program = path.join(h.root, 'build', 'varnik');
      const out = execFileSync(program, ['--headless', '--frames', '400', '--replay', path.join(dir, 'right.txt'),
                                         '--save', path.join(dir, 's.db')]).toString().trim().split('\n').pop();
      assert.deepEqual(status, JSON.parse(out));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    assert.ok(consoleLines.some(l => l.startsWith('{"frames":400')));

    await page.goto(env.base + '?replay=replays/bad.txt');
    await page.waitForFunction('document.getElementById("cover").classList.contains("error")', { timeout: 30000 });
    assert.match(await page.evaluate('document.getElementById("message").textContent'), /replays\/bad\.txt:2: .*32 up 0\.5 seven/);
  } finally {
    await browser.close();
  }
});

// A page closed on the win screen loses nothing: the level was saved when it was completed, and
// the next visit pays its reward once and opens on the next level.
test('a reload on the win screen keeps the level and pays its reward once', async () => {
  const rewards = JSON.parse(fs.readFileSync(path.join(h.root, 'data', 'config', 'level_rewards.json')))._rewards;
  const browser = await env.launch();
  try {
    const { page, errors } = await h.phonePage(browser);
    await page.setRequestInterception(true);
    page.on('request', request => {
      if (new URL(request.url()).pathname !== '/replays/tap.txt') request.continue();
      else request.respond({ status: 200, contentType: 'text/plain', body: '30 down 0.5 0.7\n32 up 0.5 0.7\n' });
    });
    // A tap, and nothing else: level 1 ends by itself and its win screen is up by frame 1950.
    await page.goto(env.base + '?replay=replays/tap.txt&frames=1950');
    await page.waitForFunction('window.varnikStatus !== undefined', { timeout: 120000, polling: 200 });
    const atWin = JSON.parse(await page.evaluate('window.varnikStatus'));
    assert.equal(atWin.state, 'Result');
    assert.equal(atWin.levels_completed, 1);
    for (let visit = 1; visit <= 2; ++visit) {
      await page.goto(env.base);
      const next = await h.waitForProbe(page, p => p.frames > 5, 30000);
      assert.equal(next.LEVELINDEX, atWin.LEVELINDEX + 1, `visit ${visit}: the completed level is kept`);
      assert.equal(next.MONEY, atWin.MONEY + rewards[atWin.LEVELINDEX], `visit ${visit}: the reward is paid once`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

// The same frame of a shoot stage (level 6, seed 0, frame 1300) in the browser and in the desktop
// program: both show the tube and a gate number where the game says they are.
const Frame = 1300;
const desktop = path.join(h.root, 'build', 'varnik');
test('a shoot stage shows the tube and a gate number where the desktop picture has them',
     { skip: !fs.existsSync(desktop) && 'no desktop build' }, async () => {
  const browser = await env.launch();
  let web, where;
  try {
    const { page, errors } = await h.phonePage(browser);
    await page.evaluateOnNewDocument(() => localStorage.setItem('varnik/LEVELINDEX', 'i:5'));
    await page.goto(env.base + `?autoplay&frames=${Frame}&screenshot=shoot.png`);
    await page.waitForFunction('window.varnikScreenshot !== undefined', { timeout: 180000, polling: 500 });
    const shot = await page.evaluate('window.varnikScreenshot');
    web = h.readPng(Buffer.from(shot.png.split(',')[1], 'base64'));
    where = await h.probe(page);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
  assert.equal(where.frames, Frame);
  assert.equal(where.state, 'Game');
  assert.deepEqual([web.width, web.height], [720, 1280]);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'varnik-desktop-'));
  try {
    const save = path.join(dir, 'save.db'), png = path.join(dir, 'shoot.png');
    execFileSync('sqlite3', [save, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES ('LEVELINDEX', 5);"]);
    const args = ['--autoplay', '--frames', String(Frame), '--screenshot', png, '--save', save, '--window', '720x1280'];
    const display = fs.existsSync('/usr/bin/xvfb-run');
    execFileSync(display ? 'xvfb-run' : desktop, display ? ['-a', '-s', '-screen 0 1280x1400x24', desktop, ...args] : args,
                 { stdio: ['ignore', 'pipe', 'pipe'], timeout: 120000 });
    const picture = h.readPng(fs.readFileSync(png));
    assert.deepEqual([picture.width, picture.height], [720, 1280]);

    const whitish = (r, g, b) => r > 150 && Math.abs(r - g) < 30 && Math.abs(g - b) < 30;
    const [tx, ty] = where.tube;
    const gates = where.gates.filter(g => g.at[2] > 0 && g.at[0] > 0 && g.at[0] < 720 && g.at[1] > 0 && g.at[1] < 1280);
    assert.ok(gates.length > 0, 'a gate number in view');
    for (const [name, image] of [['browser', web], ['desktop', picture]]) {
      assert.ok(h.share(image, tx, ty, 30, whitish) > 0.2, `${name}: the tube at ${tx.toFixed(0)},${ty.toFixed(0)}`);
      const shown = gates.filter(g => {
        const [r, gr, b] = g.color.map(c => Math.round(c * 255));
        const near = (pr, pg, pb) => Math.abs(pr - r) <= 60 && Math.abs(pg - gr) <= 60 && Math.abs(pb - b) <= 60;
        return h.share(image, g.at[0], g.at[1], 14, near) > 0.03;
      });
      assert.ok(shown.length > 0, `${name}: a gate number (${gates.map(g => g.text).join(', ')}) on screen`);
    }
    // The same frame: the two pictures agree nearly everywhere (text and edges differ a little).
    let close = 0;
    for (let i = 0; i < web.rgba.length; i += 4)
      if (Math.abs(web.rgba[i] - picture.rgba[i]) + Math.abs(web.rgba[i + 1] - picture.rgba[i + 1]) +
          Math.abs(web.rgba[i + 2] - picture.rgba[i + 2]) < 48) ++close;
    const agree = close / (web.rgba.length / 4);
    console.log(`# browser and desktop pictures agree on ${(100 * agree).toFixed(1)}% of the pixels`);
    assert.ok(agree > 0.9, `only ${(100 * agree).toFixed(1)}% of the pixels agree`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
