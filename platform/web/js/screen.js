// The Screen Wake Lock while a session runs.
Module.pm.screen = {
  lock: null,
  wanted: false,
  wakeLock(on) {
    this.wanted = on;
    if (!on) {
      if (this.lock) this.lock.release().catch(() => {});
      this.lock = null;
      return;
    }
    if (this.lock || !navigator.wakeLock) return;
    navigator.wakeLock.request('screen').then((lock) => {
      this.lock = lock;
      lock.addEventListener('release', () => {
        if (this.lock === lock) this.lock = null;
      });
    }, (e) => console.log('wake lock refused: ' + e));
  },
  // The browser drops the lock when the page is hidden; it is asked again on return.
  watch() {
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && this.wanted) this.wakeLock(true);
    });
  },
};
