// Browser tests of the web build: Playwright drives the system's Chromium, headless, against
// the built page served from this machine. The game is read through window.skyhopDump() (the
// simulator's dump plus on-screen rectangles), so the tests aim real taps at real buttons and
// check the store and the labels rather than guessing from pixels.
//
//   node run_tests.js <site folder> [output folder]
//
// Prints one line per test and closes with "web: N passed, M failed"; exits non-zero on a
// failure. Screenshots and the timing figures go to the output folder. SKYHOP_WEB_TESTS=word
// runs only the tests whose name holds the word; SKYHOP_WEB_DEBUG=1 prints each jump.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || 'build-web-release/site');
const outDir = path.resolve(process.argv[3] || 'build-web-tests');
const chromiumPath = process.env.SKYHOP_CHROMIUM || '/usr/bin/chromium';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
const STEP_TIMEOUT = 30000;

// ---------------------------------------------------------------------------------------
// A static server for the site, on 127.0.0.1 only, that can be stopped and started again on
// the same port (the same origin, so the service worker and the storage carry over).

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// `cacheControl` is what it tells the browser (a host that lets files be cached says
// max-age); `root` may be switched to another build while it runs; `hits` counts the full
// responses of each file; `asked` counts the requests; a file held back (hold) is answered
// only once released.
class SiteServer {
  constructor(root, options) {
    this.root = root; this.port = 0; this.server = null; this.requests = 0; this.hits = {}; this.asked = {};
    this.cacheControl = (options && options.cacheControl) || 'no-cache';
    this.held = {};
  }
  // Holds back `name` until the returned function is called.
  hold(name) {
    let release;
    this.held[name] = new Promise((resolve) => { release = resolve; });
    return () => { delete this.held[name]; release(); };
  }
  start() {
    this.server = http.createServer(async (req, res) => {
      this.requests++;
      let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.join(this.root, path.normalize(rel));
      if (!file.startsWith(this.root + path.sep)) { res.writeHead(403).end(); return; }
      const asked = path.relative(this.root, file);
      this.asked[asked] = (this.asked[asked] || 0) + 1;
      if (this.held[asked]) await this.held[asked];
      fs.readFile(file, (err, body) => {
        if (err) { res.writeHead(404).end('not found'); return; }
        const name = path.relative(this.root, file);
        this.hits[name] = (this.hits[name] || 0) + 1;
        res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': this.cacheControl });
        res.end(body);
      });
    });
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(this.port, '127.0.0.1', () => { this.port = this.server.address().port; resolve(); });
    });
  }
  stop() {
    return new Promise((resolve) => { this.server.closeAllConnections(); this.server.close(() => resolve()); });
  }
  get url() { return `http://127.0.0.1:${this.port}/`; }
}

// ---------------------------------------------------------------------------------------
// Helpers that talk to the game.

function check(cond, message) { if (!cond) throw new Error(message); }

// The game's state; `allLog` has every log line since the page was opened.
async function dump(page) {
  const d = await page.evaluate(() => window.skyhopDump());
  if (d) {
    page.skyhopLog = (page.skyhopLog || []).concat(d.log);
    d.allLog = page.skyhopLog;
  }
  return d;
}

async function waitFor(page, what, predicate, timeout = STEP_TIMEOUT) {
  const start = Date.now();
  let last = null;
  for (;;) {
    last = await dump(page);
    if (last && predicate(last)) return last;
    if (Date.now() - start > timeout) {
      const seen = last ? `scene ${last.scene}, frame ${last.frame}, log ${JSON.stringify(last.allLog.slice(-10))}` : 'no game';
      throw new Error(`timed out waiting for ${what} (${seen})`);
    }
    await page.waitForTimeout(50);
  }
}

// Opens the page and waits for the first drawn frame; returns ms from navigation to it.
async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.skyhopFirstFrameAt);
}

// The centre of a named UI object in page (CSS) coordinates.
async function centreOf(page, name) {
  const d = await dump(page);
  const r = d.rects[name];
  check(r, `no active UI object "${name}" in ${d.scene}`);
  const box = await page.locator('#canvas').boundingBox();
  const sx = box.width / d.screen.width, sy = box.height / d.screen.height;
  return { x: box.x + (r[0] + r[2] / 2) * sx, y: box.y + (r[1] + r[3] / 2) * sy };
}

async function tap(page, name) {
  const p = await centreOf(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

// A finger held on the object for `ms`, then lifted.
async function hold(page, cdp, name, ms) {
  const p = await centreOf(page, name);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await page.waitForTimeout(ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

function player(d) { return d.objects.find((o) => o.tag === 'Player' && o.active); }

// Colour statistics of a PNG, decoded by the browser itself.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    const counts = new Map();
    for (let i = 0; i < px.length; i += 16) {
      const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
      colours.add(key);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const top = Math.max(...counts.values());
    return { width: img.width, height: img.height, colours: colours.size, topShare: top / (px.length / 16) };
  }, png.toString('base64'));
}

async function expectPicture(page, file, what) {
  const png = await page.screenshot({ path: path.join(outDir, file) });
  const s = await pictureStats(page, png);
  check(s.colours >= 40 && s.topShare < 0.8, `${what} looks blank: ${s.colours} colours, ${(s.topShare * 100).toFixed(0)} % one colour`);
  return s;
}

// ---------------------------------------------------------------------------------------

const tests = [];
function test(name, fn) { tests.push({ name, fn }); }
const figures = {};

let browser, server;

async function phonePage(setup, options) {
  const context = await browser.newContext({ ...PHONE, ...(options || {}) });
  if (setup) await setup(context);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  return { context, page };
}

test('the page loads, shows the loading indicator, then draws the main menu', async () => {
  const { context, page } = await phonePage();
  await page.goto(server.url);
  // Until the first frame the indicator covers the canvas.
  const indicatorShown = await page.evaluate(() => !document.getElementById('loading').hidden || window.skyhopFirstFrameAt !== undefined);
  check(indicatorShown, 'no loading indicator before the first frame');
  await page.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 60000 });
  figures.firstFrameMs = await page.evaluate(() => window.skyhopFirstFrameAt);
  check(await page.locator('#loading').isHidden(), 'the loading indicator stays after the first frame');
  const d = await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  check(d.rects['Play Button'], 'no Play Button on the main menu');
  // Portrait phone: the canvas fills the page, drawn at the device's pixel ratio.
  const box = await page.locator('#canvas').boundingBox();
  check(Math.abs(box.width - 390) < 2 && Math.abs(box.height - 844) < 2, `canvas is ${box.width}x${box.height}, not full screen`);
  check(d.screen.width === 780 && d.screen.height === 1688, `drawing size ${d.screen.width}x${d.screen.height}, not 780x1688`);
  await expectPicture(page, 'main_menu.png', 'the main menu');
  const scrolled = await page.evaluate(() => { window.scrollTo(0, 500); return window.scrollY; });
  check(scrolled === 0, 'the page scrolls');
  await context.close();
});

