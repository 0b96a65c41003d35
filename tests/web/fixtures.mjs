// Data the browser tests put into the app's data root before it starts: day logs and day photos,
// written into the page's file system and synced to IndexedDB, so the next load reads them.

// "dd.MM.yyyy" of a date `daysAgo` before today, as the app names a day.
export function dayKey(daysAgo, now = new Date()) {
  const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysAgo);
  const two = (n) => String(n).padStart(2, '0');
  return `${two(d.getDate())}.${two(d.getMonth() + 1)}.${d.getFullYear()}`;
}

// Writes files (path under the data root -> text or {png: [width, height]}), dated by the day in
// their names, and waits for the sync.
export async function seed(app, files) {
  await app.page.evaluate(async (entries) => {
    const mkdirs = (path) => {
      const parts = path.split('/').slice(0, -1);
      let at = '';
      for (const p of parts) {
        at += '/' + p;
        try { FS.mkdir(at); } catch (e) { /* there */ }
      }
    };
    for (const [path, content] of entries) {
      const full = '/data/' + path;
      mkdirs(full.slice(1));
      let bytes = content;
      if (typeof content === 'object') {
        const [w, h] = content.png;
        const canvas = new OffscreenCanvas(w, h);
        const ctx = canvas.getContext('2d');
        ctx.fillStyle = content.colour || '#3a7';
        ctx.fillRect(0, 0, w, h);
        ctx.fillStyle = '#fff';
        ctx.fillRect(w / 4, h / 4, w / 2, h / 2);
        const blob = await canvas.convertToBlob({type: 'image/png'});
        bytes = new Uint8Array(await blob.arrayBuffer());
      }
      // Written whole and renamed, as the app writes: the rename starts the sync.
      FS.writeFile(full + '.seed', bytes);
      FS.rename(full + '.seed', full);
      // A day's file was written on its day: the history orders days by the files' times.
      const day = /(\d\d)\.(\d\d)\.(\d{4})/.exec(path);
      if (day) {
        const at = new Date(Number(day[3]), Number(day[2]) - 1, Number(day[1]), 8, 15).getTime();
        FS.utime(full, at, at);
      }
    }
  }, Object.entries(files));
  await app.synced();
}

// A history of `days` days before today, each with one session of `base + day % 7` push-ups.
export function history(days, base = 20) {
  const files = {};
  for (let i = 1; i <= days; i++) {
    const count = base + (i % 7);
    files['Data/' + dayKey(i)] = `${count}\n${count};08:15AM\n`;
  }
  return files;
}

// The text of a file of the data root in the page ('' when it is missing).
export async function readData(app, path) {
  return app.page.evaluate((p) => {
    try {
      return FS.readFile('/data/' + p, {encoding: 'utf8'});
    } catch (e) {
      return '';
    }
  }, path);
}
