// The first launch, the installable app and the offline start.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';

let app;
before(async () => { app = await launch(); });
after(async () => { await app.close(); });

test('first launch shows the intro over home, then home', async () => {
  await app.page.goto(`${app.origin}/?noads`, {waitUntil: 'load'});
  await app.waitShown('Intro', 15000);
  await app.waitFor('Intro', (p) => p.found && !p.shown, 'the intro to go');
  assert.equal((await app.probe('Home')).shown, true);
  assert.equal((await app.probe('Home/CurrentPUsText')).text, 'You did 0 pushups today!');
});

test('sounds asked for before the first touch are dropped and logged once', async () => {
  // Headless Chromium lets any page sound; a phone's browser waits for the first touch, which
  // this context does too.
  await app.page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      get state() { return this.touched ? super.state : 'suspended'; }
      resume() {
        this.touched = true;
        return super.resume();
      }
    };
  });
  app.logs.length = 0;
  await app.open('?noads');
  // The intro types its lines with a sound each, before any touch.
  await app.waitFor('Intro', (p) => p.found && !p.shown, 'the intro to go');
  const locked = app.logs.filter((l) => l.includes('the browser lets the page sound only after'));
  assert.equal(locked.length, 1, app.logs.join('\n'));
  assert.equal(await app.page.evaluate(() => Module.pm.audio.played.length), 0);
  await app.tap('Home/DoPushupsButton');
  await app.page.waitForFunction(() => Module.pm.audio.context.state === 'running');
  // The countdown's sound comes once the page may sound.
  await app.page.waitForFunction(() => Module.pm.audio.played.length > 0, {timeout: 10000});
  await app.tap('Session/Running/CancelSessionButton');
});

test('?culture= sets the culture; one the browser does not know is said and en-US taken', async () => {
  const cases = [
    {query: '?noads&culture=de-DE', today: /^Today is\n\d\d\.\d\d\.\d{4}$/, said: null},
    {query: '?noads&culture=xx-YY', today: /^Today is\n\d{1,2}\/\d{1,2}\/\d{4}$/,
     said: 'The culture "xx-YY" is unknown here; using en-US'},
  ];
  for (const c of cases) {
    await app.open(c.query);
    const today = await app.probe('Home/TodayText');
    assert.match(today.text, c.today, c.query);
    const said = await app.page.evaluate(() => Module.pm.overlays.said);
    if (c.said) assert.ok(said.includes(c.said), said.join(' | '));
    else assert.deepEqual(said.filter((t) => t.includes('culture')), []);
  }
});

test('the texts follow ?language= or the browser\'s first language', async () => {
  // The toasts of the browser's services and of the page's helpers follow it too.
  const cases = [
    {query: '?noads&culture=xx-YY&language=de-DE', text: 'Liegestütze!',
     said: ['Die Kultur "xx-YY" ist hier unbekannt; es gilt en-US',
            'Teilen nicht möglich (no files)']},
    {query: '?noads&culture=xx-YY&language=fr', text: 'Des pompes !',
     said: ['La culture "xx-YY" est inconnue ici ; en-US est utilisée',
            'Impossible de partager (no files)']},
    // The test browser's language is English.
    {query: '?noads&culture=xx-YY', text: 'Do pushups!',
     said: ['The culture "xx-YY" is unknown here; using en-US', 'Could not share (no files)']},
  ];
  for (const c of cases) {
    await app.open(c.query);
    assert.equal((await app.probe('Home/DoPushupsButton/Label')).text, c.text, c.query);
    await app.page.evaluate(() => Module.pm.overlays.toast('Could not share ({reason})',
                                                           {reason: 'no files'}));
    await app.page.waitForFunction((n) => Module.pm.overlays.said.length >= n, {}, c.said.length);
    assert.deepEqual(await app.page.evaluate(() => Module.pm.overlays.said), c.said, c.query);
  }
});

test('the manifest has no installability errors', async () => {
  await app.open('?noads');
  const cdp = await app.page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
});

test('with the server stopped, a reload still starts the app', async () => {
  await app.open('?noads');
  // The service worker has cached the site once it controls the page.
  await app.page.evaluate(() => navigator.serviceWorker.ready);
  await app.page.reload({waitUntil: 'load'});
  await app.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await app.stopServer();
  await app.reload();
  assert.equal((await app.probe('Home')).found, true);
  const failed = await app.page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.ok));
  assert.equal(failed, true, 'the cache answers');
});