test('taps reach a level, sound starts with the first tap, touches make no mouse clicks', async () => {
  const { context, page } = await phonePage();
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await page.evaluate(() => {
    window.mouseDowns = 0;
    document.getElementById('canvas').addEventListener('mousedown', () => window.mouseDowns++, true);
  });
  // A phone keeps sound locked until the first touch. Headless Chromium lets pages play at
  // once, so the lock is put on here as a phone's browser would, and the tap must lift it.
  const audioBefore = await page.evaluate(async () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return 'missing';
    await ctx.suspend();
    return ctx.state;
  });
  check(audioBefore === 'suspended', `no sound device to lock (${audioBefore})`);
  await tap(page, 'Map Button');
  await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play']);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 })
    .catch(() => { throw new Error('sound did not start with the first tap'); });
  await page.waitForTimeout(300);
  await tap(page, 'Level 01 Play');
  const d = await waitFor(page, 'level 1', (x) => x.scene === 'Level01' && player(x));
  check(d.prefs.CurrentLevel === 1, `CurrentLevel is ${d.prefs.CurrentLevel} after choosing level 1`);
  const downs = await page.evaluate(() => window.mouseDowns);
  check(downs === 0, `${downs} made-up mouse presses reached the canvas from touches`);
  await expectPicture(page, 'level01.png', 'level 1');
  await context.close();
});

// Into level 1 from the main menu, the way a player goes: the map, then the level's button.
async function enterLevel1(page) {
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await tap(page, 'Map Button');
  await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play']);
  await tap(page, 'Level 01 Play');
  return waitFor(page, 'level 1', (x) => x.scene === 'Level01' && player(x));
}

// Where the character is relative to the platform nearest to it (platforms may move, and
// carry the character with them).
function onPlatform(d) {
  const p = player(d);
  if (!p) return null;
  const platforms = d.objects.filter((o) => o.tag === 'Platform' && o.active);
  const under = platforms.reduce((best, o) => (!best || Math.abs(o.x - p.x) < Math.abs(best.x - p.x) ? o : best), null);
  return { p, under, platforms, dx: p.x - (under ? under.x : 0), dy: p.y - (under ? under.y : 0), frame: d.frame };
}

function sameSpot(a, b) {
  return a && b && Math.abs(a.dx - b.dx) < 0.01 && Math.abs(a.dy - b.dy) < 0.01 && b.frame > a.frame + 2;
}

// Waits until the character stands still on its platform, or is gone (a landing on the very
// edge can still slide off), and returns that dump.
async function settled(page) {
  let prev = null;
  return waitFor(page, 'the character at rest', (x) => {
    const now = onPlatform(x);
    const still = !now || sameSpot(prev, now);
    if (now) prev = now;
    return still;
  });
}

// Holds the jump button for `ms` and follows the flight:
// {landed, died, stayed (came down where it was), rose, fromX, targetX, lastX, score}.
async function jump(page, cdp, ms) {
  const before = await settled(page);
  const start = onPlatform(before);
  check(start, 'the character is gone before the jump');
  const from = start.p;
  const score = Number(before.labels['Score Text']);
  // The platform ahead: the next one to the right of the one the character stands on.
  const ahead = start.platforms.filter((o) => o.x > start.under.x + 0.01).sort((a, b) => a.x - b.x)[0];
  const targetX = ahead ? ahead.x : from.x + 5;
  await hold(page, cdp, 'Jump Button', ms);
  let lastX = from.x, highest = from.y, prev = null;
  const released = Date.now();
  for (;;) {
    const d = await dump(page);
    const now = onPlatform(d);
    const r = { rose: highest > from.y + 0.2, fromX: from.x, targetX, lastX, score, dump: d };
    if (!now) return { ...r, landed: false, died: true, stayed: false };
    lastX = now.p.x;
    highest = Math.max(highest, now.p.y);
    if (Number(d.labels['Score Text']) === score + 1) return { ...r, lastX, landed: true, died: false, stayed: false };
    if (Date.now() - released > 1500 && sameSpot(prev, now)) return { ...r, lastX, landed: false, died: false, stayed: true };
    if (Date.now() - released > 15000) throw new Error(`the jump neither landed nor ended the run (at x ${now.p.x}, y ${now.p.y})`);
    prev = now;
    await page.waitForTimeout(30);
  }
}

// The end of a run as the desktop game shows it: the character gone, the game over panel with
// the final score, the best score and the counters in the store.
async function checkRunEnded(page, result, runsStarted, bestScore) {
  const d = await waitFor(page, 'the game over panel', (x) => !player(x) && x.rects['Play Again Button']);
  check(d.labels['Final Score'] && d.labels['Final Score'].endsWith(String(result.score)),
    `final score reads ${JSON.stringify(d.labels['Final Score'])} after a run of ${result.score}`);
  check(d.prefs.TotalGamesPlayed === runsStarted, `TotalGamesPlayed is ${d.prefs.TotalGamesPlayed} after ${runsStarted} runs`);
  check((d.prefs.BestScoreLvL01 || 0) === bestScore, `BestScoreLvL01 is ${d.prefs.BestScoreLvL01}, expected ${bestScore}`);
  return d;
}

