// The web page's half of Vortell: it runs the program (vortell.js, built
// with emscripten) and gives it a screen, keys, a bell and its design file.
// The program's platform calls the hooks that hooksFor() makes for its run.
// The rooms beside this file hold the rest: page-storage.js (the designs in
// the browser), page-keys.js (the keyboard and the on-screen keys),
// page-screen.js (the canvas and its text for screen readers),
// page-controls.js (the buttons), page-program.js (the WebAssembly and the
// design check) and page-worker.js (offline use).
//
// The browser keeps several designs; a tab plans one of them. Each run
// reads it from the browser's storage into its working folder as
// vortell.txt; the page stores the file again, as that design, only when
// the run has saved it (the file is a new one). The sheet's settings the
// browser keeps lie beside it as vortell-sheet.txt, for the run's sheets. A design opened from the
// disk is kept, as a new design, only when a run would plan with it (the
// program plans it, picture and all, as a run does) and the browser has
// room for it, and a run starts with it. Choosing another design, or a new
// one, starts a run with it too; the run under way ends unseen, so it cannot
// save over a design after another was chosen. The example design is the
// first design at the first visit, and comes back at "Back to the example".
//
// For tests and for anyone watching from outside, window.vortell tells what
// the program is doing: state ("loading", "running", "waiting" for a key,
// "ended"), prompts (how many prompts began on the picture), promptPicture
// (the canvas's pixels when the last of them began; kept only when the
// watcher asks for it by setting window.vortellKeepPromptPictures to true
// before the page's script runs, as a copy of the canvas at every prompt
// costs the weaver time), exitStatus, firstPromptAt (when the page's
// first prompt began, in milliseconds from the start of loading the page)
// and rehearsed() (a promise that settles once the unseen run that warms the
// program up has ended; see page-program.js).
'use strict';

