// Toasts from the page's own helpers, and the record of every toast shown (the tests read it).
Module.pm.overlays = {
  // Toasts are the engine's, drawn over the app as on the desktop; the page's helpers hand theirs
  // over.
  toast(text, seconds) {
    const at = Module.pm.text(text);
    _pm_toast(at, seconds);
    _free(at);
  },
  // Every toast text as it first showed, oldest first.
  said: [],
  shown(text) { this.said.push(text); },
};
