// A long history scrolled by touch, a day opened from it, and a comparison saved as a download.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';
import {dayKey, history, seed} from '../fixtures.mjs';

let app;
before(async () => {
  app = await launch({downloads: true});
  await app.open('?noads');
  await seed(app, {
    ...history(400),
    ['Pics/' + dayKey(30) + '.png']: {png: [64, 48]},
    ['Pics/' + dayKey(2) + '.png']: {png: [48, 64], colour: '#a37'},
  });
  await app.reload();
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});
after(async () => { await app.close(); });

const row = (i) => `History/List/Content[${i}]`;

// The rows a finger can reach now, by index.
async function rowsInView(count) {
  const names = Array.from({length: count}, (_, i) => row(i));
  const probes = await Promise.all(names.map((n) => app.probe(n)));
  return probes.map((p, i) => [i, p]).filter(([, p]) => p.tap && p.tap.problem === '');
}

test('400 days of history scroll by touch and open a day', async () => {
  await app.tap('Home/StatsButton');
  await app.waitShown('History');
  const rows = (await app.probe('History/List/Content')).found ? 401 : 0;
  assert.equal((await app.probe(row(400))).found, true, 'a row for every day and today');
  const first = new Set((await rowsInView(rows)).map(([i]) => i));
  assert.ok(first.size > 0 && first.size < 10, `${first.size} rows in view`);
  for (let i = 0; i < 3; i++) await app.drag(360, 950, 360, 400);
  await new Promise((r) => setTimeout(r, 200));
  const now = await rowsInView(rows);
  const fresh = now.filter(([i]) => !first.has(i));
  assert.ok(fresh.length > 0, 'the drag brought other days into view');
  const [index, target] = fresh[Math.floor(fresh.length / 2)];
  assert.ok(target.tap.y > 280 && target.tap.y < 1020);
  const date = (await app.probe(row(index) + '[0]')).text.split('\t')[0];
  await app.tap(row(index));
  await app.waitShown('Day');
  const detail = await app.probe('Day/SelectedDayText');
  assert.ok(detail.text.startsWith(date + '\n'), `${detail.text} is of ${date}`);
  await app.tap('Day/BackButton');
  await app.waitShown('History');
  await app.tap('History/BackButton');
  await app.waitShown('Home');
});

test('Save of a comparison downloads a 720 x 470 PNG', async () => {
  await app.tap('Home/StatsButton');
  await app.tap('History/CompareButton');
  await app.waitShown('Compare');
  await app.tap('Compare/SaveButton');
  const files = await app.downloaded((f) => f.endsWith('.png'));
  assert.equal(files.length, 1, 'one download');
  assert.match(files[0], /^\d{10}-\d{6}\.png$/);
  const png = app.download(files[0]);
  assert.equal(png.readUInt32BE(16), 720);
  assert.equal(png.readUInt32BE(20), 470);
  const said = await app.page.evaluate(() => Module.pm.overlays.said);
  assert.ok(said.some((t) => t.endsWith(files[0] + ' Saved')), said.join(' | '));
});

test('Share without a share sheet downloads the picture and says where the text went', async () => {
  const before = new Set(await app.downloaded(() => true, 0));
  await app.page.evaluate(() => { Module.pm.overlays.said.length = 0; });
  await app.tap('Compare/ShareButton');
  const fresh = await app.downloaded((f) => !before.has(f) && f.endsWith('.png'));
  assert.equal(fresh.length, 1, 'the shared picture is downloaded');
  await app.page.waitForFunction(() => Module.pm.overlays.said.some((t) => t.startsWith('Downloaded')));
  const said = await app.page.evaluate(() => Module.pm.overlays.said);
  const line = said.find((t) => t.startsWith('Downloaded'));
  // Either the clipboard took the text, or the toast carries it.
  assert.ok(line.includes('clipboard') || line.includes('Look at my results!'), line);
});
