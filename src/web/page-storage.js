// The weaver's designs in the browser's storage (localStorage), each a
// vortell.txt byte for byte (one character per byte) under a key of its
// own, with a list of their keys and names; and what other tabs of the same
// page do to them: a change in one tab is seen by the others through the
// storage event. The first design lives under "vortell.txt", the key of the
// page's single design of before, so a design kept then is the first of
// the list now. Which design a tab plans is the tab's own (sessionStorage),
// and the last one chosen is the next visit's.
//
// Every change keeps the storage whole: a design's bytes are written before
// the list names it and the list lets go of it before they are removed, so
// the list never names a design that is not there; a write the browser has
// no room for changes nothing.
//
// Beside the designs, one text of the plan sheet's settings (the lines of
// the desktop program's vortell-sheet.txt), under a key of its own that is
// no design's.
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.storage = (() => {
  const kFirstKey = 'vortell.txt';
  const kListKey = 'vortell.designs';
  const kLastKey = 'vortell.last';
  const kKeyPrefix = 'vortell.design.';
  const kSettingsKey = 'vortell-sheet.txt';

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

  // "812 KB", "8.0 MB".
  function sizeText(count) {
    return count < 1024 * 1024 ? Math.ceil(count / 1024) + ' KB'
                               : (count / (1024 * 1024)).toFixed(1) + ' MB';
  }

  // Why a write (of what, "a design") failed, in words that follow "not kept: ".
  function whyNot(e, count, what) {
    if (e.name === 'QuotaExceededError' || e.code === 22) {
      return 'this browser has no room for ' + what + ' of ' + sizeText(count) +
          ' (it keeps a few megabytes for a page)';
    }
    return 'this browser keeps nothing for this page (' + e.message + ')';
  }

  function get(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }

  // Stores text under key; null when kept, else why not.
  function put(key, text, what = 'a design') {
    try {
      window.localStorage.setItem(key, text);
      return null;
    } catch (e) {
      return whyNot(e, text.length, what);
    }
  }

  function drop(key) {
    try {
      window.localStorage.removeItem(key);
    } catch (e) {
      // Nothing kept, nothing to remove.
    }
  }

  // The designs, in order: [{ key, name }]. Before any list was kept, the
  // first design (if there is one) is the whole list.
  function list() {
    try {
      const kept = JSON.parse(get(kListKey));
      if (Array.isArray(kept)) {
        return kept.filter((d) => d && typeof d.key === 'string' && typeof d.name === 'string' &&
                                  d.key.startsWith('vortell.'));
      }
    } catch (e) {
      // A list that does not read is no list.
    }
    return get(kFirstKey) !== null ? [{ key: kFirstKey, name: 'vortell.txt' }] : [];
  }
  const putList = (designs) => put(kListKey, JSON.stringify(designs));
  const named = (key) => list().find((d) => d.key === key) || null;

  // A design's bytes, or null when there is none.
  function read(key) {
    const text = get(key);
    return text === null ? null : textToBytes(text);
  }

  // Stores bytes as the design under key; a design the list has let go of
  // (deleted in another tab meanwhile) is named in it again, as name. Null
  // when kept, else why not; what was stored before stays as it was.
  function write(key, bytes, name = 'vortell.txt') {
    const failure = put(key, bytesToText(bytes));
    if (failure !== null || named(key) !== null) return failure;
    return putList([...list(), { key, name }]);
  }

  // A new design of name holding bytes, at the end of the list: its key,
  // or { failure } (nothing kept).
  function add(name, bytes) {
    const designs = list();
    let key = designs.length === 0 && get(kFirstKey) === null ? kFirstKey : null;
    while (key === null || get(key) !== null) {
      key = kKeyPrefix + Math.random().toString(36).slice(2, 10) + '.txt';
    }
    const failure = put(key, bytesToText(bytes)) ?? putList([...designs, { key, name }]);
    if (failure !== null) {
      drop(key);
      return { failure };
    }
    return { key };
  }

  function rename(key, name) {
    return putList(list().map((d) => (d.key === key ? { key, name } : d)));
  }

  function remove(key) {
    const failure = putList(list().filter((d) => d.key !== key));
    if (failure === null) drop(key);
    return failure;
  }

  // The design this tab plans: the one it chose, else the last one chosen
  // in any tab, else the first; null when there is none.
  function current() {
    const designs = list();
    let chosen = null;
    try {
      chosen = window.sessionStorage.getItem(kLastKey);
    } catch (e) {
      chosen = null;
    }
    for (const key of [chosen, get(kLastKey)]) {
      if (designs.some((d) => d.key === key)) return key;
    }
    return designs.length > 0 ? designs[0].key : null;
  }

  function choose(key) {
    try {
      window.sessionStorage.setItem(kLastKey, key);
    } catch (e) {
      // The tab forgets; the list still has it.
    }
    put(kLastKey, key);
  }

  function sameBytes(a, b) {
    if (a === null || b === null || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Calls changed(key) whenever another tab of the page changes a design
  // (its key) or the list (kListKey); null when it cleared everything.
  function onChangedElsewhere(changed) {
    window.addEventListener('storage', (event) => {
      if (event.key === null) changed(null);
      else if (event.key !== kLastKey && event.key.startsWith('vortell.')) changed(event.key);
    });
  }

  // The sheet's settings kept (text), or null when none are.
  const settings = () => get(kSettingsKey);
  // Keeps text as the sheet's settings: null when kept, else why not (the
  // settings kept before stay).
  const keepSettings = (text) => put(kSettingsKey, text, 'sheet settings');
  // Calls changed(text) whenever another tab of the page keeps settings.
  function onSettingsChangedElsewhere(changed) {
    window.addEventListener('storage', (event) => {
      if (event.key === kSettingsKey && event.newValue !== null) changed(event.newValue);
    });
  }

  return { kListKey, list, named, read, write, add, rename, remove, current, choose, sameBytes,
           onChangedElsewhere, settings, keepSettings, onSettingsChangedElsewhere };
})();
