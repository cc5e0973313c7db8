// The web page's half of Vortell: it runs the program (vortell.js, built
// with emscripten) and gives it a screen, a keyboard, a bell and its design
// file. The program's platform calls the hooks of `page` below.
//
// The design file vortell.txt lives in the browser's storage (localStorage),
// byte for byte; a first visit starts with the example design. The program
// reads and writes it in its working folder, and the page stores it again
// whenever the program waits for a key and when it ends, so a save at the
// save prompt survives a reload.
//
// At the save and another-run prompts the "Plan sheet" button presses the
// program's sheet key (F9), which makes the PDF of the plan on the screen and
// hands it here to download; the paper beside it starts as the browser's
// locale has it (US Letter in the Americas that use it, A4 elsewhere).
//
// For tests and for anyone watching from outside, window.vortell tells what
// the program is doing: state ("loading", "running", "waiting" for a key,
// "ended"), prompts (how many prompts began on the picture), promptPicture
// (the canvas's pixels when the last of them began; kept only when the
// watcher asks for it by setting window.vortellKeepPromptPictures to true
// before the page's script runs, as a copy of the canvas at every prompt
// costs the weaver time) and exitStatus.
'use strict';

(() => {
  const kWidth = 640;
  const kHeight = 480;
  const kDesignKey = 'vortell.txt';
  const kFolder = '/vortell';

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const textScreen = document.getElementById('text-screen');
  const notice = document.getElementById('notice');
  const startAgain = document.getElementById('start-again');
  const sheetButton = document.getElementById('sheet');
  const paperChoice = document.getElementById('paper');

  const status = { state: 'loading', prompts: 0, promptPicture: null, exitStatus: null };
  const keepPromptPictures = window.vortellKeepPromptPictures === true;
  window.vortell = status;
  let watchers = [];
  // A promise that settles once the program has taken every key typed and
  // waits for the next, with at least `prompts` prompts begun on the picture,
  // or once it has ended.
  status.settled = (prompts) => new Promise((resolve) => {
    watchers.push({ prompts, resolve });
    tell();
  });
  function setState(state) {
    status.state = state;
    tell();
  }
  function tell() {
    watchers = watchers.filter((w) => {
      const done = status.state === 'ended' ||
          (status.state === 'waiting' && presses.length === 0 && status.prompts >= w.prompts);
      if (done) w.resolve({ state: status.state, prompts: status.prompts });
      return !done;
    });
  }

  // ---- the design in the browser's storage, as bytes ----

  function storedDesign() {
    let text = null;
    try {
      text = window.localStorage.getItem(kDesignKey);
    } catch (e) {
      text = null;
    }
    if (text === null) return null;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  function storeDesign(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 4096) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    }
    try {
      window.localStorage.setItem(kDesignKey, text);
      return true;
    } catch (e) {
      say('This browser did not keep the design: ' + e.message);
      return false;
    }
  }

  function sameBytes(a, b) {
    if (a === null || b === null || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  let program = null;  // the running program's module, while it runs

  // Stores the program's design file when it differs from the stored one.
  function keepDesign() {
    if (program === null) return;
    let bytes;
    try {
      bytes = program.FS.readFile(kFolder + '/' + kDesignKey);
    } catch (e) {
      return;  // no file: nothing to keep
    }
    if (!sameBytes(bytes, storedDesign())) storeDesign(bytes);
  }

  function say(text) { notice.textContent = text; }

  // ---- the screen ----

  let displayOpen = false;
  let frame = null;  // the ImageData that carries the program's pixels to the canvas

  function fitScreen() {
    const stage = canvas.parentElement;
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / kWidth,
                                                  stage.clientHeight * ratio / kHeight)));
    canvas.style.width = (kWidth * scale / ratio) + 'px';
    canvas.style.height = (kHeight * scale / ratio) + 'px';
  }

  function focusScreen() {
    (displayOpen ? canvas : textScreen).focus({ preventScroll: true });
  }

  function showDisplay(open) {
    displayOpen = open;
    canvas.hidden = !open;
    textScreen.hidden = open;
    fitScreen();
    focusScreen();
  }

  function timeName(when) {
    const two = (n) => String(n).padStart(2, '0');
    return 'vortell-' + when.getFullYear() + two(when.getMonth() + 1) + two(when.getDate()) +
        '-' + two(when.getHours()) + two(when.getMinutes()) + two(when.getSeconds()) + '.png';
  }

  // The address of the last download is let go at the next one: let go at
  // once, the browser may not have started to fetch it.
  let lastDownload = null;

  function download(blob, name) {
    if (lastDownload !== null) URL.revokeObjectURL(lastDownload);
    lastDownload = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = lastDownload;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  function savePicture() {
    const name = timeName(new Date());
    canvas.toBlob((blob) => { if (blob) download(blob, name); }, 'image/png');
  }

  // ---- the keyboard and the bell ----

  let presses = [];
  let pressWaiter = null;
  let audio = null;
  let tone = null;
  let printScreenDown = false;

  function wakeAudio() {
    // Browsers allow sound only after the first key or click.
    try {
      if (audio === null) audio = new AudioContext();
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
  }

  // A key press for the program; wakes it if it waits for one.
  function press(key) {
    presses.push(key);
    if (pressWaiter !== null) {
      const wake = pressWaiter;
      pressWaiter = null;
      wake();
    }
  }

  document.addEventListener('keydown', (event) => {
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement ||
        event.isComposing) {
      return;
    }
    if (event.metaKey) return;  // the browser's own shortcuts
    event.preventDefault();
    wakeAudio();
    if (event.key === 'PrintScreen' || event.key === 'F12') {
      printScreenDown = event.key === 'PrintScreen';
      savePicture();
      return;
    }
    press({ key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey,
            meta: event.metaKey });
  });
  document.addEventListener('keyup', (event) => {
    // Some systems take Print Screen for themselves and give only its release.
    if (event.key === 'PrintScreen') {
      if (!printScreenDown) savePicture();
      printScreenDown = false;
    }
  });

  const turns = new MessageChannel();
  let turnWaiters = [];
  turns.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    for (const wake of waiters) wake();
  };

  // The hooks the program's platform calls.
  const page = {
    textClear() { textScreen.textContent = ''; },
    textWrite(text) {
      textScreen.textContent += text.replace(/\r\n/g, '\n').replace(/[\r\x07]/g, '');
    },
    openDisplay() { showDisplay(true); },
    closeDisplay() { showDisplay(false); },
    present(rgba) {
      // One image for every present: no 1.2 MB to allocate and collect each time.
      if (frame === null) frame = new ImageData(kWidth, kHeight);
      frame.data.set(rgba);
      context.putImageData(frame, 0, 0);
    },
    promptBegins(withPicture) {
      if (withPicture) {
        if (keepPromptPictures) {
          status.promptPicture = context.getImageData(0, 0, kWidth, kHeight).data;
        }
        status.prompts += 1;
      }
    },
    takePress() { return presses.length > 0 ? presses.shift() : null; },
    discardPresses() { presses = []; },
    pressArrives() {
      keepDesign();
      if (presses.length > 0) return Promise.resolve();
      setState('waiting');
      return new Promise((resolve) => {
        pressWaiter = () => {
          setState('running');
          resolve();
        };
      });
    },
    yieldTurn() {
      return new Promise((resolve) => {
        turnWaiters.push(resolve);
        turns.port2.postMessage(0);
      });
    },
    programEnded(exitStatus) { ended(exitStatus); },
    offerSheetKey(offered) { sheetButton.disabled = !offered; },
    letterPaper() { return paperChoice.value === 'letter'; },
    download(name, bytes, type) { download(new Blob([bytes], { type }), name); },
    notice(text) { say(text); },
    bell(hertz, milliseconds, level) {
      if (audio === null || audio.state !== 'running') return;
      if (tone !== null) tone.stop();
      const gain = new GainNode(audio, { gain: level });
      tone = new OscillatorNode(audio, { type: 'square', frequency: hertz });
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + milliseconds / 1000);
    },
  };

  // ---- running the program ----

  let wasmBinary = null;
  let example = null;

  function ended(exitStatus) {
    keepDesign();
    program = null;
    presses = [];
    pressWaiter = null;
    status.exitStatus = exitStatus;
    sheetButton.disabled = true;
    setState('ended');
    startAgain.hidden = false;
    startAgain.focus();
  }

  function start() {
    startAgain.hidden = true;
    setState('running');
    status.prompts = 0;
    status.promptPicture = null;
    status.exitStatus = null;
    textScreen.textContent = '';
    showDisplay(false);
    let design = storedDesign();
    if (design === null) {
      design = example;
      storeDesign(design);
    }
    createVortell({
      vortellPage: page,
      wasmBinary,
      noInitialRun: false,
      preRun: [(module) => {
        program = module;
        module.FS.mkdir(kFolder);
        module.FS.chdir(kFolder);
        module.FS.writeFile(kDesignKey, design);
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => {
        say('Vortell stopped: ' + what);
        ended(null);
      },
    });
  }

  // ---- the buttons ----

  document.getElementById('design-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    focusScreen();
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!storeDesign(bytes)) return;
    if (program !== null) program.FS.writeFile(kFolder + '/' + kDesignKey, bytes);
    say('Opened ' + file.name + (program !== null ? '; the next run reads it.' : '.'));
  });

  document.getElementById('download-design').addEventListener('click', () => {
    keepDesign();
    const bytes = storedDesign();
    if (bytes !== null) download(new Blob([bytes], { type: 'text/plain' }), kDesignKey);
    focusScreen();
  });

  document.getElementById('picture').addEventListener('click', () => {
    savePicture();
    focusScreen();
  });

  sheetButton.addEventListener('click', () => {
    press({ key: 'F9', code: 'F9', ctrl: false, alt: false, meta: false });
    focusScreen();
  });

  // US Letter where the browser's region uses it, A4 elsewhere.
  const kLetterRegions = ['US', 'CA', 'MX', 'CL', 'CO', 'VE', 'PH', 'PR', 'GT', 'PA', 'CR', 'DO',
                          'SV', 'NI', 'BZ'];
  try {
    const region = new Intl.Locale(navigator.language).maximize().region;
    paperChoice.value = kLetterRegions.includes(region) ? 'letter' : 'a4';
  } catch (e) {
    paperChoice.value = 'a4';
  }
  paperChoice.addEventListener('change', focusScreen);

  startAgain.addEventListener('click', () => {
    say('');
    start();
  });

  window.addEventListener('resize', fitScreen);
  window.addEventListener('focus', focusScreen);
  document.addEventListener('mouseup', (event) => {
    if (!(event.target instanceof HTMLButtonElement || event.target instanceof HTMLLabelElement ||
          event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement)) {
      focusScreen();
    }
  });

  Promise.all([
    fetch('vortell.wasm').then((r) => r.arrayBuffer()),
    fetch('example-design.txt').then((r) => r.arrayBuffer()),
  ]).then(([binary, design]) => {
    wasmBinary = binary;
    example = new Uint8Array(design);
    start();
  }, (failure) => say('Vortell could not be loaded: ' + failure.message));
})();