test('a hold and release of the jump button makes a jump; a landing scores and a death ends the run', async () => {
  const { context, page } = await phonePage(null, { deviceScaleFactor: 1 });
  const cdp = await context.newCDPSession(page);
  await openGame(page, server.url);
  await enterLevel1(page);
  let d = await settled(page);
  check(d.labels['Score Text'] === '0', `score label before jumping is "${d.labels['Score Text']}"`);

  // Frame rate while the run is on screen.
  const f0 = d.frame, t0 = Date.now();
  await page.waitForTimeout(2000);
  d = await dump(page);
  figures.runFps = (d.frame - f0) / ((Date.now() - t0) / 1000);

  // The charge that reaches the next platform depends on where it was placed: look for it,
  // longer after falling short, shorter after overshooting, starting a new run after each miss.
  let lo = 60, hi = 1000, ms = 350, runs = 1, best = 0, landing = null, deaths = 0;
  for (let attempt = 0; attempt < 8 && !landing; attempt++) {
    const r = await jump(page, cdp, ms);  // a new run: the character stands on its first platform
    if (process.env.SKYHOP_WEB_DEBUG) console.log(`  ${ms} ms charge: ${JSON.stringify({ ...r, dump: undefined })}`);
    check(r.rose, `a ${ms} ms charge did not throw the character up`);
    if (r.landed) { landing = r; break; }
    if (r.stayed) { lo = ms; ms = Math.round((lo + hi) / 2); continue; }
    deaths++;
    await checkRunEnded(page, r, runs, best);
    if (r.lastX < r.targetX) lo = ms; else hi = ms;
    ms = Math.round((lo + hi) / 2);
    await tap(page, 'Play Again Button');
    runs++;
    d = await waitFor(page, 'a new run', (x) => x.scene === 'Level01' && player(x) && x.labels['Score Text'] === '0');
  }
  check(landing, `no charge between ${lo} and ${hi} ms landed on the next platform`);
  check(landing.lastX > landing.fromX + 0.5, 'the character did not move on to the right');
  d = await waitFor(page, 'the landing counted in the store', (x) => x.prefs.TotalJumpsMade >= 1 && x.prefs.BestScoreLvL01 === 1);
  best = 1;
  figures.landingChargeMs = ms;

  // A full charge overshoots and ends the run; where the course happens to allow it (a lucky
  // landing further on just scores again), a feeble hop falls short instead.
  let end = null, score = 1;
  for (let attempt = 0; attempt < 6 && !end; attempt++) {
    if (!player(await settled(page))) {
      end = { score };  // the landing was on the edge, and the character slid off
      break;
    }
    const r = await jump(page, cdp, attempt % 2 === 0 ? 1200 : 40);
    if (r.landed) score++;
    if (process.env.SKYHOP_WEB_DEBUG) console.log(`  ending charge: ${JSON.stringify({ ...r, dump: undefined })}`);
    if (r.died) end = r;
    else if (r.landed) best = Math.max(best, r.score + 1);
  }
  check(end, 'six full and feeble charges never ended the run');
  d = await checkRunEnded(page, end, runs, best);
  await expectPicture(page, 'game_over.png', 'the game over panel');
  figures.prefsAfterRuns = d.prefs;
  figures.deathsBeforeLanding = deaths;
  await context.close();
});

test('saved keys are still there after a reload', async () => {
  const { context, page } = await phonePage();
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await tap(page, 'Map Button');
  await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play']);
  await tap(page, 'Level 01 Play');
  const before = (await waitFor(page, 'level 1 begun', (x) => x.scene === 'Level01' && player(x) && Object.keys(x.prefs).length > 1)).prefs;
  await page.reload();
  await page.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 60000 });
  const after = (await waitFor(page, 'the main menu again', (x) => x.scene === 'MainMenu')).prefs;
  for (const [key, value] of Object.entries(before)) {
    check(JSON.stringify(after[key]) === JSON.stringify(value), `after a reload ${key} is ${JSON.stringify(after[key])}, was ${JSON.stringify(value)}`);
  }
  const stored = await page.evaluate(() => localStorage.getItem('skyhop.prefs'));
  check(stored && stored.startsWith('{"format":"skyhop-prefs"'), 'nothing under skyhop.prefs in localStorage');
  await context.close();
});

test('storage that refuses writes is logged and shown, and the game goes on from memory', async () => {
  const { context, page } = await phonePage((ctx) => ctx.addInitScript(() => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  }));
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await tap(page, 'Map Button');
  await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play']);
  await tap(page, 'Level 01 Play');
  const d = await waitFor(page, 'level 1 on a full store', (x) => x.scene === 'Level01' && player(x));
  const log = d.allLog;
  check(d.prefs.CurrentLevel === 1, 'the chosen level is not kept in memory');
  check(log.some((l) => l.includes('Browser storage is full')), `no log line about full storage: ${JSON.stringify(log)}`);
  check(await page.locator('#notice').isVisible(), 'the player is not told that progress is not saved');
  await waitFor(page, 'frames going on', (x) => x.frame > d.frame + 10);
  await context.close();
});

test('damaged saved progress is kept aside, its readable values used, and never overwritten', async () => {
  const damaged = '{"format":"skyhop-prefs","version":1,"values":{"Coins":77,"TotalGamesPlayed":4,"Broken":1.5}}';
  const { context, page } = await phonePage((ctx) => ctx.addInitScript((text) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.clear();
      localStorage.setItem('skyhop.prefs', text);
    }
  }, damaged));
  await openGame(page, server.url);
  const first = await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  check(first.allLog.some((l) => l.includes('1 unreadable entry')), `no log line about the damage: ${JSON.stringify(first.allLog)}`);
  check(first.prefs.Coins === 77 && first.prefs.TotalGamesPlayed === 4, `readable values lost: ${JSON.stringify(first.prefs)}`);
  check(await page.evaluate(() => localStorage.getItem('skyhop.prefs.damaged-1')) === damaged, 'the damaged copy was not kept aside');
  await enterLevel1(page);
  await waitFor(page, 'one more game counted', (x) => x.prefs.TotalGamesPlayed === 5);
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('skyhop.prefs')));
  check(stored.values.Coins === 77 && stored.values.TotalGamesPlayed === 5 && !('Broken' in stored.values), `stored now: ${JSON.stringify(stored)}`);
  await context.close();
});

test('a hidden page runs no frames and sounds nothing, and goes on when shown', async () => {
  const { context, page } = await phonePage();
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await tap(page, 'Info Button');  // any tap unlocks the sound
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);
  const f0 = (await dump(page)).frame;
  await page.waitForTimeout(800);
  const f1 = (await dump(page)).frame;
  check(f1 === f0, `frames ran while hidden (${f0} -> ${f1})`);
  const hiddenAudio = await page.evaluate(() => Module.SDL2.audioContext.state);
  check(hiddenAudio === 'suspended', `sound is ${hiddenAudio} while hidden`);
  await setHidden(false);
  await waitFor(page, 'frames again once shown', (x) => x.frame > f1 + 5, 10000);
  check(await page.evaluate(() => Module.SDL2.audioContext.state) === 'running', 'sound did not resume');
  await context.close();
});

test('a desktop browser: letterboxed canvas, mouse clicks and the Escape key', async () => {
  const context = await browser.newContext(DESKTOP);
  const page = await context.newPage();
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  const box = await page.locator('#canvas').boundingBox();
  check(Math.abs(box.height - 720) < 2 && Math.abs(box.width - 405) < 2, `canvas is ${box.width}x${box.height}, not a 405x720 column`);
  check(Math.abs(box.x + box.width / 2 - 640) < 2, 'the column is not centred');
  const p = await centreOf(page, 'Map Button');
  await page.mouse.click(p.x, p.y);
  await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu');
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  await waitFor(page, 'the main menu after Escape', (x) => x.scene === 'MainMenu');
  await expectPicture(page, 'desktop.png', 'the desktop page');
  await context.close();
});

