// Toasts from the page's own helpers, and the record of every toast shown (the tests read it).
Module.pm.overlays = {
  // Toasts are the engine's, drawn over the app as on the desktop; the page's helpers hand theirs
  // over: `english` is the text as the catalog keys it, with "{name}" places that the module
  // fills from `fields` after translating it.
  toast(english, fields = {}, seconds = 3.5) {
    const at = Module.pm.text(english);
    const values = Module.pm.text(JSON.stringify(fields));
    _pm_toast(at, values, seconds);
    _free(at);
    _free(values);
  },
  // Every toast text as it first showed, oldest first.
  said: [],
  shown(text) { this.said.push(text); },
};
