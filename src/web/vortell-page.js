// The web page's half of Vortell: it runs the program (vortell.js, built
// with emscripten) and gives it a screen, keys, a bell and its design file.
// The program's platform calls the hooks that hooksFor() makes for its run.
// The rooms beside this file hold the rest: page-storage.js (the design in
// the browser), page-keys.js (the keyboard and the on-screen keys),
// page-screen.js (the canvas and its text for screen readers),
// page-controls.js (the buttons), page-program.js (the WebAssembly and the
// design check) and page-worker.js (offline use).
//
// Each run reads vortell.txt from the browser's storage into its working
// folder; the page stores the file again only when the run has saved it
// (the file is a new one). A design opened from the disk is kept only when
// a run would plan with it (the program plans it, picture and all, as a run
// does) and the browser has room for it, and starts a run with it; the run under way ends unseen, so it cannot save
// over the design opened after it read its own. The example design is kept
// at the first visit, and comes back at "Back to the example".
//
// For tests and for anyone watching from outside, window.vortell tells what
// the program is doing: state ("loading", "running", "waiting" for a key,
// "ended"), prompts (how many prompts began on the picture), promptPicture
// (the canvas's pixels when the last of them began; kept only when the
// watcher asks for it by setting window.vortellKeepPromptPictures to true
// before the page's script runs, as a copy of the canvas at every prompt
// costs the weaver time), exitStatus and firstPromptAt (when the page's
// first prompt began, in milliseconds from the start of loading the page).
'use strict';