test('installable: manifest with icons and portrait, and a second visit plays offline', async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await openGame(page, server.url);
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    return (await fetch(href)).json();
  });
  check(manifest.name === 'Skyhop' && manifest.orientation === 'portrait', 'manifest lacks the name or portrait orientation');
  for (const size of ['192x192', '512x512']) {
    const icon = manifest.icons.find((i) => i.sizes === size);
    check(icon, `no ${size} icon in the manifest`);
    const dims = await page.evaluate(async (src) => { const i = new Image(); i.src = src; await i.decode(); return `${i.width}x${i.height}`; }, icon.src);
    check(dims === size, `icon ${icon.src} is ${dims}`);
  }
  // The service worker has the whole game in its cache.
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (!reg.active) return false;
    const names = await caches.keys();
    if (names.length === 0) return false;
    const keys = await (await caches.open(names[0])).keys();
    return keys.some((r) => r.url.endsWith('skyhop.data')) && keys.some((r) => r.url.endsWith('skyhop.wasm'));
  }, null, { timeout: 30000, polling: 200 });
  await server.stop();
  try {
    const offline = await context.newPage();
    await openGame(offline, server.url);
    await waitFor(offline, 'the main menu offline', (x) => x.scene === 'MainMenu' && x.frame > 5);
    await expectPicture(offline, 'offline.png', 'the offline page');
  } finally {
    await server.start();
  }
  await context.close();
});

// ---------------------------------------------------------------------------------------
// The phone in the hand: Back, updates, rewards, saves that survive, two tabs, the start.

// Runs a level-1 run to its end with full charges (they overshoot); returns the final dump.
async function dieInLevel1(page, cdp) {
  await enterLevel1(page);
  for (let attempt = 0; attempt < 8; attempt++) {
    const d = await settled(page);
    if (!player(d)) break;
    const r = await jump(page, cdp, 1200);
    if (r.died) break;
  }
  return waitFor(page, 'the game over panel', (x) => !player(x) && x.rects['Play Again Button']);
}

test('Back does what Escape does, and asks before leaving from the main menu', async () => {
  const { context, page } = await phonePage();
  await page.goto('about:blank');
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await tap(page, 'Map Button');
  await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu');
  const before = (await dump(page)).frame;
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  const back = await waitFor(page, 'the main menu after Back', (x) => x.scene === 'MainMenu');
  check(back.frame > before, 'the game started over instead of going back a menu');
  check(page.url().startsWith(server.url), `Back left the page for ${page.url()}`);
  // On the main menu Back asks; staying keeps the game and its history entry.
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await page.locator('#leave').waitFor({ state: 'visible', timeout: 5000 });
  await page.locator('#stay').tap();
  check(await page.locator('#leave').isHidden(), 'the question stays after "Keep playing"');
  const stayed = await waitFor(page, 'the game going on', (x) => x.scene === 'MainMenu' && x.frame > back.frame + 5);
  check(page.url().startsWith(server.url), 'staying left the page');
  // In a run, Back reaches the game as Escape; the page stays.
  await tap(page, 'Map Button');
  await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play']);
  await tap(page, 'Level 01 Play');
  await waitFor(page, 'level 1', (x) => x.scene === 'Level01' && player(x));
  await page.evaluate(() => {
    window.escapes = 0;
    window.addEventListener('keydown', (e) => { if (e.key === 'Escape') window.escapes++; });
  });
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await page.waitForFunction(() => window.escapes === 1, null, { timeout: 5000 });
  check(page.url().startsWith(server.url) && (await dump(page)).frame > stayed.frame, 'Back during a run left or restarted the game');
  // Leaving from the main menu goes where the player came from.
  await page.keyboard.press('Escape');
  await page.reload();
  await page.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 60000 });
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await page.locator('#leave').waitFor({ state: 'visible', timeout: 5000 });
  await Promise.all([page.waitForURL('about:blank', { timeout: 10000 }), page.locator('#go').tap()]);
  await context.close();
});

test('a rewarded video pays the moment it ends, before Collect, and a reload keeps it', async () => {
  const { context, page } = await phonePage();
  const cdp = await context.newCDPSession(page);
  await openGame(page, server.url);
  const over = await dieInLevel1(page, cdp);
  const coins = over.prefs.Coins || 0;
  await waitFor(page, 'the reward button', (x) => x.rects['Reward Button'], 10000);
  await tap(page, 'Reward Button');
  await page.waitForFunction(() => Module.ccall('skyhop_advert_showing', 'number', [], []) === 1, null, { timeout: 10000 });
  const paid = await waitFor(page, 'the reward in the store', (x) => (x.prefs.Coins || 0) === coins + 5, 15000);
  check(await page.evaluate(() => Module.ccall('skyhop_advert_showing', 'number', [], [])) === 1, 'the card closed itself: Collect was never left untapped');
  check(paid.prefs.RewardVideosWatched >= 1, 'the watched count is not saved');
  await page.reload();  // "Collect" never tapped
  await page.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 60000 });
  const after = await waitFor(page, 'the main menu again', (x) => x.scene === 'MainMenu');
  check((after.prefs.Coins || 0) === coins + 5, `after a reload Coins is ${after.prefs.Coins}, expected ${coins + 5}`);
  await context.close();
});

