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
  // A timer for reminder `id`'s next firing, given in local wall time: the Date made of it is
  // the moment the clock shows that time today, summer time or not.
  schedule(id, year, month, day, hour, minute, second) {
    if (typeof Notification !== 'undefined' && Notification.permission === 'default') {
      this.asking = true;
    }
    const at = new Date(year, month - 1, day, hour, minute, second).getTime();
    // A timer holds at most 2^31 - 1 ms (24 days); no firing of the app lies more than a day ahead.
    const delay = Math.min(Math.max(0, at - Date.now()), 2147483647);
    const two = (n) => String(n).padStart(2, '0');
    this.next[id] = `${year}-${two(month)}-${two(day)} ${two(hour)}:${two(minute)}:${two(second)}`;
    const timer = setTimeout(() => {
      this.timers = this.timers.filter((t) => t !== timer);
      delete this.next[id];
      _pm_notify_due(id);
    }, delay);
    this.timers.push(timer);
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
    for (const t of this.timers) clearTimeout(t);
    this.timers = [];
    this.next = {};
    if (navigator.serviceWorker) {
      navigator.serviceWorker.ready.then((r) => r.getNotifications())
          .then((list) => list.forEach((n) => n.close()), () => {});
    }
  },
};
