// The browser form's figures, in the same headless Chromium as the browser tests:
//   what a phone downloads on a first visit (gzip), from navigation to the first drawn frame,
//   the time of a session frame (draw list and rasterizing), and animation frames at rest.
//   node bench/web/web_bench.mjs        after scripts/web --no-serve; PRESSMARK_BENCH_RUNS=N
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join, relative} from 'node:path';
import {gzipSync} from 'node:zlib';
import {launch, site} from '../../tests/web/browser.mjs';

const runs = Number(process.env.PRESSMARK_BENCH_RUNS || 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const ms = (x) => x.toFixed(2) + ' ms';

// First visit: every file the page fetched and the service worker cached (the whole site), at the
// size a server sends it gzipped.
function siteFiles(dir = site) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? siteFiles(path) : ['/' + relative(site, path)];
  });
}

async function firstVisit() {
  const app = await launch();
  try {
    const fetched = new Set();
    app.page.on('response', (r) => {
      const url = new URL(r.url());
      if (url.origin === app.origin) fetched.add(url.pathname);
    });
    await app.open('?noads');
    // The service worker's install fetches the rest of the site too.
    await app.page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((r) => setTimeout(r, 500));
    let raw = 0, gzip = 0;
    const rows = [];
    const cached = new Set(siteFiles());
    for (const path of [...new Set([...fetched, ...cached])].sort()) {
      if (path === '/index.html' && fetched.has('/')) continue;
      const file = join(site, path.endsWith('/') ? path + 'index.html' : path);
      const bytes = readFileSync(file);
      const packed = gzipSync(bytes, {level: 9}).length;
      raw += statSync(file).size;
      gzip += packed;
      rows.push(`  ${path.padEnd(34)} ${String(bytes.length).padStart(9)} ${String(packed).padStart(9)}`);
    }
    console.log('first visit (bytes, raw and gzip -9):');
    console.log(rows.join('\n'));
    console.log(`  total${' '.repeat(30)}${String(raw).padStart(9)} ${String(gzip).padStart(9)}` +
                `  (${(gzip / 1048576).toFixed(2)} MiB gzip; goal <= 2 MiB)`);
  } finally {
    await app.close();
  }
}

// Navigation to the first drawn frame, a fresh profile each time (no cache, no worker).
async function firstFrame() {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const app = await launch();
    try {
      await app.open('?noads');
      times.push(await app.page.evaluate(() => Module.pm.loop.firstFrameAt));
    } finally {
      await app.close();
    }
  }
  console.log(`navigation to first frame, first visit: median ${ms(median(times))}, ` +
              `max ${ms(Math.max(...times))} over ${runs} (goal < 1000 ms)`);
}

// A running session's frames, and the animation frames asked for at rest on the home view.
async function frames() {
  const app = await launch();
  try {
    await app.open('?noads');
    await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
    await new Promise((r) => setTimeout(r, 500));
    const restStart = await app.page.evaluate(() => Module.pm.loop.callbacks);
    await new Promise((r) => setTimeout(r, 3000));
    const restEnd = await app.page.evaluate(() => Module.pm.loop.callbacks);
    console.log(`at rest on home: ${restEnd - restStart} animation-frame callbacks in 3 s (goal 0)`);
    await app.tap('Home/TempoButton');
    await app.tap('Tempo/MetronomeToggle');
    await app.tap('Tempo/BackButton');
    await app.tap('Home/DoPushupsButton');
    await app.waitShown('Session/Running');
    await app.page.evaluate(() => { Module.pm.loop.frameMillis = []; });
    await new Promise((r) => setTimeout(r, 6000));
    const took = await app.page.evaluate(() => Module.pm.loop.frameMillis.slice());
    console.log(`metronome session frame (app, draw list, damage, canvas): median ${ms(median(took))}, ` +
                `p95 ${ms(pct(took, 0.95))}, max ${ms(Math.max(...took))} over ${took.length} ` +
                `frames (goal < 4 ms)`);
  } finally {
    await app.close();
  }
}

await firstVisit();
await firstFrame();
await frames();
