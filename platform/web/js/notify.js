// Reminders while the page is open: a timer per reminder, which tells the app when it ran out; the
// app shows the notification (through the service worker) and sets the next timer.
Module.pm.notify = {
  timers: [],
  shown: [],
  // The next firing of each pending reminder by id, "yyyy-mm-dd hh:mm:ss" local (for tests).
  next: {},
  // Browsers ask for the permission only from a tap: the first one after a reminder is set.
  asking: false,
  askOnTap() {
    if (!this.asking) return;
    this.asking = false;
    Notification.requestPermission().then((answer) => {
      if (answer === 'denied') {
        Module.pm.overlays.toast(
            "Reminders are blocked: allow notifications for this site in the browser's settings");
      }
    }, () => {});
  },
  // A timer for reminder `id`'s next firing, given in local wall time. The moment is worked out
  // from the wall time afresh at every look, and the page looks at least once a minute and
  // whenever it is shown again: a clock set forward, a move to another time zone or a phone
  // waking from sleep then still fires the reminder when the clock shows its time.
  schedule(id, year, month, day, hour, minute, second) {
    if (typeof Notification !== 'undefined' && Notification.permission === 'default') {
      this.asking = true;
    }
    const two = (n) => String(n).padStart(2, '0');
    this.next[id] = `${year}-${two(month)}-${two(day)} ${two(hour)}:${two(minute)}:${two(second)}`;
    const entry = {id, at: () => new Date(year, month - 1, day, hour, minute, second).getTime()};
    this.timers.push(entry);
    this.arm(entry);
  },
  lookEveryMs: 60000,
  arm(entry) {
    const left = entry.at() - Date.now();
    entry.timer = setTimeout(() => {
      if (entry.at() > Date.now()) {
        this.arm(entry);
        return;
      }
      this.timers = this.timers.filter((t) => t !== entry);
      delete this.next[entry.id];
      _pm_notify_due(entry.id);
    }, Math.min(Math.max(0, left), this.lookEveryMs));
  },
  // Looks at every timer now, as the page comes back into view.
  lookAgain() {
    for (const entry of this.timers) {
      clearTimeout(entry.timer);
      this.arm(entry);
    }
  },
  show(title, body, tag) {
    this.shown.push({title, body, at: Date.now()});
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') {
      console.log('reminder not shown: notifications are not allowed');
      return;
    }
    const options = {body, tag, icon: 'icons/pressmark-192.png'};
    const viaWorker = navigator.serviceWorker
        ? navigator.serviceWorker.ready.then((r) => r.showNotification(title, options))
        : Promise.reject(new Error('no service worker'));
    viaWorker.catch(() => {
      try {
        new Notification(title, options);
      } catch (e) {
        console.log('reminder not shown: ' + e);
      }
    });
  },
  cancelAll() {
    for (const entry of this.timers) clearTimeout(entry.timer);
    this.timers = [];
    this.next = {};
    if (navigator.serviceWorker) {
      navigator.serviceWorker.ready.then((r) => r.getNotifications())
          .then((list) => list.forEach((n) => n.close()), () => {});
    }
  },
};
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible') Module.pm.notify.lookAgain();
});
