// The browser tests' harness: the built site served on a free loopback port, Debian's Chromium
// (never a downloaded one) at a phone's viewport with touch and the fake camera, and helpers that
// act through touches and read the app through the page's probe.
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const site = process.env.PRESSMARK_SITE || resolve(here, '../../build/web/site');
export const phone = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true,
                      hasTouch: true};

export function chromiumPath() {
  return process.env.PRESSMARK_CHROMIUM || '/usr/bin/chromium';
}

// With `downloads`, the page's downloads go to a fresh folder of their own, removed on close, and
// app.downloaded(test) waits until some file names there pass `test` and gives them;
// app.download(name) reads one.
export async function launch({downloads = false} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pressmark-chromium-'));
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic', '--use-fake-device-for-media-stream',
                '--use-fake-ui-for-media-stream', '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                                          userDataDir: profile, defaultViewport: phone});
  const server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(origin, ['notifications', 'camera']);
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  if (process.env.PRESSMARK_TEST_CONSOLE) page.on('console', (m) => console.log('page: ' + m.text()));
  const app = new App(page, origin);
  const folder = downloads ? mkdtempSync(join(tmpdir(), 'pressmark-downloads-')) : null;
  if (folder) {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    app.downloads = folder;
    app.downloaded = async (test, timeout = 10000) => {
      const until = Date.now() + timeout;
      for (;;) {
        const files = readdirSync(folder).filter(test);
        if (files.length > 0 || Date.now() >= until) return files;
        await new Promise((r) => setTimeout(r, 100));
      }
    };
    app.download = (name, encoding) => readFileSync(join(folder, name), encoding);
  }
  app.logs = logs;
  app.close = async () => {
    await browser.close();
    await new Promise((r) => server.close(r));
    server.closeAllConnections?.();
    rmSync(profile, {recursive: true, force: true});
    if (folder) rmSync(folder, {recursive: true, force: true});
  };
  app.stopServer = () => new Promise((r) => {
    server.close(r);
    server.closeAllConnections?.();
  });
  app.browser = browser;
  return app;
}

export class App {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
  }
  // Opens the app and waits for its first frame.
  async open(query = '') {
    await this.page.goto(`${this.origin}/${query}`, {waitUntil: 'load'});
    await this.waitForStart();
  }
  async reload() {
    await this.page.reload({waitUntil: 'load'});
    await this.waitForStart();
  }
  async waitForStart() {
    await this.page.waitForFunction(() => window.Module && Module.pm && Module.pm.loop &&
                                          Module.pm.loop.firstFrameAt !== null, {timeout: 20000});
  }
  // What the probe says of a widget (a path, @Name, then [i] steps).
  async probe(name) {
    return this.page.evaluate((n) => {
      if (!window.Module || !Module.calledRun) return {found: false};
      const at = Module.pm.text(n);
      const out = Module._pm_probe(at);
      _free(at);
      const text = UTF8ToString(out);
      _free(out);
      return JSON.parse(text);
    }, name);
  }
  async waitFor(name, test, what, timeout = 10000) {
    const until = Date.now() + timeout;
    let last;
    while (Date.now() < until) {
      last = await this.probe(name);
      if (test(last)) return last;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error(`${name}: waited for ${what}, last seen ${JSON.stringify(last)}`);
  }
  waitShown(name, timeout) { return this.waitFor(name, (p) => p.found && p.shown, 'shown', timeout); }
  waitText(name, text, timeout) {
    return this.waitFor(name, (p) => p.text === text, JSON.stringify(text), timeout);
  }
  // Page (CSS) pixels of a point in reference pixels.
  async pagePoint(x, y) {
    const box = await this.page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    return [box.left + x * box.width / 720, box.top + y * box.height / 1280];
  }
  // A finger's tap on the widget's centre; fails when something covers it.
  async tap(name) {
    const p = await this.waitShown(name);
    if (p.tap.problem) throw new Error(`${name}: ${p.tap.problem}`);
    const [x, y] = await this.pagePoint(p.tap.x, p.tap.y);
    await this.page.touchscreen.tap(x, y);
  }
  // A finger's drag in reference pixels, in steps, as a scroll gesture.
  async drag(fromX, fromY, toX, toY, steps = 12) {
    const [x0, y0] = await this.pagePoint(fromX, fromY);
    const [x1, y1] = await this.pagePoint(toX, toY);
    await this.page.touchscreen.touchStart(x0, y0);
    for (let i = 1; i <= steps; i++) {
      await this.page.touchscreen.touchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    await this.page.touchscreen.touchEnd();
  }
  async type(text) { await this.page.keyboard.type(text); }
  // Waits until every change has reached IndexedDB.
  async synced() {
    await this.page.waitForFunction(() => {
      const s = Module.pm.storage.state;
      return !s.pending && !s.running;
    });
  }
  async toast() { return this.page.$eval('#toast', (t) => t.textContent); }
  // The page's wall clock moved on by `ms`, as a clock set forward or a phone that slept; the
  // page's timers run on as before.
  async moveClockOn(ms) {
    await this.page.evaluate((by) => {
      const realNow = Date.now.bind(Date);
      Date.now = () => realNow() + by;
    }, ms);
  }
}
