// Canvas 2D drawing of the engine's draw list (canvas_rasterizer.cpp), in reference pixels scaled
// to the canvas's device pixels, and the text metrics the engine lays text out with.
Module.pm.canvas = {
  family: '"DejaVu Sans", sans-serif',
  textures: new Map(),
  clips: 0,
  draws: 0,
  css(colour) {
    const r = (colour >>> 24) & 255, g = (colour >>> 16) & 255, b = (colour >>> 8) & 255;
    return 'rgba(' + r + ',' + g + ',' + b + ',' + ((colour & 255) / 255) + ')';
  },
  visible(colour) { return (colour & 255) !== 0; },
  font(size, bold) { return (bold ? 'bold ' : '') + size + 'px ' + this.family; },
  context() { return this.ctx; },
  // Target 0 is the page's canvas; any other number is an off-screen canvas of
  // (width << 16 | height) pixels, for the app's captures.
  begin(width, height, clear, target) {
    let canvas = Module.canvas;
    if (target !== 0) {
      if (!this.captureCanvas) this.captureCanvas = document.createElement('canvas');
      canvas = this.captureCanvas;
      canvas.width = target >>> 16;
      canvas.height = target & 0xffff;
    }
    this.target = canvas;
    this.width = width;
    this.height = height;
    const ctx = this.ctx = canvas.getContext('2d', target !== 0 ? {willReadFrequently: true} : {});
    ctx.save();
    ctx.setTransform(canvas.width / width, 0, 0, canvas.height / height, 0, 0);
    ctx.beginPath();
    this.clearColour = clear;
    this.draws++;
  },
  read(into, width, height) {
    HEAPU8.set(this.captureCanvas.getContext('2d').getImageData(0, 0, width, height).data, into);
  },
  // Widened to whole device pixels: a clip edge through a pixel would blend it twice, once from
  // the last frame and once from this one, and leave a seam.
  damage(x, y, w, h) {
    const sx = this.target.width / this.width, sy = this.target.height / this.height;
    const x0 = Math.floor(x * sx) / sx, y0 = Math.floor(y * sy) / sy;
    const x1 = Math.ceil((x + w) * sx) / sx, y1 = Math.ceil((y + h) * sy) / sy;
    this.context().rect(x0, y0, x1 - x0, y1 - y0);
  },
  clear() {
    const ctx = this.context();
    ctx.clip();
    ctx.fillStyle = this.css(this.clearColour);
    ctx.fillRect(0, 0, this.target.width, this.target.height);
  },
  end() {
    const ctx = this.context();
    while (this.clips > 0) this.popClip();
    ctx.restore();
  },
  path(ctx, x, y, w, h, r) {
    ctx.beginPath();
    const radius = Math.max(0, Math.min(r, w / 2, h / 2));
    if (radius > 0 && ctx.roundRect) ctx.roundRect(x, y, w, h, radius);
    else ctx.rect(x, y, w, h);
  },
  roundRect(x, y, w, h, radius, fill, border, borderWidth) {
    if (w <= 0 || h <= 0) return;
    const ctx = this.context();
    if (this.visible(fill)) {
      this.path(ctx, x, y, w, h, radius);
      ctx.fillStyle = this.css(fill);
      ctx.fill();
    }
    if (this.visible(border) && borderWidth > 0) {
      const half = borderWidth / 2;
      this.path(ctx, x + half, y + half, w - borderWidth, h - borderWidth, radius - half);
      ctx.lineWidth = borderWidth;
      ctx.strokeStyle = this.css(border);
      ctx.stroke();
    }
  },
  // A texture as a canvas of its own, made again only when its version moves.
  textureOf(key, rgba, width, height, version) {
    let entry = this.textures.get(key);
    if (entry && entry.version === version && entry.width === width && entry.height === height) {
      return entry.canvas;
    }
    if (!entry) {
      const canvas = document.createElement('canvas');
      entry = {canvas};
      this.textures.set(key, entry);
    }
    entry.canvas.width = width;
    entry.canvas.height = height;
    entry.version = version;
    entry.width = width;
    entry.height = height;
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4)
                                     .slice(), width, height);
    entry.canvas.getContext('2d').putImageData(pixels, 0, 0);
    return entry.canvas;
  },
  image(key, rgba, tw, th, version, sx, sy, sw, sh, dx, dy, dw, dh, rotation, fill, method, tint,
        radius) {
    if (dw <= 0 || dh <= 0 || fill <= 0) return;
    const ctx = this.context();
    ctx.save();
    // Turned counter-clockwise about the centre; the canvas turns clockwise for positive angles.
    ctx.translate(dx + dw / 2, dy + dh / 2);
    if (rotation) ctx.rotate(-rotation * Math.PI / 180);
    ctx.translate(-dw / 2, -dh / 2);
    if (fill < 1) {
      ctx.beginPath();
      if (method === 0) ctx.rect(0, dh * (1 - fill), dw, dh * fill);
      else if (method === 1) ctx.rect(0, 0, dw * fill, dh);
      else {
        const start = -Math.PI / 2;
        ctx.moveTo(dw / 2, dh / 2);
        ctx.arc(dw / 2, dh / 2, Math.hypot(dw, dh), start, start + fill * 2 * Math.PI);
        ctx.closePath();
      }
      ctx.clip();
    }
    if (key && rgba) {
      const source = this.textureOf(key, rgba, tw, th, version);
      ctx.globalAlpha = (tint & 255) / 255;
      ctx.drawImage(source, sx, sy, sw, sh, 0, 0, dw, dh);
    } else if (this.visible(tint)) {
      this.path(ctx, 0, 0, dw, dh, radius);
      ctx.fillStyle = this.css(tint);
      ctx.fill();
    }
    ctx.restore();
  },
  text(text, x, y, size, bold, colour) {
    const ctx = this.context();
    ctx.font = this.font(size, bold);
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = this.css(colour);
    ctx.fillText(text, x, y + this.ascent(size, bold));
  },
  line(x0, y0, x1, y1, width, colour) {
    const ctx = this.context();
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.lineWidth = width;
    ctx.lineCap = 'square';
    ctx.strokeStyle = this.css(colour);
    ctx.stroke();
  },
  pushClip(x, y, w, h) {
    const ctx = this.context();
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    this.clips++;
  },
  popClip() {
    if (this.clips === 0) return;
    this.context().restore();
    this.clips--;
  },
  // Metrics at 100 px, scaled: the font's own ascent and descent, as SDL_ttf takes them.
  metrics: {},
  metricsOf(bold) {
    const key = bold ? 'b' : 'r';
    if (!this.metrics[key]) {
      const m = this.measurer();
      m.font = this.font(100, bold);
      const sample = m.measureText('Hg');
      this.metrics[key] = {ascent: sample.fontBoundingBoxAscent / 100,
                           descent: sample.fontBoundingBoxDescent / 100};
    }
    return this.metrics[key];
  },
  measurer() {
    if (!this.measureContext) {
      this.measureContext = document.createElement('canvas').getContext('2d');
    }
    return this.measureContext;
  },
  ascent(size, bold) { return this.metricsOf(bold).ascent * size; },
  lineHeight(size, bold) {
    const m = this.metricsOf(bold);
    return (m.ascent + m.descent) * size;
  },
  measure(text, size, bold) {
    const m = this.measurer();
    m.font = this.font(size, bold);
    return m.measureText(text).width;
  },
};