(() => {
  const { storage, keys, screen, controls, worker, program } = window.VortellRooms;
  const kFolder = '/vortell';
  const kDesignFile = 'vortell.txt';  // the program's design file, in its working folder
  const kDesignPath = kFolder + '/' + kDesignFile;
  // The sheet's settings the browser keeps, beside the design file as on
  // the desktop: the program's sheet reads them at each sheet.
  const kSettingsPath = kFolder + '/vortell-sheet.txt';

  const status = { state: 'loading', prompts: 0, promptPicture: null, exitStatus: null,
                   firstPromptAt: null, rehearsed: program.whenRehearsed };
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

  // The run under way: { key (of the design it plans), module, read (the
  // bytes it read), file (stat) }.
  let run = null;

  const nameOf = (key) => storage.named(key)?.name ?? kDesignFile;
  const showDesigns = () => controls.showDesigns(storage.list(), run !== null ? run.key : storage.current());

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
    const before = storage.read(current.key);
    const listed = storage.named(current.key) !== null;
    const failure = storage.write(current.key, bytes, current.name);
    if (failure !== null) {
      controls.say('The save is not kept in this browser: ' + failure +
                   '. The design kept before stays; Download design gives that one.');
      return;
    }
    if (!listed) {
      controls.say(`Saved: "${current.name}", deleted in another tab since this run read it, ` +
                   'is kept again.');
      showDesigns();
    } else {
      controls.say(before !== null && !storage.sameBytes(before, current.read)
        ? 'Saved: this replaced a design saved in another tab since this run read it.'
        : 'Saved in this browser.');
    }
    current.read = bytes;
  }

  // Another tab changed the designs. A save of the design this tab plans:
  // the run's file becomes it, so the run's next read (at its next run)
  // reads it; that is no save of this run's. The list: shown anew, and the
  // bar says when the design planned here was deleted there.
  storage.onChangedElsewhere((key) => {
    showDesigns();
    if (key === storage.kListKey || key === null) {
      if (run !== null && storage.named(run.key) === null) {
        controls.say(`"${run.name}" was deleted in another tab; a save here keeps it again.`);
      }
      return;
    }
    if (key !== (run !== null ? run.key : storage.current())) return;
    const stored = storage.read(key);
    if (stored === null) return;  // deleted there: the list's change tells of it
    if (run !== null && run.module !== null) {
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

  // ---- the sheet's settings ----

  // Puts the settings kept (text) into the run's folder, or takes them away
  // where none are kept.
  function giveSettings(module, text) {
    if (text !== null) {
      module.FS.writeFile(kSettingsPath, text);
    } else {
      try {
        module.FS.unlink(kSettingsPath);
      } catch (e) {
        // There were none.
      }
    }
  }

  controls.showSettings(storage.settings());
  storage.onSettingsChangedElsewhere((text) => {
    controls.showSettings(text);
    if (run !== null && run.module !== null) giveSettings(run.module, text);
    controls.say('Sheet settings were saved in another tab: the next sheet uses them.');
  });

  // Keeps the settings text when the sheet takes it and the browser has
  // room for it, and gives it to the run; true when kept. Refused, the
  // settings kept before stay and the bar says why.
  async function saveSettings(text) {
    const why = await program.settingsRefusal(text);
    const failure = why !== '' ? why : storage.keepSettings(text);
    if (failure !== null) {
      controls.say('The sheet settings are not kept: ' + failure +
                   '. The settings kept before stay.');
      return false;
    }
    if (run !== null && run.module !== null) giveSettings(run.module, text);
    controls.say('Sheet settings saved in this browser: the next sheet uses them.');
    return true;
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
          // Once the weaver is past the first screen, not while the page
          // loads: the plan comes several screens later.
          if (status.prompts === 2) program.warm(example);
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
      bell(hertz, milliseconds, level) { if (live()) keys.bell(hertz, milliseconds, level); },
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

  // Starts a run with the design this tab plans (the example, kept as the
  // first design, if there is none); the run under way, if any, ends unseen.
  function start() {
    keys.close();
    keys.open();
    controls.showEnded(false);
    controls.offerSheet(false);
    status.prompts = 0;
    status.promptPicture = null;
    status.exitStatus = null;
    setState('running');
    let key = storage.current();
    let design = key !== null ? storage.read(key) : null;
    if (design === null) {
      design = example;
      const added = storage.add(kDesignFile, design);
      if (added.failure) controls.say('The example design is not kept: ' + added.failure + '.');
      key = added.key ?? 'vortell.txt';
    }
    storage.choose(key);
    const mine = { key, name: nameOf(key), module: null, read: design, file: null,
                   pageReads: false };
    run = mine;
    showDesigns();
    screen.clear();
    screen.focus();
    program.start({
      vortellPage: hooksFor(mine),
      preRun: [(module) => {
        mine.module = module;
        module.FS.mkdir(kFolder);
        module.FS.chdir(kFolder);
        module.FS.writeFile(kDesignFile, design);
        mine.file = module.FS.stat(kDesignPath);
        giveSettings(module, storage.settings());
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

  // Plans the design of key from now on, in a new run.
  function plan(key, notice) {
    storage.choose(key);
    controls.say(notice);
    start();
  }

  // What the design the tab plans is: its key and name.
  const planned = () => {
    const key = run !== null ? run.key : storage.current();
    return { key, name: nameOf(key) };
  };

  // The name of a copy: "mine (2).txt", the first number no design has.
  function freeName(name) {
    const taken = new Set(storage.list().map((d) => d.name));
    if (!taken.has(name)) return name;
    const [, stem, ending] = /^(.*?)((?:\.txt)?)$/i.exec(name);
    let n = 2;
    while (taken.has(`${stem} (${n})${ending}`)) ++n;
    return `${stem} (${n})${ending}`;
  }

  controls.attach({
    async openDesign(bytes, name) {
      // Kept, as a new design, only when a run would plan with it and the
      // browser has room for it; else the designs stay as they were.
      const why = await program.refusal(bytes);
      const added = why === '' ? storage.add(freeName(name), bytes) : { failure: why };
      if (added.failure) {
        controls.say(name + ' is not kept: ' + added.failure +
                     '. The design kept in this browser stays.');
        screen.focus();
        return;
      }
      plan(added.key, 'Opened ' + name + '.');
    },
    chooseDesign(key) { plan(key, `Planning "${nameOf(key)}".`); },
    newDesign() {
      const added = storage.add(freeName('example.txt'), example);
      if (added.failure) controls.say('The example design is not kept: ' + added.failure + '.');
      else plan(added.key, `"${nameOf(added.key)}", a new design from the example.`);
    },
    currentName: () => planned().name,
    renameDesign(name) {
      const { key, name: old } = planned();
      const failure = storage.rename(key, name);
      if (run !== null && run.key === key) run.name = name;
      controls.say(failure !== null ? 'The name is not kept: ' + failure + '.'
                                    : `"${old}" is now "${name}".`);
      showDesigns();
      screen.focus();
    },
    duplicateDesign() {
      const { key, name } = planned();
      const bytes = storage.read(key);
      const added = bytes !== null ? storage.add(freeName(name), bytes)
                                   : { failure: 'the design is no longer kept' };
      if (added.failure) controls.say('The copy is not kept: ' + added.failure + '.');
      else plan(added.key, `"${nameOf(added.key)}", a copy of "${name}".`);
    },
    deleteDesign() {
      const { key, name } = planned();
      const failure = storage.remove(key);
      if (failure !== null) {
        controls.say('Nothing is deleted: ' + failure + '.');
        return;
      }
      const next = storage.current();
      plan(next, `"${name}" is deleted; planning "${nameOf(next)}".`);
    },
    backToExample() {
      const { key, name } = planned();
      const failure = storage.write(key, example, name);
      if (failure !== null) controls.say('The example design is not kept: ' + failure + '.');
      else plan(key, 'The example design is back.');
    },
    startAgain,
    press: keys.press,
    design() {
      const { key, name } = planned();
      const bytes = key !== null ? storage.read(key) : null;
      return bytes !== null ? { bytes, name } : null;
    },
    picture() {
      savePicture();
      screen.focus();
    },
    saveSettings,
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