// A browser of our own on a profile folder, so that it can be killed like a crash kills it.
async function launchOwnBrowser(profile) {
  const { spawn } = require('child_process');
  const args = ['--headless', `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic', 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const child = spawn(chromiumPath, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const ws = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start')), 30000);
    child.stderr.on('data', (b) => {
      text += b;
      const m = /DevTools listening on (ws:\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.once('exit', () => reject(new Error(`chromium exited: ${text.slice(-400)}`)));
  });
  const own = await chromium.connectOverCDP(ws);
  return { child, own, context: own.contexts()[0] };
}

test('a save made just before the browser is killed is there when it is opened again', async () => {
  const profile = fs.mkdtempSync(path.join(outDir, 'profile-'));
  let b = await launchOwnBrowser(profile);
  try {
    let page = await b.context.newPage();
    await page.setViewportSize({ width: 390, height: 844 });
    await openGame(page, server.url);
    await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
    // A save: the coins a rewarded video pays are flushed at once.
    await page.evaluate(() => {
      const text = localStorage.getItem('skyhop.prefs');
      window.savedBefore = text;
    });
    const click = async (name) => { const p = await centreOf(page, name); await page.mouse.click(p.x, p.y); };
    await click('Map Button');
    await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play']);
    await click('Level 01 Play');
    const saved = await waitFor(page, 'level 1 begun and saved', (x) => x.scene === 'Level01' && x.prefs.TotalGamesPlayed === 1);
    await page.waitForFunction(() => (localStorage.getItem('skyhop.prefs') || '').includes('"TotalGamesPlayed":1'), null, { timeout: 5000 });
    await page.waitForTimeout(500);
    b.child.kill('SIGKILL');
    await new Promise((r) => b.child.once('exit', r));
    b = await launchOwnBrowser(profile);
    page = await b.context.newPage();
    await openGame(page, server.url);
    const again = await waitFor(page, 'the main menu after the crash', (x) => x.scene === 'MainMenu');
    check(again.prefs.TotalGamesPlayed === saved.prefs.TotalGamesPlayed && again.prefs.CurrentLevel === 1,
      `after the kill the store holds ${JSON.stringify(again.prefs)}`);
  } finally {
    await b.own.close().catch(() => {});
    if (b.child.exitCode === null) {
      b.child.kill('SIGKILL');
      await new Promise((r) => b.child.once('exit', r));
    }
    try { fs.rmSync(profile, { recursive: true, force: true }); } catch (e) { /* the next run makes its own */ }
  }
});

test('two tabs: the second runs from memory and never overwrites the first one\'s progress', async () => {
  const context = await browser.newContext(PHONE);
  const first = await context.newPage();
  await openGame(first, server.url);
  await enterLevel1(first);
  await waitFor(first, 'the first run counted', (x) => x.prefs.TotalGamesPlayed === 1);
  const stored = () => first.evaluate(() => JSON.parse(localStorage.getItem('skyhop.prefs')).values);
  const second = await context.newPage();
  await openGame(second, server.url);
  await second.locator('#notice').waitFor({ state: 'visible', timeout: 5000 });
  check(/another tab/.test(await second.locator('#notice').textContent()), 'the second tab does not say why it does not save');
  check(await first.locator('#notice').isHidden(), 'the first tab is told it does not save');
  await enterLevel1(second);
  await waitFor(second, 'a run in the second tab', (x) => x.prefs.TotalGamesPlayed === 2);
  await second.waitForTimeout(500);
  check((await stored()).TotalGamesPlayed === 1, 'the second tab wrote its progress over the first one\'s');
  // The first tab goes on saving.
  await first.keyboard.press('Escape');
  await first.reload();
  await first.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 60000 });
  await enterLevel1(first);
  await first.waitForFunction(() => JSON.parse(localStorage.getItem('skyhop.prefs')).values.TotalGamesPlayed === 2, null, { timeout: 5000 })
    .catch(() => { throw new Error('the tab holding the saves stopped saving'); });
  await context.close();
});

test('through a host that lets files be cached, a first visit downloads each file once', async () => {
  const caching = new SiteServer(site, { cacheControl: 'max-age=3600' });
  await caching.start();
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await openGame(page, caching.url);
    await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
    // The offline copy is complete: every file is in the worker's cache.
    await page.waitForFunction(async () => {
      if (navigator.serviceWorker.controller === null) return false;
      const names = await caches.keys();
      if (names.length !== 1) return false;
      const keys = await (await caches.open(names[0])).keys();
      return ['skyhop.wasm', 'skyhop.data', 'skyhop-later.data', 'skyhop.js', 'sw.js'].every((f) => f === 'sw.js' || keys.some((r) => r.url.endsWith(f)));
    }, null, { timeout: 30000, polling: 200 });
    for (const f of ['skyhop.wasm', 'skyhop.data', 'skyhop-later.data', 'skyhop.js']) {
      check(caching.hits[f] === 1, `a first visit fetched ${f} ${caching.hits[f]} times`);
    }
    await context.close();
  } finally {
    await caching.stop();
  }
});

// A second build made from the first: the same game with a changed page, code file and worker
// (a new cache name), as a rebuild would leave them. `mark` shows which build a page runs.
function rebuiltSite(from, to, mark) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.mkdirSync(to, { recursive: true });
  for (const f of fs.readdirSync(from, { recursive: true })) {
    const src = path.join(from, f);
    if (/\.(br|gz)$/.test(f) || !fs.statSync(src).isFile()) continue;
    fs.mkdirSync(path.dirname(path.join(to, f)), { recursive: true });
    fs.copyFileSync(src, path.join(to, f));
  }
  const edit = (f, change) => fs.writeFileSync(path.join(to, f), change(fs.readFileSync(path.join(to, f), 'utf8')));
  edit('index.html', (t) => t.replace('<title>Skyhop</title>', `<title>Skyhop</title><meta name="skyhop-build" content="${mark}">`));
  edit('skyhop.js', (t) => `${t}\nwindow.skyhopBuild = '${mark}';\n`);
  edit('sw.js', (t) => {
    const changed = t.replace(/const CACHE = 'skyhop-([0-9a-f]+)'/, (m, v) => `const CACHE = 'skyhop-${v}-${mark}'`);
    check(changed !== t, 'the worker names no cache to change');
    return changed;
  });
  return to;
}

test('through a caching host, a new build is found when the page comes back, offered, and a tap runs it', async () => {
  const rebuilt = rebuiltSite(site, path.join(outDir, 'site-rebuilt'), 'rebuilt');
  const caching = new SiteServer(site, { cacheControl: 'max-age=3600' });
  await caching.start();
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
    await openGame(page, caching.url);
    await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
    await page.waitForFunction(async () => navigator.serviceWorker.controller !== null && (await caches.keys()).length === 1,
      null, { timeout: 30000, polling: 200 });
    check(await page.locator('#update').isHidden(), 'a first visit offers an update');

    // The host now has the new build; the old files stay fresh in the browser's cache for an hour.
    caching.root = rebuilt;
    caching.hits = {};
    const comeBack = async () => {
      for (const hidden of [true, false]) {
        await page.evaluate((h) => {
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
          document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
        await page.waitForTimeout(200);
      }
    };
    await comeBack();
    await page.locator('#update').waitFor({ state: 'visible', timeout: 20000 })
      .catch(() => { throw new Error(`no update offered after coming back (host asked for ${JSON.stringify(caching.hits)})`); });
    check(await page.locator('#update').textContent() === 'New version: tap to reload', 'the offer says something else');
    check(await page.evaluate(() => window.skyhopBuild) === undefined, 'the old page already runs the new code');

    // During a run the offer waits; back on the menu it shows again.
    await tap(page, 'Map Button');
    await waitFor(page, 'the level map', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play']);
    await tap(page, 'Level 01 Play');
    const level = await waitFor(page, 'level 1', (x) => x.scene === 'Level01' && player(x));
    await page.locator('#update').waitFor({ state: 'hidden', timeout: 5000 })
      .catch(() => { throw new Error('the update offer covers a run'); });
    await waitFor(page, 'the run under way', (x) => x.scene === 'Level01' && x.frame > level.frame + 10);
    await page.keyboard.press('Escape');
    // The key is read in the next game step, which still moves the clock once.
    await page.waitForTimeout(100);
    const t0 = (await dump(page)).time;
    await page.waitForTimeout(300);
    check((await dump(page)).time === t0, 'Escape did not pause the run');
    await tap(page, 'Pause Menu Button');
    await waitFor(page, 'the main menu again', (x) => x.scene === 'MainMenu');
    await page.locator('#update').waitFor({ state: 'visible', timeout: 5000 })
      .catch(() => { throw new Error('the update offer did not come back on the menu'); });
    // The tap loads the new build, not the old files the browser still holds.
    await Promise.all([page.waitForNavigation({ timeout: 30000 }), page.locator('#update').tap()]);
    await page.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 60000 });
    check(await page.evaluate(() => window.skyhopBuild) === 'rebuilt' &&
      await page.evaluate(() => document.querySelector('meta[name=skyhop-build]') !== null),
      'a reload after the update still runs the old build');
    // Each new file came from the host once, for the offline copy, which the reload then used.
    for (const f of ['skyhop.js', 'skyhop.wasm', 'skyhop.data', 'skyhop-later.data']) check(caching.hits[f] === 1, `the update fetched ${f} ${caching.hits[f] || 0} times`);
    check(await page.evaluate(async () => (await caches.keys()).length) === 1, 'the old offline copy is kept beside the new one');
    await context.close();
  } finally {
    await caching.stop();
  }
});

test('first start: one colour until the game, one progress figure, a packed page, the icon once', async () => {
  const { context, page } = await phonePage();
  const requests = [];
  page.on('request', (r) => requests.push(new URL(r.url()).pathname));
  const statuses = [];
  await page.exposeFunction('noteStatus', (t) => statuses.push(t));
  await page.addInitScript(() => {
    document.addEventListener('DOMContentLoaded', () => {
      const s = document.getElementById('status');
      new MutationObserver(() => window.noteStatus(s.textContent)).observe(s, { childList: true, characterData: true, subtree: true });
    });
  });
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  const colours = await page.evaluate(() => ['html', 'body', '#canvas', '#loading'].map((s) => getComputedStyle(document.querySelector(s)).backgroundColor));
  check(new Set(colours).size === 1, `the page shows several background colours before the game: ${colours.join(', ')}`);
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const theme = await page.evaluate(() => document.querySelector('meta[name=theme-color]').content);
  check(manifest.background_color === theme && manifest.theme_color === theme, 'the manifest\'s colours differ from the page\'s');
  const progress = statuses.map((t) => /(\d+) %/.exec(t)).filter(Boolean).map((m) => Number(m[1]));
  check(progress.every((f, i) => i === 0 || f >= progress[i - 1]), `the progress figure goes back: ${progress.join(' ')}`);
  check(statuses.includes('Starting…'), `no "Starting…" stage: ${statuses.slice(-3).join(' | ')}`);
  const i100 = statuses.findIndex((t) => /100 %/.test(t));
  check(i100 >= 0 && statuses.indexOf('Starting…') > i100, '"Starting…" does not follow the finished downloads');
  for (const [f, most] of [['/skyhop.wasm', 1], ['/skyhop.data', 1], ['/skyhop-later.data', 1], ['/skyhop.js', 1], ['/icons/icon-192.png', 1]]) {
    const n = requests.filter((r) => r === f).length;
    check(n <= most && (f.startsWith('/icons') || n === 1), `${f} was requested ${n} times`);
  }
  // What a phone downloads: the packed copies.
  let packed = 0;
  for (const f of fs.readdirSync(site)) {
    if (f.endsWith('.br') || f.endsWith('.gz')) continue;
    const full = path.join(site, f);
    if (!fs.statSync(full).isFile()) continue;
    check(fs.existsSync(full + '.br') || f.endsWith('.png'), `${f} has no packed copy`);
    packed += fs.statSync(fs.existsSync(full + '.br') ? full + '.br' : full).size;
  }
  for (const f of fs.readdirSync(path.join(site, 'icons'))) if (!/\.(br|gz)$/.test(f)) packed += fs.statSync(path.join(site, 'icons', f)).size;
  figures.packedBytes = packed;
  check(packed <= 1.5 * 1024 * 1024, `the packed page is ${(packed / 1048576).toFixed(2)} MB`);
  await context.close();
});

test('the first frame comes before the rest of the content; a screen and the music wait for it, offline too', async () => {
  const split = new SiteServer(site);
  await split.start();
  const release = split.hold('skyhop-later.data');
  let released = false;
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
    await openGame(page, split.url);
    await page.waitForFunction(() => performance.getEntriesByName('skyhop-later-requested').length > 0, null, { timeout: 10000 });
    check(!split.hits['skyhop-later.data'], 'the first frame waited for the rest of the content');
    let d = await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5 && x.rects['Map Button']);
    await expectPicture(page, 'before-the-rest.png', 'the main menu before the rest of the content');
    // The first tap unlocks sound; the music has not come, so nothing plays yet.
    const spot = await restingSpot(page);
    await page.touchscreen.tap(spot.x, spot.y);
    await page.waitForTimeout(300);
    check(await page.evaluate(() => Module._skyhop_voices()) === 0, 'a sound plays before the rest of the content');

    // A screen asked for meanwhile waits on the running menu, saying so.
    await tap(page, 'Map Button');
    await page.locator('#more').waitFor({ state: 'visible', timeout: 5000 })
      .catch(() => { throw new Error('no word while the map waits for the rest of the content'); });
    check(/^Loading… \d+ %$/.test(await page.locator('#more').textContent()), `the wait says "${await page.locator('#more').textContent()}"`);
    await page.screenshot({ path: path.join(outDir, 'waiting-for-the-rest.png') });
    const f0 = (await dump(page)).frame;
    await page.waitForTimeout(1000);
    d = await dump(page);
    check(d.scene === 'MainMenu', `the ${d.scene} screen came without its content`);
    check(d.frame > f0 + 20, `the menu stalled while waiting: ${d.frame - f0} frames in 1 s`);

    released = true;
    release();
    await waitFor(page, 'the map once the rest is in', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play'], 20000);
    await page.locator('#more').waitFor({ state: 'hidden', timeout: 5000 });
    const voices = await page.waitForFunction(() => Module._skyhop_voices() > 0, null, { timeout: 5000 }).catch(() => null);
    check(voices, 'the music did not start once it arrived');
    await expectPicture(page, 'after-the-rest.png', 'the map');
    const problems = (await dump(page)).allLog.filter((l) => /rest of the content|Cannot load picture|Missing picture/.test(l));
    check(problems.length === 0, `problems with the rest of the content: ${problems.join(' | ')}`);

    // The offline copy holds both downloads: a second visit without the server gets as far.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      if (names.length !== 1 || !navigator.serviceWorker.controller) return false;
      const keys = await (await caches.open(names[0])).keys();
      return ['skyhop.data', 'skyhop-later.data'].every((f) => keys.some((r) => r.url.endsWith('/' + f)));
    }, null, { timeout: 30000, polling: 200 });
    await split.stop();
    await page.close();  // one tab at a time: a second would run from memory
    const offline = await context.newPage();
    await openGame(offline, split.url);
    await waitFor(offline, 'the main menu offline', (x) => x.scene === 'MainMenu' && x.frame > 5 && x.rects['Map Button']);
    await tap(offline, 'Map Button');
    await waitFor(offline, 'the map offline', (x) => x.scene === 'MapMenu' && x.rects['Level 01 Play'], 20000);
    await tap(offline, 'Level 01 Play');
    await waitFor(offline, 'level 1 offline', (x) => x.scene === 'Level01' && player(x));
    await expectPicture(offline, 'offline-level.png', 'level 1 offline');
    await context.close();
  } finally {
    if (!released) release();
    if (split.server && split.server.listening) await split.stop();
  }
});

test('landscape phones see a turn-upright card; the drawing ratio is capped at 2 and follows the canvas', async () => {
  const { context, page } = await phonePage(null, { viewport: { width: 412, height: 915 }, deviceScaleFactor: 3 });
  await openGame(page, server.url);
  let d = await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  check(d.screen.width === 824 && d.screen.height === 1830, `at pixel ratio 3 the drawing is ${d.screen.width}x${d.screen.height}, not 824x1830`);
  await expectPicture(page, 'ratio3.png', 'the menu at pixel ratio 3');
  // The canvas alone changes size (as safe-area insets do): the drawing follows.
  await page.evaluate(() => { document.getElementById('stage').style.bottom = '100px'; });
  d = await waitFor(page, 'the drawing to follow the canvas', (x) => x.screen.height === 2 * (915 - 100), 5000);
  check(d.screen.width === 824, `width ${d.screen.width} after a height change`);
  await page.evaluate(() => { document.getElementById('stage').style.bottom = ''; });
  check(await page.locator('#turn').isHidden(), 'the turn card shows in portrait');
  await page.setViewportSize({ width: 915, height: 412 });
  await page.locator('#turn').waitFor({ state: 'visible', timeout: 5000 });
  check(/upright/.test(await page.locator('#turn').textContent()), 'the card does not say what to do');
  await page.waitForTimeout(300);
  const f0 = (await dump(page)).frame;
  await page.waitForTimeout(500);
  check((await dump(page)).frame === f0, 'the game runs on behind the turn card');
  await page.setViewportSize({ width: 412, height: 915 });
  await page.locator('#turn').waitFor({ state: 'hidden', timeout: 5000 });
  await waitFor(page, 'frames again upright', (x) => x.frame > f0 + 5, 5000);
  await context.close();
});

test('long frames lower the drawing ratio, and it comes back once frames keep time', async () => {
  // A small screen, so that only the slowed CPU makes frames long on a software renderer.
  const { context, page } = await phonePage(null, { viewport: { width: 180, height: 320 } });
  const cdp = await context.newCDPSession(page);
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  check(await page.evaluate(() => window.skyhopDrawingRatio()) === 2, 'the ratio does not start at the device\'s');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 20 });
  await page.waitForFunction(() => window.skyhopDrawingRatio() < 2, null, { timeout: 30000, polling: 500 })
    .catch(() => { throw new Error('slow frames did not lower the drawing ratio'); });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.waitForFunction(() => window.skyhopDrawingRatio() === 2, null, { timeout: 30000, polling: 500 })
    .catch(() => { throw new Error('the drawing ratio did not come back'); });
  const d = await waitFor(page, 'a sharp picture again', (x) => x.screen.width === 360, 5000);
  check(d.screen.height === 640, `drawing ${d.screen.width}x${d.screen.height} after recovering`);
  await context.close();
});

// ---------------------------------------------------------------------------------------

// A run shared as a link (tests/data/run/shared_run.json, made by the simulator) plays by
// itself to its recorded end, with the same score, and watching it saves nothing.
test('a shared link plays its run to the recorded end, saves nothing, and offers a race', async () => {
  const shared = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'data', 'run', 'shared_run.json'), 'utf8'));
  const { context, page } = await phonePage();
  await openGame(page, server.url);
  await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenu' && x.frame > 5);
  await page.goto('about:blank');
  await openGame(page, `${server.url}#watch=${shared.code}`);
  const watching = await waitFor(page, 'the shared run on screen', (x) => x.scene === 'Level01' && player(x));
  check(watching.rects['Race Button'], 'no "Race this run" button while the run is watched');
  check(!watching.rects['Pause Button'], 'a watched run offers a pause');
  const before = watching.prefs;
  // A tap on the jump button is no part of the record: it changes nothing.
  await tap(page, 'Jump Button');
  const over = await waitFor(page, 'the run to its recorded end', (x) => x.scene === 'Level01' && !player(x) &&
    x.rects['Share Button'], 60000);
  const final = over.labels['Final Score'] || '';
  check(final.endsWith(`\n${shared.score}`), `the watched run ended with "${final}", recorded ${shared.score}`);
  check(over.labels['Share Label'] === 'Race this run', `the card offers "${over.labels['Share Label']}"`);
  check(!over.rects['Reward Button'], 'a watched run offers the rewarded video, whose coins would go nowhere');
  await tap(page, 'Back Button');
  const menu = await waitFor(page, 'the main menu again', (x) => x.scene === 'MainMenu' && x.frame > 5);
  check(JSON.stringify(menu.prefs) === JSON.stringify(before), `watching changed saved progress: ${JSON.stringify(before)} -> ${JSON.stringify(menu.prefs)}`);

  // A damaged link says so and the game starts as usual.
  await page.goto('about:blank');
  await openGame(page, `${server.url}#watch=${shared.code.slice(0, -4)}`);
  await waitFor(page, 'the main menu after a damaged link', (x) => x.scene === 'MainMenu' && x.frame > 5);
  const notice = await page.evaluate(() => document.body.innerText);
  check(notice.includes('This run code is damaged'), 'no word about the damaged link');
  await context.close();
});

