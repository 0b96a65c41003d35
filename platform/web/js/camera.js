// getUserMedia cameras (web_camera.cpp). The list and the permission are kept up to date in the
// background, since the browser answers both only asynchronously; the app looks again each frame.
Module.pm.camera = {
  list: [],
  granted: false,
  streams: [],
  // The camera's own facing where the browser tells it, else its name.
  facesUser(device) {
    const facing = device.getCapabilities ? (device.getCapabilities().facingMode || []) : [];
    return facing.includes('user') || /front|user|face/i.test(device.label);
  },
  async refresh() {
    if (!navigator.mediaDevices || !navigator.mediaDevices.enumerateDevices) return;
    try {
      const all = await navigator.mediaDevices.enumerateDevices();
      const cameras = all.filter((d) => d.kind === 'videoinput');
      // Labels are given only once the page may use a camera.
      this.granted = cameras.some((d) => d.label);
      this.list = cameras.map((d, i) => ({
        name: d.label || 'Camera ' + (i + 1),
        id: d.deviceId,
        front: this.facesUser(d),
      }));
      // The front camera first: a progress photo is taken facing it.
      this.list.sort((a, b) => (b.front ? 1 : 0) - (a.front ? 1 : 0));
    } catch (e) {
      console.log('cameras not listed: ' + e);
    }
  },
  watch() {
    if (navigator.mediaDevices && navigator.mediaDevices.addEventListener) {
      navigator.mediaDevices.addEventListener('devicechange', () => this.refresh());
    }
    if (navigator.permissions) {
      navigator.permissions.query({name: 'camera'}).then((status) => {
        this.granted = this.granted || status.state === 'granted';
        status.onchange = () => {
          this.granted = status.state === 'granted';
          this.refresh();
        };
      }, () => {});
    }
    this.refresh();
  },
  devicesJson() { return Module.pm.text(JSON.stringify(this.granted ? this.list : [])); },
  permission() { return this.granted; },
  request() {
    if (!navigator.mediaDevices) return;
    navigator.mediaDevices.getUserMedia({video: {facingMode: 'user'}}).then((stream) => {
      stream.getTracks().forEach((t) => t.stop());
      this.granted = true;
      this.refresh();
    }, (e) => console.log('camera refused: ' + e));
  },
  open(name) {
    const device = this.list.find((d) => d.name === name);
    if (!device) return -1;
    const video = document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    this.streams.push({device, video, stream: null, playing: false, frame: 0, lastTime: -1,
                       copy: null});
    return this.streams.length - 1;
  },
  play(id) {
    const s = this.streams[id];
    if (!s) return;
    s.playing = true;
    if (s.stream) {
      s.video.play().catch(() => {});
      return;
    }
    navigator.mediaDevices.getUserMedia({video: {deviceId: {exact: s.device.id},
                                                 width: {ideal: 1280}, height: {ideal: 720}}})
        .then((stream) => {
          if (!s.playing) {
            stream.getTracks().forEach((t) => t.stop());
            return;
          }
          s.stream = stream;
          s.video.srcObject = stream;
          s.video.play().catch(() => {});
        }, (e) => {
          s.playing = false;
          Module.pm.overlays.toast('The camera could not be opened ({reason})', {reason: e.message});
        });
  },
  pause(id) {
    const s = this.streams[id];
    if (!s) return;
    s.playing = false;
    s.video.pause();
  },
  stop(id) {
    const s = this.streams[id];
    if (!s) return;
    s.playing = false;
    if (s.stream) s.stream.getTracks().forEach((t) => t.stop());
    s.stream = null;
    s.video.srcObject = null;
  },
  close(id) {
    this.stop(id);
    this.streams[id] = null;
  },
  playing(id) { return !!(this.streams[id] && this.streams[id].playing); },
  size(id) {
    const s = this.streams[id];
    return s && s.stream ? [s.video.videoWidth, s.video.videoHeight] : [0, 0];
  },
  frameNumber(id) {
    const s = this.streams[id];
    if (!s || !s.stream || s.video.readyState < 2) return s ? s.frame : 0;
    // A new picture is one the video has moved on to since it was last looked at.
    if (s.video.currentTime !== s.lastTime) {
      s.lastTime = s.video.currentTime;
      s.frame++;
    }
    return s.frame;
  },
  copy(id, into, width, height) {
    const s = this.streams[id];
    if (!s || !s.stream || s.video.readyState < 2) return false;
    if (!s.copy) s.copy = document.createElement('canvas');
    if (s.copy.width !== width || s.copy.height !== height) {
      s.copy.width = width;
      s.copy.height = height;
    }
    const ctx = s.copy.getContext('2d', {willReadFrequently: true});
    ctx.drawImage(s.video, 0, 0, width, height);
    HEAPU8.set(ctx.getImageData(0, 0, width, height).data, into);
    return true;
  },
};
