// A sync that IndexedDB refuses (a full quota, a private window) is said, and so is the recovery.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';

let app;
before(async () => {
  app = await launch();
  await app.open('?noads');
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});
after(async () => { await app.close(); });

async function enter(count) {
  await app.tap('Home/ManualButton');
  await app.tap('Manual/ManualInputField');
  for (let i = 0; i < 4; i++) await app.page.keyboard.press('Backspace');
  await app.type(String(count));
  await app.waitText('Manual/ManualInputField', String(count));
  await app.tap('Manual/SubmitManualButton');
  await app.waitShown('Home');
}

const said = () => app.page.evaluate(() => Module.pm.overlays.said.slice());
async function waitSaid(pattern) {
  for (let i = 0; i < 100; i++) {
    if ((await said()).some((t) => pattern.test(t))) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`nothing said matches ${pattern}: ${(await said()).join(' | ')}`);
}

test('a refused sync is said once, and its recovery too', async () => {
  await app.page.evaluate(() => {
    window.realSyncfs = IDBFS.syncfs;
    IDBFS.syncfs = (mount, populate, done) => {
      if (populate) return window.realSyncfs(mount, populate, done);
      done(new DOMException('The quota has been exceeded.', 'QuotaExceededError'));
    };
  });
  await enter(12);
  await waitSaid(/^Not saved in this browser \(the browser's storage is full\)/);
  await enter(3);
  await app.synced();
  const failures = (await said()).filter((t) => t.startsWith('Not saved in this browser'));
  assert.equal(failures.length, 1, 'said once while it keeps failing');
  await app.page.evaluate(() => { IDBFS.syncfs = window.realSyncfs; });
  await enter(5);
  await waitSaid(/^Saved in this browser again\.$/);
  await app.synced();
  // Everything since the failure reached IndexedDB with the first sync that worked.
  await app.reload();
  await app.waitText('Home/CurrentPUsText', 'You did 20 pushups today!');
});
