// Time from navigation to the first drawn game frame of the web page, as a first visit sees
// it (a new browser profile each time, no cached files), served by scripts/serve-web:
// locally, with the CPU slowed four times, and over a slow 4G line.
//
//   node web_first_frame.js <site folder> <out.tsv> [repetitions]
//
// Writes rows for scripts/bench-report's table (what, unit, one figure per repetition) and
// prints them. Needs playwright-core on NODE_PATH and Debian's Chromium.
// SKYHOP_WEB_BASELINE=<older site folder> also times that one, in turns with the site, so a
// before and an after meet the same load on a shared machine; its rows say "baseline".
// A page whose content comes in two downloads also gets a row for when all of it is in.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || 'build-web-release/site');
const out = process.argv[3];
const reps = Number(process.argv[4] || process.env.BENCH_REPETITIONS || 3);
const chromiumPath = process.env.SKYHOP_CHROMIUM || '/usr/bin/chromium';

// Chromium's own "Slow 4G" preset.
const SLOW_4G = { offline: false, latency: 150 * 3.75, downloadThroughput: 1.6 * 1024 * 1024 / 8 * 0.9, uploadThroughput: 750 * 1024 / 8 * 0.9 };
const CONDITIONS = [
  { what: 'Web page: navigation to first game frame, first visit, local server', cpu: 1, network: null },
  { what: 'Web page: navigation to first game frame, first visit, local server, CPU slowed 4×', cpu: 4, network: null },
  { what: 'Web page: navigation to first game frame, first visit, slow 4G line', cpu: 1, network: SLOW_4G },
];

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

async function startServer(site) {
  const port = await freePort();
  const serve = path.join(__dirname, '..', 'scripts', 'serve-web');
  const child = spawn(serve, [site], { env: { ...process.env, WEB_PORT: String(port) }, stdio: ['ignore', 'ignore', 'inherit'] });
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); resolve(true); });
      c.on('error', () => resolve(false));
    });
    if (up) return { child, url: `http://127.0.0.1:${port}/` };
    await new Promise((r) => setTimeout(r, 100));
  }
  child.kill();
  throw new Error('serve-web did not start');
}

async function firstFrame(browser, url, condition) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (condition.cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: condition.cpu });
  if (condition.network) await cdp.send('Network.emulateNetworkConditions', condition.network);
  await page.goto(url);
  await page.waitForFunction(() => window.skyhopFirstFrameAt !== undefined, null, { timeout: 120000, polling: 20 });
  const ms = await page.evaluate(() => window.skyhopFirstFrameAt);
  let complete;
  if (await page.evaluate(() => performance.getEntriesByName('skyhop-later-requested').length > 0)) {
    await page.waitForFunction(() => window.skyhopContentCompleteAt !== undefined, null, { timeout: 120000, polling: 20 });
    complete = await page.evaluate(() => window.skyhopContentCompleteAt) / 1000;
  }
  const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));
  await context.close();
  return { seconds: ms / 1000, complete, marks };
}

// Where the start goes: the page's and the game's marks, as time since the step before.
const STEPS = [
  ['skyhop-downloaded', 'downloads'], ['skyhop-instantiated', 'code ready'], ['skyhop-main', 'runtime and files'],
  ['skyhop-content-loaded', 'content read'], ['skyhop-window-open', 'canvas, renderer, font'],
  ['skyhop-engine-started', 'engine'], ['skyhop-first-frame', 'first scene and frame'],
];
function stepLine(runs) {
  const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  let before = 0;
  return STEPS.map(([mark, what]) => {
    const at = median(runs.map((r) => r.marks[mark]).filter((x) => x !== undefined));
    if (at === undefined) return `${what} ?`;
    const part = `${what} ${Math.round(at - before)}`;
    before = at;
    return part;
  }).join(', ') + ' ms';
}

async function main() {
  const baseline = process.env.SKYHOP_WEB_BASELINE ? path.resolve(process.env.SKYHOP_WEB_BASELINE) : '';
  const sites = [{ server: await startServer(site), label: '' }];
  if (baseline) sites.push({ server: await startServer(baseline), label: ' (baseline)' });
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic'];
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  const rows = [];
  try {
    for (const c of CONDITIONS) {
      const runs = sites.map(() => []);
      for (let i = 0; i < reps; i++) {
        for (let k = 0; k < sites.length; k++) runs[k].push(await firstFrame(browser, sites[k].server.url, c));
      }
      sites.forEach((s, k) => {
        const times = runs[k].map((r) => r.seconds.toFixed(3));
        rows.push(`${c.what}${s.label}\tseconds\t ${times.join(' ')}`);
        console.error(`web first frame: ${c.what}${s.label}: ${times.join(' ')} s`);
        console.error(`  steps (medians): ${stepLine(runs[k])}`);
        if (runs[k].every((r) => r.complete !== undefined)) {
          const whole = runs[k].map((r) => r.complete.toFixed(3));
          const what = c.what.replace('first game frame', 'all content in place');
          rows.push(`${what}${s.label}\tseconds\t ${whole.join(' ')}`);
          console.error(`web content complete: ${what}${s.label}: ${whole.join(' ')} s`);
        }
      });
    }
  } finally {
    await browser.close();
    for (const s of sites) s.server.child.kill();
  }
  if (out) fs.writeFileSync(out, rows.join('\n') + '\n');
  console.log(rows.join('\n'));
}

main().catch((e) => { console.error(`web first frame: ${e && e.stack ? e.stack : e}`); process.exitCode = 1; });
