// The day's photo from Chromium's fake camera: taken, stored in IndexedDB, shown after a reload.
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

test('a photo from the camera is saved and shown after a reload', async () => {
  assert.equal((await app.probe('Home/PhotoFrame/TodayPic')).picture.width, 300, 'no photo yet');
  await app.tap('Home/HomeCameraButton');
  await app.waitShown('Camera');
  // The fake camera's moving picture reaches the preview.
  const preview = await app.waitFor('Camera/PreviewFrame/Preview',
                                    (p) => p.picture && p.picture.name === 'camera preview' &&
                                        p.picture.width > 300, 'camera frames');
  const {width, height} = preview.picture;
  await app.tap('Camera/SnapButton');
  await app.waitShown('Home');
  await app.waitFor('Home/PhotoFrame/TodayPic', (p) => p.picture.width === width, 'the photo');
  await app.synced();
  const png = await app.page.evaluate((name) => Array.from(FS.readFile('/data/Pics/' + name)
                                                               .slice(0, 24)), dayKey(0) + '.png');
  assert.deepEqual(png.slice(1, 4), [0x50, 0x4e, 0x47], 'a PNG file');
  await app.reload();
  const shown = await app.waitFor('Home/PhotoFrame/TodayPic', (p) => p.picture.width === width,
                                  'the photo after a reload');
  assert.equal(shown.picture.height, height);
  assert.equal(await readData(app, 'Data/' + dayKey(0)) !== '', true);
});
