// The design file vortell.txt in the browser's storage (localStorage), byte
// for byte (one character per byte), and what other tabs of the same page do
// to it: a save in one tab is seen by the others through the storage event.
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.storage = (() => {
  const kDesignKey = 'vortell.txt';

  function bytesToText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 4096) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    }
    return text;
  }

  function textToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  // The stored design, or null when there is none (or no storage at all).
  function read() {
    try {
      const text = window.localStorage.getItem(kDesignKey);
      return text === null ? null : textToBytes(text);
    } catch (e) {
      return null;
    }
  }

  // "812 KB", "8.0 MB".
  function sizeText(count) {
    return count < 1024 * 1024 ? Math.ceil(count / 1024) + ' KB'
                               : (count / (1024 * 1024)).toFixed(1) + ' MB';
  }

  // Stores bytes as the design. Returns null when kept, else why not, in
  // words that follow "not kept: "; what was stored before stays as it was.
  function write(bytes) {
    try {
      window.localStorage.setItem(kDesignKey, bytesToText(bytes));
      return null;
    } catch (e) {
      if (e.name === 'QuotaExceededError' || e.code === 22) {
        return 'this browser has no room for a design of ' + sizeText(bytes.length) +
            ' (it keeps a few megabytes for a page)';
      }
      return 'this browser keeps nothing for this page (' + e.message + ')';
    }
  }

  function sameBytes(a, b) {
    if (a === null || b === null || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Calls changed() whenever another tab of the page stores a design.
  function onChangedElsewhere(changed) {
    window.addEventListener('storage', (event) => {
      if (event.key === kDesignKey || event.key === null) changed();
    });
  }

  return { kDesignKey, read, write, sameBytes, onChangedElsewhere };
})();
