// The house ads in the browser, drawn by the app's own views: the banner, ?noads, and the rewarded
// card, which takes every tap it covers until its button closes it, with its reward once its
// countdown has run out.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';

let app;
before(async () => {
  app = await launch();
  await app.open();
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});
after(async () => { await app.close(); });

test('the banner shows a card, and ?noads shows none', async () => {
  await app.waitShown('@AdBanner');
  assert.notEqual((await app.probe('@AdBanner/BannerTitle')).text, '');
  await app.open('?noads');
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal((await app.probe('@AdBanner')).shown, false);
  await app.open();
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});

test('the rewarded card takes the taps it covers; closed after its countdown, it pays its reward',
     async () => {
       await app.waitFor('Home/RemoveWatermarkButton', (p) => p.found && p.tap.problem === '',
                         'the watermark button to be offered');
       await app.tap('Home/RemoveWatermarkButton');
       await app.waitShown('@AdRewarded');
       // A tap where "Do pushups!" lies lands on the card, not on the app under it.
       const target = await app.probe('Home/DoPushupsButton');
       assert.notEqual(target.tap.problem, '', 'covered');
       const [x, y] = await app.pagePoint(target.tap.x, target.tap.y);
       await app.page.touchscreen.tap(x, y);
       await new Promise((r) => setTimeout(r, 300));
       assert.equal((await app.probe('Session')).shown, false);
       await app.waitShown('@AdRewarded/Card/Earned', 10000);
       await app.tap('@AdRewarded/Card/CloseAdButton');
       await app.waitFor('@AdRewarded', (p) => !p.shown, 'the card to close');
       await app.waitFor('Home/WaterMarkText', (p) => !p.shown, 'the watermark to go');
     });