(() => {
  const { storage, keys, screen, controls, worker, program } = window.VortellRooms;
  const kFolder = '/vortell';
  const kDesignPath = kFolder + '/' + storage.kDesignKey;

  const status = { state: 'loading', prompts: 0, promptPicture: null, exitStatus: null,
                   firstPromptAt: null };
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
          (status.state === 'waiting' && keys.waiting() === 0 && status.prompts >= w.prompts);
      if (done) w.resolve({ state: status.state, prompts: status.prompts });
      return !done;
    });
  }
  keys.onChange = tell;

  let example = null;

  // ---- the design that runs read and save ----

  let run = null;  // the run under way: { module, read (bytes), file (stat) }

  // Stores the run's design file when the run has saved it since it was
  // last looked at. The page's own read of it is no read of the run's.
  function keepSavedDesign(current) {
    if (current.module === null) return;  // stopped before it had its file
    let stat;
    try {
      stat = current.module.FS.stat(kDesignPath);
    } catch (e) {
      return;
    }
    if (stat.ino === current.file.ino && stat.mtime.getTime() === current.file.mtime.getTime()) {
      return;
    }
    current.file = stat;
    current.pageReads = true;
    let bytes;
    try {
      bytes = current.module.FS.readFile(kDesignPath);
    } finally {
      current.pageReads = false;
    }
    const before = storage.read();
    const failure = storage.write(bytes);
    if (failure !== null) {
      controls.say('The save is not kept in this browser: ' + failure +
                   '. The design kept before stays; Download design gives that one.');
      return;
    }
    controls.say(before !== null && !storage.sameBytes(before, current.read)
      ? 'Saved: this replaced a design saved in another tab since this run read it.'
      : 'Saved in this browser.');
    current.read = bytes;
  }

  // A design saved in another tab: the run's file becomes it, so the run's
  // next read (at its next run) reads it; that is no save of this run's.
  storage.onChangedElsewhere(() => {
    const stored = storage.read();
    if (run !== null && run.module !== null && stored !== null) {
      run.module.FS.writeFile(kDesignPath, stored);
      run.file = run.module.FS.stat(kDesignPath);
    }
    controls.say(run !== null
      ? 'A design was saved in another tab: the next run reads it.'
      : 'A design was saved in another tab: Start again reads it.');
  });

  // Notes what the run reads whenever the program opens its design file to
  // read it (at the start of each of its runs).
  function watchReads(mine, fs) {
    const open = fs.open;
    let reading = false;
    fs.open = function openWatched(path, flags, ...rest) {
      const stream = open.call(this, path, flags, ...rest);
      const forReading = typeof flags === 'number' ? (flags & 3) === 0 : flags === 'r';
      if (!reading && !mine.pageReads && forReading && stream.path === kDesignPath) {
        reading = true;
        try {
          mine.read = fs.readFile(kDesignPath);
        } finally {
          reading = false;
        }
      }
      return stream;
    };
  }

  // ---- running the program ----

  const turns = new MessageChannel();
  let turnWaiters = [];
  turns.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    for (const wake of waiters) wake();
  };
  const never = new Promise(() => {});

  // The hooks of one run's platform; a run that has been ended (by an
  // opened design) gets no more turns and shows nothing.
  function hooksFor(mine) {
    const live = () => run === mine;
    return {
      screenText(text) { if (live()) screen.showText(text); },
      present(rgba, x, y, width, height) { if (live()) screen.present(rgba, x, y, width, height); },
      promptBegins(withPicture) {
        if (live() && withPicture) {
          if (keepPromptPictures) status.promptPicture = screen.pixels();
          status.prompts += 1;
          if (status.firstPromptAt === null) status.firstPromptAt = performance.now();
        }
      },
      takePress() { return live() ? keys.take() : null; },
      discardPresses() { if (live()) keys.discard(); },
      pressArrives() {
        if (!live()) return never;
        keepSavedDesign(mine);
        if (keys.waiting() > 0) return Promise.resolve();
        setState('waiting');
        return keys.next().then(() => { if (live()) setState('running'); });
      },
      yieldTurn() {
        if (!live()) return never;
        return new Promise((resolve) => {
          turnWaiters.push(() => { if (live()) resolve(); });
          turns.port2.postMessage(0);
        });
      },
      programEnded(exitStatus, explanation) { if (live()) ended(exitStatus, explanation); },
      offerSheetKey(offered) { if (live()) controls.offerSheet(offered); },
      letterPaper() { return controls.letterPaper(); },
      download(name, bytes, type) { if (live()) controls.download(new Blob([bytes], { type }), name); },
      notice(text) { if (live()) controls.say(text); },
      bell(hertz, milliseconds, level) {
        const audio = keys.sound();
        if (!live() || audio === null) return;
        const gain = new GainNode(audio, { gain: level });
        const tone = new OscillatorNode(audio, { type: 'square', frequency: hertz });
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + milliseconds / 1000);
      },
    };
  }

  // The end of the run under way; explanation says in plain words what it
  // ended on, where that was a design it could not plan (the screen of such
  // an end is cleared at once).
  function ended(exitStatus, explanation = '') {
    keepSavedDesign(run);
    run = null;
    keys.close();
    status.exitStatus = exitStatus;
    controls.offerSheet(false);
    setState('ended');
    controls.say('The planner has ended' + (explanation ? ': ' + explanation : '') +
                 '. Start again (Enter) plans the design kept in this browser.');
    controls.showEnded(true);
  }

  // Starts a run with the stored design (the example, if there is none);
  // the run under way, if any, ends unseen.
  function start() {
    keys.close();
    keys.open();
    controls.showEnded(false);
    controls.offerSheet(false);
    status.prompts = 0;
    status.promptPicture = null;
    status.exitStatus = null;
    setState('running');
    let design = storage.read();
    if (design === null) {
      design = example;
      const failure = storage.write(design);
      if (failure !== null) controls.say('The example design is not kept: ' + failure + '.');
    }
    const mine = { module: null, read: design, file: null, pageReads: false };
    run = mine;
    screen.clear();
    screen.focus();
    program.start({
      vortellPage: hooksFor(mine),
      preRun: [(module) => {
        mine.module = module;
        module.FS.mkdir(kFolder);
        module.FS.chdir(kFolder);
        module.FS.writeFile(storage.kDesignKey, design);
        mine.file = module.FS.stat(kDesignPath);
        watchReads(mine, module.FS);
      }],
      onAbort: (what) => {
        if (run !== mine) return;
        controls.say('Vortell stopped: ' + what);
        ended(null);
      },
    });
  }

  // ---- what the buttons ask ----

  keys.attachKeyboard({
    screen: screen.canvas,
    picture: savePicture,
    toControls: controls.focusFirst,
    toScreen: screen.focus,
  });
  keys.buildOnScreenKeys(document.getElementById('keys'), {
    say: controls.say,
    // After the end, the on-screen Enter is Start again's, as the bar says.
    idleEnter() { if (status.state === 'ended') startAgain(); },
  });

  function timeName(when) {
    const two = (n) => String(n).padStart(2, '0');
    return 'vortell-' + when.getFullYear() + two(when.getMonth() + 1) + two(when.getDate()) +
        '-' + two(when.getHours()) + two(when.getMinutes()) + two(when.getSeconds()) + '.png';
  }

  function savePicture() {
    const name = timeName(new Date());
    screen.picture((blob) => { if (blob) controls.download(blob, name); });
  }

  function startAgain() {
    controls.say('');
    start();
  }

  controls.attach({
    async openDesign(bytes, name) {
      // Kept only when a run would plan with it, and when the browser has
      // room for it; else the design kept before stays.
      const why = await program.refusal(bytes) || storage.write(bytes);
      if (why !== null) {
        controls.say(name + ' is not kept: ' + why + '. The design kept in this browser stays.');
        screen.focus();
        return;
      }
      controls.say('Opened ' + name + '.');
      start();
    },
    backToExample() {
      const failure = storage.write(example);
      controls.say(failure !== null ? 'The example design is not kept: ' + failure + '.'
                                    : 'The example design is back.');
      if (failure === null) start();
    },
    startAgain,
    press: keys.press,
    design: () => storage.read(),
    picture() {
      savePicture();
      screen.focus();
    },
    toScreen: screen.focus,
  });

  window.addEventListener('focus', () => { if (run !== null) screen.focus(); });
  screen.canvas.addEventListener('pointerdown', () => screen.focus());
  worker.register(controls.say);

  program.ready().then((design) => {
    example = design;
    start();
  }, (failure) => controls.say('Vortell could not be loaded: ' + failure.message));
})();
