// A time of day typed in the Reminders view sets the page's timer for the next time the clock
// shows it, and quiet hours hold an hourly reminder that would fall inside them to their end.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';

let app;
before(async () => {
  app = await launch({downloads: true});
  await app.open('?noads');
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});
after(async () => { await app.close(); });

const pending = () => app.page.evaluate(() => Object.values(Module.pm.notify.next));
// The next time the page's clock shows h:m, as the page would write it.
const nextAt = (h, m) => app.page.evaluate((hh, mm) => {
  const now = new Date();
  const at = new Date(now.getFullYear(), now.getMonth(), now.getDate(), hh, mm, 0);
  if (at <= now) at.setDate(at.getDate() + 1);
  const two = (n) => String(n).padStart(2, '0');
  return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ` +
         `${two(at.getHours())}:${two(at.getMinutes())}:00`;
}, h, m);

// The interval drop-down's list opened by a tap, an option chosen with the arrow keys, closed by
// Enter.
async function choose(steps) {
  await app.tap('Reminders/IntervalDropdown');
  const listOpen = (p) => /open list/.test(p.tap.problem);
  await app.waitFor('Reminders/BackButton', listOpen, 'the list open');
  for (let i = 0; i < Math.abs(steps); i++) {
    await app.page.keyboard.press(steps > 0 ? 'ArrowDown' : 'ArrowUp');
  }
  await app.page.keyboard.press('Enter');
  await app.waitFor('Reminders/BackButton', (p) => !listOpen(p), 'the list closed');
}

async function typeTime(field, text) {
  // The tap puts the caret where it lands: from the end, the old time goes.
  await app.tap(field);
  await app.page.keyboard.press('End');
  for (let i = 0; i < 5; i++) await app.page.keyboard.press('Backspace');
  await app.type(text);
  await app.page.keyboard.press('Enter');
}

test('every day at a typed time, then quiet hours over an hourly reminder', async () => {
  await app.tap('Home/RemindersButton');
  await app.waitShown('Reminders');
  // From every hour to the last option.
  await choose(5);
  await app.waitText('Reminders/IntervalDropdown/Caption', 'Every day at a set time');

  await typeTime('Reminders/DailyTimeField', '6:45');
  await app.waitText('Reminders/DailyTimeField', '06:45');
  assert.deepEqual(await pending(), [await nextAt(6, 45)]);

  // Back to every hour, with quiet hours over the hour the next firing falls in.
  await choose(-5);
  await app.waitText('Reminders/IntervalDropdown/Caption', 'Every hour');
  await app.tap('Reminders/QuietToggle');
  await app.waitFor('Reminders/QuietToggle', (p) => p.on, 'quiet hours on');
  const {from, to, end} = await app.page.evaluate(() => {
    const t = new Date(Date.now() + 3600 * 1000);
    const e = new Date(t.getFullYear(), t.getMonth(), t.getDate(), t.getHours() + 1, 0, 0);
    const two = (n) => String(n).padStart(2, '0');
    return {
      from: `${two(t.getHours())}:00`,
      to: `${two(e.getHours())}:00`,
      end: `${e.getFullYear()}-${two(e.getMonth() + 1)}-${two(e.getDate())} ` +
           `${two(e.getHours())}:00:00`,
    };
  });
  await typeTime('Reminders/QuietFromField', from);
  await typeTime('Reminders/QuietToField', to);
  await app.waitText('Reminders/QuietToField', to);
  assert.deepEqual(await pending(), [end]);
});

// A closed page shows no reminder: the view offers the reminder for the phone's calendar, a file
// of daily events at the same times, downloaded.
test('Add to my calendar downloads the reminder as a calendar of daily events', async () => {
  await app.tap('Reminders/CalendarButton');
  const files = await app.downloaded((f) => f === 'Pressmark-reminders.ics');
  assert.deepEqual(files, ['Pressmark-reminders.ics']);
  const calendar = app.download(files[0], 'utf8');
  assert.match(calendar, /^BEGIN:VCALENDAR\r\n/);
  // Long lines are folded: a line break and a space continue a line.
  const unfolded = calendar.replace(/\r\n /g, '');
  assert.match(unfolded, /\r\nRRULE:FREQ=DAILY;BYHOUR=[\d,]+;BYMINUTE=\d+\r\n/);
  assert.match(calendar, /\r\nDESCRIPTION:Time for your pushups!\r\n/);
  assert.match(calendar, /END:VCALENDAR\r\n$/);
});

// The clock moves on without the timer (set forward by hand, or a phone that slept with the page
// in the background): when the page is seen again the reminder whose time has passed fires.
test('a daily reminder fires when the page comes back after the clock passed its time', async () => {
  await app.tap('Reminders/QuietToggle');
  await app.waitFor('Reminders/QuietToggle', (p) => !p.on, 'quiet hours off');
  await choose(5);
  await app.waitText('Reminders/IntervalDropdown/Caption', 'Every day at a set time');
  const inThreeHours = await app.page.evaluate(() => {
    const t = new Date(Date.now() + 3 * 3600 * 1000);
    const two = (n) => String(n).padStart(2, '0');
    return `${two(t.getHours())}:${two(t.getMinutes())}`;
  });
  await typeTime('Reminders/DailyTimeField', inThreeHours);
  await app.waitText('Reminders/DailyTimeField', inThreeHours);
  const shownBefore = await app.page.evaluate(() => Module.pm.notify.shown.length);

  await app.moveClockOn(4 * 3600 * 1000);
  await app.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await app.page.waitForFunction((n) => Module.pm.notify.shown.length > n, {timeout: 5000},
                                 shownBefore);
  // And the next firing is set for the day after.
  assert.equal((await pending()).length, 1);
});