async function main() {
  check(fs.existsSync(path.join(site, 'index.html')), `no built page in ${site} (make web)`);
  fs.mkdirSync(outDir, { recursive: true });
  server = new SiteServer(site);
  await server.start();
  // A phone's rule: no sound before the player touches the page.
  const args = ['--autoplay-policy=user-gesture-required', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  let passed = 0, failed = 0;
  const only = process.env.SKYHOP_WEB_TESTS;
  for (const t of tests.filter((x) => !only || x.name.includes(only))) {
    const began = Date.now();
    try {
      await t.fn();
      passed++;
      console.log(`ok - ${t.name} (${Date.now() - began} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAILED - ${t.name}: ${e && e.stack ? e.stack : e}`);
    }
  }
  await browser.close();
  await server.stop();
  if (figures.firstFrameMs !== undefined) console.log(`web: first frame ${figures.firstFrameMs.toFixed(0)} ms after navigation`);
  if (figures.runFps !== undefined) console.log(`web: ${figures.runFps.toFixed(1)} frames a second during a run`);
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2));
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((e) => {
  console.log(`web: cannot run the browser tests: ${e && e.stack ? e.stack : e}`);
  console.log('web: 0 passed, 1 failed');
  process.exitCode = 1;
  if (browser) browser.close().catch(() => {});
  if (server && server.server) server.stop().catch(() => {});
});

