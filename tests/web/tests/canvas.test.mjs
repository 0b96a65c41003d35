// The canvas rasterizer's drawing rules on hand-built commands, read back pixel by pixel: colours
// as 0xRRGGBBAA, borders inside the edge, the three partial fills, the turn's direction, nested
// clips and texture versions. Drawn off screen at 100 x 100 reference pixels, one pixel each.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launch} from '../browser.mjs';

let app;
before(async () => {
  app = await launch();
  await app.open('?noads');
});
after(async () => { await app.close(); });

const black = 0x000000ff;
// Draws `commands` ([name, ...args] calls of Module.pm.canvas) and returns the RGBA of `points`.
async function draw(commands, points) {
  return app.page.evaluate((cmds, pts) => {
    const c = Module.pm.canvas;
    c.begin(100, 100, 0x000000ff, 100 << 16 | 100);
    c.damage(0, 0, 100, 100);
    c.clear();
    for (const [name, ...args] of cmds) {
      if (name === 'texture') {
        // [texture, key, version, width, height, [rgba...], sx, sy, sw, sh, dx, dy, dw, dh]
        const [key, version, w, h, rgba, ...rest] = args;
        const at = _malloc(rgba.length);
        HEAPU8.set(rgba, at);
        c.image(key, at, w, h, version, ...rest, 0, 1, 0, 0xffffffff, 0);
        _free(at);
      } else {
        c[name](...args);
      }
    }
    c.end();
    const pixels = c.captureCanvas.getContext('2d').getImageData(0, 0, 100, 100).data;
    return pts.map(([x, y]) => Array.from(pixels.slice((y * 100 + x) * 4, (y * 100 + x) * 4 + 3)));
  }, commands, points);
}

const red = [255, 0, 0];
const none = [0, 0, 0];

test('a round rectangle: colour and alpha, the border inside its edge', async () => {
  const [half, border, outside, inside] = await draw(
      [['roundRect', 10, 10, 40, 40, 0, 0xff000080, 0x00ff00ff, 4]],
      [[30, 30], [11, 30], [8, 30], [30, 30]]);
  assert.ok(Math.abs(half[0] - 128) <= 1 && half[1] === 0, `half red: ${half}`);
  assert.deepEqual(border, [0, 255, 0]);
  assert.deepEqual(outside, none);
  assert.deepEqual(inside, half);
});

test('partial fills of a solid picture, and its turn', async () => {
  // image(key, rgba, tw, th, version, sx, sy, sw, sh, dx, dy, dw, dh, rotation, fill, method,
  //       tint, radius): no texture, so the part is the tint.
  const solid = (fill, method, rotation = 0) =>
      ['image', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100, rotation, fill, method, 0xff0000ff, 0];
  const cases = [
    {name: 'vertical keeps the bottom', cmd: solid(0.5, 0), on: [50, 75], off: [50, 25]},
    {name: 'horizontal keeps the left', cmd: solid(0.5, 1), on: [25, 50], off: [75, 50]},
    {name: 'radial runs clockwise from the top', cmd: solid(0.25, 2), on: [75, 25], off: [25, 25]},
    {name: 'a turn is counter-clockwise', cmd: solid(0.5, 1, 90), on: [50, 75], off: [50, 25]},
  ];
  for (const c of cases) {
    const [on, off] = await draw([c.cmd], [c.on, c.off]);
    assert.deepEqual(on, red, c.name + ': drawn part');
    assert.deepEqual(off, none, c.name + ': left out');
  }
});

test('clips nest and pop back', async () => {
  const [left, middle, right, after] = await draw([
    ['pushClip', 0, 0, 50, 100], ['pushClip', 25, 0, 50, 100],
    ['roundRect', 0, 0, 100, 50, 0, 0xff0000ff, 0, 0],
    ['popClip'], ['popClip'],
    ['roundRect', 0, 50, 100, 50, 0, 0xff0000ff, 0, 0],
  ], [[10, 25], [40, 25], [60, 25], [90, 75]]);
  assert.deepEqual([left, middle, right, after], [none, red, none, red]);
});

test('a texture is drawn from its region and uploaded again when its version moves', async () => {
  const texture = (version, a, b) => ['texture', 7, version, 2, 1, [...a, 255, ...b, 255],
                                      0, 0, 2, 1, 0, 0, 100, 50];
  const first = await draw([texture(1, [255, 0, 0], [0, 0, 255])], [[20, 25], [80, 25], [50, 75]]);
  assert.deepEqual(first, [red, [0, 0, 255], none]);
  const same = await draw([texture(1, [0, 255, 0], [0, 255, 0])], [[20, 25]]);
  assert.deepEqual(same, [red], 'the same version is not uploaded again');
  const moved = await draw([texture(2, [0, 255, 0], [0, 255, 0])], [[20, 25]]);
  assert.deepEqual(moved, [[0, 255, 0]]);
});

test('text is measured in DejaVu Sans and drawn inside its line box', async () => {
  const metrics = await app.page.evaluate(() => ({
    font: document.fonts.check('32px "DejaVu Sans"'),
    line: Module.pm.canvas.lineHeight(100, false),
    wide: Module.pm.canvas.measure('MMMM', 32, false),
    narrow: Module.pm.canvas.measure('iiii', 32, false),
    bold: Module.pm.canvas.measure('MMMM', 32, true),
  }));
  assert.equal(metrics.font, true, 'the web font is loaded');
  // DejaVu Sans: ascent 0.928 + descent 0.236 of the size.
  assert.ok(Math.abs(metrics.line - 116.4) < 1, `line height ${metrics.line}`);
  assert.ok(metrics.wide > 3 * metrics.narrow && metrics.bold > metrics.wide);
  const [ink, below] = await draw([['text', 'MMMM', 0, 0, 60, true, 0xffffffff]], [[8, 40], [8, 90]]);
  assert.ok(ink[0] > 200, `ink inside the line box: ${ink}`);
  assert.deepEqual(below, none);
});
