// Reminders while the page is open: timers that show a notification through the service worker.
Module.pm.notify = {
  timers: [],
  shown: [],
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
  schedule(title, body, delay, interval, tag) {
    if (typeof Notification !== 'undefined' && Notification.permission === 'default') {
      this.asking = true;
    }
    const show = () => this.show(title, body, tag);
    const first = setTimeout(() => {
      show();
      if (interval > 0) this.timers.push(setInterval(show, interval * 1000));
    }, delay * 1000);
    this.timers.push(first);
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
    for (const t of this.timers) {
      clearTimeout(t);
      clearInterval(t);
    }
    this.timers = [];
    if (navigator.serviceWorker) {
      navigator.serviceWorker.ready.then((r) => r.getNotifications())
          .then((list) => list.forEach((n) => n.close()), () => {});
    }
  },
};
