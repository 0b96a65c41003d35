// A backup and the CSV leave the browser as downloads; the backup made here restores.
import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';
import {history, seed} from '../fixtures.mjs';

let app;
const downloads = mkdtempSync(join(tmpdir(), 'pressmark-downloads-'));
before(async () => {
  app = await launch({downloads});
  await app.open('?noads');
  await seed(app, history(3));
  await app.reload();
  await app.waitFor('Intro', (p) => !p.shown, 'the intro to go');
});
after(async () => {
  await app.close();
  rmSync(downloads, {recursive: true, force: true});
});

async function downloaded(pattern) {
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    const files = readdirSync(downloads).filter((f) => pattern.test(f));
    if (files.length > 0) return files;
    await new Promise((r) => setTimeout(r, 100));
  }
  return [];
}

test('Back up now and Export CSV download their files; Restore takes the backup back', async () => {
  await app.tap('Home/StatsButton');
  await app.tap('History/BackupButton');
  await app.waitShown('Backup');
  await app.tap('Backup/MakeBackupButton');
  const zips = await downloaded(/^Pressmark-backup-.*\.zip$/);
  assert.equal(zips.length, 1, 'one backup downloaded');
  assert.equal(readFileSync(join(downloads, zips[0])).subarray(0, 2).toString(), 'PK');

  await app.tap('Backup/ExportCsvButton');
  const csvs = await downloaded(/^Pressmark-days-.*\.csv$/);
  assert.equal(csvs.length, 1, 'one CSV downloaded');
  // A heading and the three seeded days at least.
  const lines = readFileSync(join(downloads, csvs[0]), 'utf8').trim().split('\n');
  assert.ok(lines.length >= 4, lines.join(' | '));

  await app.waitFor('Backup/RestoreButton', (p) => p.tap && p.tap.problem === '', 'Restore on');
  await app.tap('Backup/RestoreButton');
  // The device holds every day of the backup it just made: only its settings come back.
  await app.waitFor('Backup/StatusText',
                    (p) => (p.text || '').startsWith(`Restored from ${zips[0]}: settings`),
                    'the restore said', 10000);
});
