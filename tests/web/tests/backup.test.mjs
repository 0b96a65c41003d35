// A backup and the CSV leave the browser as downloads; the backup made here restores, here and,
// picked from the device's files, in a browser that has none of its data.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';
import {dayKey, history, seed} from '../fixtures.mjs';

let app;
before(async () => {
  app = await launch({downloads: true});
  await app.open('?noads');
  await seed(app, history(3));
  await app.reload();
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});
after(async () => { await app.close(); });

test('Back up now and Export CSV download their files; Restore takes the backup back', async () => {
  await app.tap('Home/StatsButton');
  await app.tap('History/BackupButton');
  await app.waitShown('Backup');
  await app.tap('Backup/MakeBackupButton');
  const zips = await app.downloaded((f) => /^Pressmark-backup-.*\.zip$/.test(f));
  assert.equal(zips.length, 1, 'one backup downloaded');
  assert.equal(app.download(zips[0]).subarray(0, 2).toString(), 'PK');

  await app.tap('Backup/ExportCsvButton');
  const csvs = await app.downloaded((f) => /^Pressmark-days-.*\.csv$/.test(f));
  assert.equal(csvs.length, 1, 'one CSV downloaded');
  // A heading and the three seeded days at least.
  const lines = app.download(csvs[0], 'utf8').trim().split('\n');
  assert.ok(lines.length >= 4, lines.join(' | '));

  await app.waitFor('Backup/BackupDropdown/Caption', (p) => p.text === zips[0], 'the new backup listed');
  await app.tap('Backup/RestoreButton');
  // The device holds every day of the backup it just made: only its settings come back.
  await app.waitFor('Backup/StatusText',
                    (p) => (p.text || '').startsWith(`Restored from ${zips[0]}: settings`),
                    'the restore said', 10000);
});

test('A backup picked from the device restores into a browser without any data', async () => {
  const zips = await app.downloaded((f) => /^Pressmark-backup-.*\.zip$/.test(f));
  assert.equal(zips.length, 1, 'the backup of the test before');
  const other = await launch();
  try {
    await other.open('?noads');
    await other.waitFor('Intro', (p) => !p.shown, 'the intro to go');
    await other.tap('Home/StatsButton');
    await other.tap('History/BackupButton');
    await other.waitShown('Backup');
    // Nothing made here: the only choice is a file of the device's.
    await other.waitFor('Backup/BackupDropdown/Caption',
                        (p) => p.text === 'A backup file from this device', 'the chooser offered');
    const [chooser] = await Promise.all([other.page.waitForFileChooser({timeout: 10000}),
                                         other.tap('Backup/RestoreButton')]);
    await chooser.accept([`${app.downloads}/${zips[0]}`]);
    await other.waitFor('Backup/StatusText',
                        (p) => (p.text || '').startsWith(`Restored from ${zips[0]}: 3 days`),
                        'the restore said', 10000);
    await other.synced();
    // Every day of the backup, as it was written there; today's own log was there before.
    const days = await other.page.evaluate(() => Object.fromEntries(
        FS.readdir('/data/Data').filter((n) => /^\d/.test(n))
            .map((n) => [n, FS.readFile('/data/Data/' + n, {encoding: 'utf8'})])));
    delete days[dayKey(0)];
    const seeded = Object.fromEntries(Object.entries(history(3)).map(([k, v]) => [k.slice(5), v]));
    assert.deepEqual(days, seeded);
    // The copy the chooser brought in is gone once read.
    assert.deepEqual(await other.page.evaluate(() => FS.readdir('/tmp/pressmark-picked')), ['.', '..']);
  } finally {
    await other.close();
  }
});
