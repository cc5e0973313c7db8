// The program's screen in the page: the canvas that shows its 640 by 480
// pixels, as large as the room for it allows, and the copy of its text rows
// that screen readers read (a live region of one element a row, whose
// changed rows are updated at every key wait).
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.screen = (() => {
  const kWidth = 640;
  const kHeight = 480;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const textCopy = document.getElementById('screen-text');

  // The screen as large as the stage allows at its aspect (4 by 3), in
  // whole device pixels; nearest-neighbour scaling keeps every pixel sharp
  // at any scale. Where there are fewer device pixels than the screen's,
  // the browser scales it down smoothly instead, so that no row of a
  // letter is dropped.
  function fit() {
    const stage = canvas.parentElement;
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(stage.clientWidth / kWidth, stage.clientHeight / kHeight);
    const across = Math.max(4, Math.floor((kWidth * room * ratio) / 4) * 4);
    canvas.classList.toggle('reduced', across < kWidth);
    canvas.style.width = (across / ratio) + 'px';
    canvas.style.height = ((across * 3) / 4 / ratio) + 'px';
  }

  // The program's pixels (all 640 by 480 of them, in an image over its own
  // bytes: no copy, nothing to allocate and collect), of which the rectangle
  // given has changed: only that goes to the canvas.
  function present(rgba, x, y, width, height) {
    const bytes = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    context.putImageData(new ImageData(bytes, kWidth, kHeight), 0, 0, x, y, width, height);
  }

  // Opaque black, as a run's first picture expects to find the canvas.
  function clear() {
    context.fillStyle = '#000';
    context.fillRect(0, 0, kWidth, kHeight);
  }

  function pixels() { return context.getImageData(0, 0, kWidth, kHeight).data; }

  // The text copy holds one element for each of the screen's 30 rows; only
  // a row whose text has changed is written, so a screen reader announces
  // what changed (the typed number's row at a key, a new screen's rows).
  const kRows = 30;
  const rowCopies = Array.from({ length: kRows }, () => {
    const row = document.createElement('div');
    textCopy.appendChild(row);
    return row;
  });
  function showText(text) {
    const rows = text.split('\n');
    rowCopies.forEach((row, i) => {
      const line = rows[i] ?? '';
      if (row.textContent !== line) row.textContent = line;
    });
  }

  function focus() { canvas.focus({ preventScroll: true }); }

  // The canvas as a PNG file, to the callback (null where it failed).
  function picture(done) { canvas.toBlob(done, 'image/png'); }

  // A resize observer also tells of the stage's first size, as the page is
  // first laid out (before it is painted): fitted then, the screen costs
  // the loading page no layout of its own.
  window.addEventListener('resize', fit);
  if (typeof ResizeObserver === 'function') new ResizeObserver(fit).observe(canvas.parentElement);
  else fit();

  return { canvas, present, clear, pixels, showText, focus, picture };
})();
