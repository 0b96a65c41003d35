// Files that leave the app: a picture written into the gallery folder is downloaded (a phone puts
// it in its downloads), and a share goes through the Web Share API or, where the browser cannot
// share files, a download and the text on the clipboard.
Module.pm.files = {
  gallery: '/gallery',
  downloads: [],
  blobOf(path) {
    const bytes = FS.readFile(path);
    const name = path.split('/').pop();
    const types = {
      png: 'image/png', gif: 'image/gif', zip: 'application/zip', csv: 'text/csv', ics: 'text/calendar',
    };
    const type = types[name.split('.').pop()] || 'application/octet-stream';
    return {name, type, blob: new Blob([bytes], {type})};
  },
  download(path) {
    let file;
    try {
      file = this.blobOf(path);
    } catch (e) {
      Module.pm.overlays.toast('Could not download {path} ({reason})', {path, reason: String(e)});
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
  // The chooser opens from the tap that asked for it (browsers open one only from a user's
  // action). A file over maxBytes is refused; a cancelled chooser says nothing.
  pick(accept, maxBytes, folder) {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.style.display = 'none';
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      input.remove();
      if (!file) return;
      if (file.size > maxBytes) {
        Module.pm.overlays.toast('{name} is too large to be a backup', {name: file.name});
        return;
      }
      file.arrayBuffer().then((buffer) => {
        // The file's own name without a folder or a leading dot: it names the copy.
        const name = file.name.replace(/^.*[\\/]/, '').replace(/^\.+/, '') || 'picked';
        FS.mkdirTree(folder);
        const path = folder + '/' + name;
        FS.writeFile(path, new Uint8Array(buffer));
        const at = Module.pm.text(path);
        _pm_on_picked(at);
        _free(at);
      }).catch((e) => Module.pm.overlays.toast('{name} cannot be read ({reason})',
                                               {name: file.name, reason: String(e && e.message || e)}));
    });
    document.body.appendChild(input);
    input.click();
  },
  share(path, subject, text, link) {
    const message = [text, link].filter((t) => t).join(' ');
    let file;
    try {
      const f = this.blobOf(path);
      file = new File([f.blob], f.name, {type: f.type});
    } catch (e) {
      Module.pm.overlays.toast('Could not share ({reason})', {reason: String(e)});
      return;
    }
    const data = {title: subject, text, url: link || undefined, files: [file]};
    if (navigator.canShare && navigator.share && navigator.canShare(data)) {
      navigator.share(data).catch((e) => {
        if (e && e.name === 'AbortError') return;
        Module.pm.overlays.toast('Could not share ({reason})', {reason: String(e && e.message || e)});
      });
      return;
    }
    this.download(path);
    const copied = navigator.clipboard && navigator.clipboard.writeText
        ? navigator.clipboard.writeText(message) : Promise.reject(new Error('no clipboard'));
    copied.then(() => Module.pm.overlays.toast('Downloaded {name}; the text is on the clipboard',
                                               {name: file.name}),
                () => Module.pm.overlays.toast('Downloaded {name}. Text: {text}',
                                               {name: file.name, text: message}));
  },
};
Module.preRun = Module.preRun || [];
Module.preRun.push(() => Module.pm.files.watchGallery());
