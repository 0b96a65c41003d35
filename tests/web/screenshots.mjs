// The phone-viewport screenshots of every view in docs/screenshots/web/, from the browser form in
// headless Chromium (412 x 915 CSS pixels at a device pixel ratio of 2.625, the fake camera).
//   node tests/web/screenshots.mjs          after scripts/web --no-serve
import {mkdirSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch} from './browser.mjs';
import {dayKey, history, seed} from './fixtures.mjs';

const out = resolve(dirname(fileURLToPath(import.meta.url)), '../../docs/screenshots/web');
mkdirSync(out, {recursive: true});
const app = await launch();
const settle = (ms = 400) => new Promise((r) => setTimeout(r, ms));
const shot = async (name) => {
  await settle();
  await app.page.screenshot({path: `${out}/${name}.png`});
  console.log(`${out}/${name}.png`);
};
try {
  await app.page.goto(`${app.origin}/?noads`, {waitUntil: 'load'});
  await app.waitShown('Intro', 15000);
  await app.waitFor('Intro/IntroText', (p) => (p.text || '').includes('Set.'), 'the intro typed');
  await app.page.screenshot({path: `${out}/intro.png`});
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
  await seed(app, {
    ...history(60),
    ['Pics/' + dayKey(40) + '.png']: {png: [480, 640], colour: '#2a6f97'},
    ['Pics/' + dayKey(3) + '.png']: {png: [480, 640], colour: '#c44536'},
  });
  await app.reload();
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
  await settle(1000);
  await shot('home');
  await app.tap('Home/TempoButton');
  await shot('tempo');
  await app.tap('Tempo/BackButton');
  await app.tap('Home/ManualButton');
  await app.tap('Manual/ManualInputField');
  await shot('manual');
  // Escape leaves the view by its back button, editing or not.
  await app.page.keyboard.press('Escape');
  await app.waitShown('Home');
  await app.tap('Home/DoPushupsButton');
  await app.waitFor('Session/Running/PushupCounterText', (p) => /[1-9]/.test(p.text || ''),
                    'a push-up', 20000);
  await shot('session');
  await app.tap('Session/Running/EndSessionButton');
  await shot('session_result');
  await app.tap('Session/Result/DiscardButton');
  await app.waitShown('Home');
  await app.tap('Home/HomeCameraButton');
  await app.waitFor('Camera/PreviewFrame/Preview', (p) => p.picture && p.picture.name === 'camera preview', 'frames');
  await shot('camera');
  await app.page.keyboard.press('Escape');
  await app.waitShown('Home');
  await app.tap('Home/RemindersButton');
  await shot('reminders');
  await app.tap('Reminders/BackButton');
  await settle(3600);  // the toast that the view gave
  await app.tap('Home/AboutButton');
  await shot('about');
  await app.page.keyboard.press('Escape');
  await app.waitShown('Home');
  await app.tap('Home/StatsButton');
  await shot('history');
  for (let i = 0; ; i++) {
    const row = await app.probe(`History/List/Content[${i}]`);
    if (!row.found) break;
    if (row.tap.problem === '' && row.tap.y > 500) {
      await app.tap(`History/List/Content[${i}]`);
      break;
    }
  }
  await shot('history_day');
  await app.tap('Day/BackButton');
  await app.tap('History/ProgressButton');
  await shot('progress');
  await app.page.keyboard.press('Escape');
  await app.waitShown('History');
  await app.tap('History/CompareButton');
  await shot('compare');
  await app.page.keyboard.press('Escape');
  await app.page.goto(`${app.origin}/`, {waitUntil: 'load'});
  await app.waitForStart();
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
  await app.waitShown('@AdBanner');
  await settle(500);
  await shot('home_ads');
  await app.waitFor('Home/RemoveWatermarkButton', (p) => p.tap.problem === '', 'the reward offer');
  await app.tap('Home/RemoveWatermarkButton');
  await app.waitShown('@AdRewarded');
  await shot('ad_rewarded');
} finally {
  await app.close();
}
