// Files that leave the app: a picture written into the gallery folder is downloaded (a phone puts
// it in its downloads), and a share goes through the Web Share API or, where the browser cannot
// share files, a download and the text on the clipboard.
Module.pm.files = {
  gallery: '/gallery',
  downloads: [],
  blobOf(path) {
    const bytes = FS.readFile(path);
    const name = path.split('/').pop();
    const types = {png: 'image/png', gif: 'image/gif', zip: 'application/zip', csv: 'text/csv'};
    const type = types[name.split('.').pop()] || 'application/octet-stream';
    return {name, type, blob: new Blob([bytes], {type})};
  },
  download(path) {
    let file;
    try {
      file = this.blobOf(path);
    } catch (e) {
      Module.pm.overlays.toast('Could not download ' + path + ' (' + e + ')', 3.5);
      return;
    }
    const url = URL.createObjectURL(file.blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    this.downloads.push(file.name);
  },
  watchGallery() {
    const original = FS.rename;
    FS.rename = function (from, to) {
      const result = original.call(FS, from, to);
      const name = String(to).split('/').pop();
      if (String(to).startsWith(Module.pm.files.gallery + '/') && !name.startsWith('.')) {
        Module.pm.files.download(to);
      }
      return result;
    };
  },
  share(path, subject, text, link) {
    const message = [text, link].filter((t) => t).join(' ');
    let file;
    try {
      const f = this.blobOf(path);
      file = new File([f.blob], f.name, {type: f.type});
    } catch (e) {
      Module.pm.overlays.toast('Could not share: ' + e, 3.5);
      return;
    }
    const data = {title: subject, text, url: link || undefined, files: [file]};
    if (navigator.canShare && navigator.share && navigator.canShare(data)) {
      navigator.share(data).catch((e) => {
        if (e && e.name === 'AbortError') return;
        Module.pm.overlays.toast('Could not share (' + (e && e.message || e) + ')', 3.5);
      });
      return;
    }
    this.download(path);
    const copied = navigator.clipboard && navigator.clipboard.writeText
        ? navigator.clipboard.writeText(message) : Promise.reject(new Error('no clipboard'));
    copied.then(() => Module.pm.overlays.toast('Downloaded ' + file.name +
                                               '; the text is on the clipboard', 3.5),
                () => Module.pm.overlays.toast('Downloaded ' + file.name + '. Text: ' + message,
                                               3.5));
  },
};
Module.preRun = Module.preRun || [];
Module.preRun.push(() => Module.pm.files.watchGallery());