// ---------------------------------------------------------------------------------------
// Touch by finger and cancelled touches. (Registered after main() is called: it reads the
// list only after its first await, once this whole file has run.)

// A spot on the canvas away from every control: where a thumb rests holding the phone.
async function restingSpot(page) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + box.width * 0.1, y: box.y + box.height * 0.45 };
}

// Whether the character leaves the ground within `ms`.
async function rises(page, fromY, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    const p = player(await dump(page));
    if (!p || p.y > fromY + 0.2) return true;
    await page.waitForTimeout(30);
  }
  return false;
}

// After a jump: the character at rest again, on a new run when that one ended.
async function standAgain(page) {
  if (player(await settled(page))) return;
  await waitFor(page, 'the game over panel', (x) => x.rects['Play Again Button']);
  await tap(page, 'Play Again Button');
  await waitFor(page, 'a new run', (x) => x.scene === 'Level01' && player(x));
}


// Touch events made in the page, finger by finger (the DevTools touch input lifts every
// finger at once): `down` is the list of fingers on the glass after the change.
async function fingerEvent(page, type, changed, down) {
  await page.evaluate(({ type, changed, down }) => {
    const canvas = document.getElementById('canvas');
    const touch = (f) => new Touch({ identifier: f.id, target: canvas, clientX: f.x, clientY: f.y, pageX: f.x, pageY: f.y });
    canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true, touches: down.map(touch), targetTouches: down.map(touch), changedTouches: changed.map(touch),
    }));
  }, { type, changed, down });
}

