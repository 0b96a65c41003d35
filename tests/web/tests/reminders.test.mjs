// A reminder shown while the page is open. The page's timers are shortened for the test (a delay
// of a minute or more runs after 0.3 s) and its clock is then moved on past the hourly reminder
// of a first run, so the timer's next look finds it due.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';

let app;
before(async () => {
  app = await launch();
  await app.page.evaluateOnNewDocument(() => {
    const shorten = (original) => (fn, delay, ...rest) =>
      original(fn, delay >= 60000 ? 300 : delay, ...rest);
    window.setTimeout = shorten(window.setTimeout.bind(window));
    window.setInterval = shorten(window.setInterval.bind(window));
  });
});
after(async () => { await app.close(); });

test('the first run\'s reminder is shown through the service worker', async () => {
  await app.open('?noads');
  await app.page.waitForFunction(() => Module.pm.notify.timers.length > 0, {timeout: 10000});
  assert.equal(await app.page.evaluate(() => Module.pm.notify.shown.length), 0);
  await app.moveClockOn(3601 * 1000);
  await app.page.waitForFunction(() => Module.pm.notify.shown.length > 0, {timeout: 10000});
  const shown = await app.page.evaluate(() => Module.pm.notify.shown[0]);
  assert.equal(shown.title, 'Pressmark');
  assert.equal(shown.body, 'Time for your pushups!');
  const listed = await app.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    for (let i = 0; i < 50; i++) {
      const list = await registration.getNotifications();
      if (list.length > 0) return list.map((n) => n.title + ': ' + n.body);
      await new Promise((r) => setTimeout(r, 100));
    }
    return [];
  });
  assert.deepEqual(listed.slice(0, 1), ['Pressmark: Time for your pushups!']);
});

test('the Reminders view says a closed page gets none; turning them off cancels them', async () => {
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
  await app.tap('Home/RemindersButton');
  await app.waitShown('Reminders');
  await app.page.waitForFunction(() => Module.pm.overlays.said.some(
      (t) => t === 'Reminders come only while Pressmark is open in this browser; ' +
          'add them to your calendar for the rest of the time.'));
  await app.tap('Reminders/EnabledToggler');
  await app.waitFor('Reminders/EnabledToggler', (p) => p.on === false, 'reminders off');
  assert.equal(await app.page.evaluate(() => Module.pm.notify.timers.length), 0);
});
