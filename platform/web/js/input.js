// Pointer, keys and text from the page to the engine (web_front_end.cpp). Positions reach it in
// reference pixels (720 x 1280) whatever size the canvas has on the page.
Module.pm.input = {
  // The values of engine::Key (engine/interaction.hpp), in its order.
  keys: {Backspace: 1, Delete: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, Home: 7,
         End: 8, PageUp: 9, PageDown: 10, Enter: 11, Tab: 12, Escape: 13, ' ': 14, a: 15, c: 16,
         v: 17, x: 18},
  // Keys that act without Ctrl; letters only mean something with it.
  plain: new Set(['Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home',
                  'End', 'PageUp', 'PageDown', 'Enter', 'Tab', 'Escape', ' ']),
  field: null,
  editingNow: false,
  toScreen(event) {
    const box = Module.canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * 720 / box.width, (event.clientY - box.top) * 1280 / box.height];
  },
  keyCode(event) {
    const ctrl = event.ctrlKey || event.metaKey;
    if (!ctrl && !this.plain.has(event.key)) return 0;
    if (ctrl && !(event.key.toLowerCase() in this.keys)) return 0;
    return this.keys[ctrl ? event.key.toLowerCase() : event.key] || 0;
  },
  attach() {
    const canvas = Module.canvas;
    let down = null;
    canvas.addEventListener('pointerdown', (e) => {
      if (down !== null && down !== e.pointerId) return;  // one finger at a time, as the engine has
      down = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      Module.pm.audio.unlock();
      const [x, y] = this.toScreen(e);
      _pm_on_pointer(0, x, y);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerId !== down) return;
      const [x, y] = this.toScreen(e);
      _pm_on_pointer(1, x, y);
    });
    const up = (e) => {
      if (e.pointerId !== down) return;
      down = null;
      const [x, y] = this.toScreen(e);
      _pm_on_pointer(2, x, y);
      Module.pm.notify.askOnTap();
      // The soft keyboard opens only from a tap's own handler.
      if (this.editingNow) this.field.focus({preventScroll: true});
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('wheel', (e) => {
      const [x, y] = this.toScreen(e);
      _pm_on_wheel(x, y, -e.deltaY / 100);
      e.preventDefault();
    }, {passive: false});
    window.addEventListener('keydown', (e) => {
      Module.pm.audio.unlock();
      const code = this.keyCode(e);
      if (code === 0) return;
      _pm_on_key(code, e.shiftKey ? 1 : 0, e.ctrlKey || e.metaKey ? 1 : 0);
      e.preventDefault();
    });
    // The hidden field that brings up a phone's keyboard while a text field is edited: what is
    // typed into it goes to the engine and the field is emptied again.
    const field = this.field = document.getElementById('keyboard');
    field.addEventListener('beforeinput', (e) => {
      if (e.inputType === 'deleteContentBackward') {
        _pm_on_key(1, 0, 0);
        e.preventDefault();
      }
    });
    field.addEventListener('input', () => {
      if (field.value) {
        const at = Module.pm.text(field.value);
        _pm_on_text(at);
        _free(at);
      }
      field.value = '';
    });
    document.addEventListener('visibilitychange', () => {
      _pm_on_visible(document.visibilityState === 'visible' ? 1 : 0);
    });
  },
  editing(on) {
    this.editingNow = on;
    if (!this.field) return;
    if (on) this.field.focus({preventScroll: true});
    else this.field.blur();
  },
};
// The loop's two ways back into the engine: an animation frame while frames are wanted, a timer
// for the next due call otherwise.
Module.pm.loop = {
  asked: false,
  callbacks: 0,
  // How long the last frames took in the module (input, app, draw list, rasterizing), in ms.
  frameMillis: [],
  timer: null,
  firstFrameAt: null,
  askFrame() {
    if (this.asked) return;
    this.asked = true;
    requestAnimationFrame(() => {
      this.asked = false;
      this.callbacks++;
      const start = performance.now();
      _pm_on_frame();
      this.frameMillis.push(performance.now() - start);
      if (this.frameMillis.length > 600) this.frameMillis.shift();
    });
  },
  setTimer(millis) {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (millis < 0) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      _pm_on_timer();
    }, millis);
  },
  firstFrame() {
    this.firstFrameAt = performance.now();
    document.documentElement.classList.add('running');
  },
};