test('a finger resting elsewhere leaves the jump button working, whichever finger lifts first', async () => {
  const { context, page } = await phonePage(null, { deviceScaleFactor: 1 });
  await openGame(page, server.url);
  await enterLevel1(page);
  for (const restLiftsFirst of [true, false]) {
    const start = player(await settled(page));
    check(start, 'the character is gone before the jump');
    const rest = { ...(await restingSpot(page)), id: 11 };
    const jumpAt = { ...(await centreOf(page, 'Jump Button')), id: 12 };
    await fingerEvent(page, 'touchstart', [rest], [rest]);
    await page.waitForTimeout(150);
    await fingerEvent(page, 'touchstart', [jumpAt], [rest, jumpAt]);
    await page.waitForTimeout(300);
    if (restLiftsFirst) {
      await fingerEvent(page, 'touchend', [rest], [jumpAt]);  // the thumb goes; the charge goes on
      check(!(await rises(page, start.y, 400)), 'the resting finger\'s lift released the jump button');
      await fingerEvent(page, 'touchend', [jumpAt], []);
    } else {
      await fingerEvent(page, 'touchend', [jumpAt], [rest]);
    }
    check(await rises(page, start.y, 1500), `no jump with a finger resting (${restLiftsFirst ? 'rest lifted first' : 'rest held'})`);
    if (!restLiftsFirst) await fingerEvent(page, 'touchend', [rest], []);
    await standAgain(page);
  }
  await context.close();
});

test('a cancelled touch, a hidden page or a page put away during a charge makes no jump', async () => {
  const { context, page } = await phonePage(null, { deviceScaleFactor: 1 });
  const cdp = await context.newCDPSession(page);
  await openGame(page, server.url);
  await enterLevel1(page);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const ways = {
    'touchcancel': async (at) => { await fingerEvent(page, 'touchcancel', [at], []); },
    'hidden page': async (at) => {
      await setHidden(true);
      await page.waitForTimeout(400);
      await setHidden(false);
      await page.waitForTimeout(200);
      await fingerEvent(page, 'touchend', [at], []);  // the lift after coming back belongs to no press
    },
    'page put away': async (at) => {
      await page.evaluate(() => {
        window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
        window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
      });
      await page.waitForTimeout(200);
      await fingerEvent(page, 'touchend', [at], []);
    },
  };
  for (const [name, interrupt] of Object.entries(ways)) {
    const start = player(await settled(page));
    check(start, 'the character is gone before the charge');
    const at = { ...(await centreOf(page, 'Jump Button')), id: 21 };
    await fingerEvent(page, 'touchstart', [at], [at]);
    await page.waitForTimeout(350);
    await interrupt(at);
    check(!(await rises(page, start.y, 1500)), `the character jumped after a ${name} during the charge`);
    const d = await dump(page);
    check(d.frame > 0 && player(d), `the run did not go on after a ${name}`);
    // Going away pauses the run (its game time stands still); it goes on from its pause
    // panel once the countdown is over.
    const t0 = d.time;
    await page.waitForTimeout(300);
    if ((await dump(page)).time === t0) {
      await tap(page, 'Resume Button');
      await waitFor(page, `the run going on after a ${name}`, (x) => x.time > t0, 10000);
    }
    // The next touch charges and jumps as usual.
    await hold(page, cdp, 'Jump Button', 250);
    check(await rises(page, start.y, 1500), `no jump from the first touch after a ${name}`);
    await standAgain(page);
  }
  await context.close();
});

test('the game\'s debug lines reach the console only when the address asks for them', async () => {
  for (const asked of [false, true]) {
    const { context, page } = await phonePage();
    const consoleLines = [];
    const plainLines = [];  // console.log: where debug lines go (problems are warnings)
    page.on('console', (m) => { consoleLines.push(m.text()); if (m.type() === 'log') plainLines.push(m.text()); });
    await openGame(page, server.url + (asked ? '?log' : ''));
    const d = await waitFor(page, 'the main menu with some log', (x) => x.scene === 'MainMenu' && x.frame > 5 && x.allLog.length > 0);
    const debugLines = d.allLog.filter((l) => l.length > 0);
    const missing = debugLines.filter((l) => !consoleLines.includes(l));
    const shown = debugLines.filter((l) => plainLines.includes(l));
    if (asked) check(missing.length === 0, `with ?log, missing from the console: ${JSON.stringify(missing)}`);
    else check(shown.length === 0, `without ?log the console shows ${JSON.stringify(shown)}`);
    await context.close();
  }
});
