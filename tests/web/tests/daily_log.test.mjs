// Counts entered by touch and by a session reach IndexedDB and come back after a reload.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';
import {dayKey, readData} from '../fixtures.mjs';

let app;
before(async () => {
  app = await launch();
  await app.open('?noads');
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});
after(async () => { await app.close(); });

test('a count entered by touch survives a reload', async () => {
  await app.tap('Home/ManualButton');
  await app.tap('Manual/ManualInputField');
  // The hidden field has the focus, as a phone's keyboard would type into it.
  assert.equal(await app.page.evaluate(() => document.activeElement.id), 'keyboard');
  await app.page.keyboard.press('Backspace');
  await app.page.keyboard.press('Backspace');
  await app.type('37');
  await app.waitText('Manual/ManualInputField', '37');
  await app.tap('Manual/SubmitManualButton');
  await app.waitText('Home/CurrentPUsText', 'You did 37 pushups today!');
  await app.synced();
  await app.reload();
  await app.waitText('Home/CurrentPUsText', 'You did 37 pushups today!');
  assert.match(await readData(app, 'Data/' + dayKey(0)), /^37\n37;\d\d:\d\d(AM|PM)\n$/);
});

test('a metronome session runs and ends with its entry saved', async () => {
  // Every launch, the reload before this too, types the intro over home first.
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
  const before = Number((await readData(app, 'Data/' + dayKey(0))).split('\n')[0] || 0);
  await app.tap('Home/TempoButton');
  const toggle = await app.probe('Tempo/MetronomeToggle');
  if (!toggle.on) await app.tap('Tempo/MetronomeToggle');
  await app.waitFor('Tempo/MetronomeToggle', (p) => p.on, 'metronome on');
  await app.tap('Tempo/BackButton');
  await app.tap('Home/DoPushupsButton');
  await app.waitShown('Session/Running');
  // The countdown, then the metronome paces the first push-up through down, hold and up.
  await app.waitFor('Session/Running/PushupCounterText', (p) => /[1-9]/.test(p.text || ''),
                    'a counted push-up', 20000);
  assert.ok(await app.page.evaluate(() => Module.pm.screen.wanted), 'the screen is kept awake');
  await app.tap('Session/Running/EndSessionButton');
  await app.waitShown('Session/Result');
  const counted = Number((await app.probe('Session/Result/PushupInputField')).text);
  assert.ok(counted >= 1, `counted ${counted}`);
  await app.tap('Session/Result/SubmitButton');
  await app.waitText('Home/CurrentPUsText', `You did ${before + counted} pushups today!`);
  assert.equal(await app.page.evaluate(() => Module.pm.screen.wanted), false, 'the lock is let go');
  await app.synced();
  await app.reload();
  await app.waitText('Home/CurrentPUsText', `You did ${before + counted} pushups today!`);
  const log = (await readData(app, 'Data/' + dayKey(0))).split('\n');
  assert.equal(Number(log[0]), before + counted);
  assert.match(log.at(-2), new RegExp(`^${counted};`));
});
