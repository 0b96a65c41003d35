// The data root in IndexedDB. The folder is loaded before main() runs; afterwards every change of
// a file's name or existence under it (an atomic write ends in a rename) starts a sync, one at a
// time, and a failed sync is told to the app, which says it.
Module.pm.storage = {
  root: '/data',
  state: {syncs: 0, failures: 0, pending: false, running: false, lastError: '', dirty: 0},
  mount() {
    FS.mkdir(this.root);
    FS.mount(IDBFS, {}, this.root);
    addRunDependency('pm-storage');
    FS.syncfs(true, (err) => {
      if (err) Module.pm.storage.loadError = String(err && err.message || err);
      removeRunDependency('pm-storage');
    });
    const touches = (path) => typeof path === 'string' && path.startsWith(this.root);
    for (const name of ['rename', 'unlink', 'rmdir', 'mkdir']) {
      const original = FS[name];
      FS[name] = function (path, ...rest) {
        const result = original.call(FS, path, ...rest);
        if (touches(path) || touches(rest[0])) Module.pm.storage.changed();
        return result;
      };
    }
    // Asked once: a browser that has granted it keeps it.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).then(
          (kept) => console.log('storage ' + (kept ? 'kept by the browser' : 'may be evicted')),
          () => {});
    }
  },
  changed() {
    this.state.dirty++;
    this.state.pending = true;
    if (!this.state.running) setTimeout(() => this.sync(), 0);
  },
  sync() {
    if (this.state.running || !this.state.pending) return;
    this.state.pending = false;
    this.state.running = true;
    FS.syncfs(false, (err) => {
      this.state.running = false;
      if (err) {
        this.state.failures++;
        const why = err.name === 'QuotaExceededError' || /quota/i.test(String(err))
            ? 'the browser\'s storage is full' : String(err && err.message || err || 'refused');
        this.state.lastError = why;
        const at = Module.pm.text(why);
        Module._pm_storage_failed(at);
      } else {
        this.state.syncs++;
        if (this.state.lastError) Module._pm_storage_recovered();
        this.state.lastError = '';
      }
      if (this.state.pending) this.sync();
    });
  },
};
Module.preRun = Module.preRun || [];
Module.preRun.push(() => Module.pm.storage.mount());
