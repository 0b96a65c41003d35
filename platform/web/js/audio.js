// Web Audio: clips decoded in the background, played once the browser lets the page sound (after
// the first touch or key, when the context is resumed).
Module.pm.audio = {
  context: null,
  buffers: [],
  sources: {},
  played: [],
  ensureContext() {
    if (this.context) return this.context;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    this.context = new Context();
    return this.context;
  },
  load(bytes) {
    const id = this.buffers.length;
    this.buffers.push(null);
    const context = this.ensureContext();
    if (context) {
      context.decodeAudioData(bytes.buffer).then((b) => { this.buffers[id] = b; },
                                                  (e) => console.log('sound not decoded: ' + e));
    }
    return id;
  },
  unlock() {
    const context = this.ensureContext();
    if (context && context.state !== 'running') context.resume().catch(() => {});
  },
  play(id, source) {
    const context = this.context;
    if (!context || context.state !== 'running') return false;
    const buffer = this.buffers[id];
    if (!buffer) return true;  // still decoding: the page may sound, this one comes too late
    if (source && this.sources[source]) {
      try { this.sources[source].stop(); } catch (e) {}
    }
    const node = context.createBufferSource();
    node.buffer = buffer;
    node.connect(context.destination);
    node.start();
    if (source) this.sources[source] = node;
    this.played.push(id);
    return true;
  },
};
