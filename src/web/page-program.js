// The program itself: its WebAssembly, compiled once (while the page loads,
// see the page's head) for every run and for the design check, each an
// instance of its own; the example design; and the checks of a design file by
// the program's own load and of the sheet's settings by its own reader, in
// an instance that runs no dialogue. In the page
// as one file (window.vortellEmbedded) both come from inside the page.
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.program = (() => {
  const embedded = window.vortellEmbedded || null;
  const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  const compiled = window.vortellCompiled || (embedded
    ? WebAssembly.compile(bytesOf(atob(embedded.wasm)))
    : WebAssembly.compileStreaming(fetch('vortell.wasm')))
      // A server that does not call it application/wasm: compiled from the bytes.
      .catch(() => fetch('vortell.wasm').then((r) => r.arrayBuffer()).then(WebAssembly.compile));
  const example = embedded
    ? Promise.resolve(bytesOf(embedded.example))
    : (window.vortellExample || fetch('example-design.txt').then((r) => r.arrayBuffer()))
        .then((b) => new Uint8Array(b));
  let wasmModule = null;

  // Resolves to the example design once the program can start.
  function ready() {
    return Promise.all([compiled, example]).then(([module, design]) => {
      wasmModule = module;
      return design;
    });
  }

  // An instance of the program with the module options given (createVortell's).
  // REQUIRES: ready() has resolved.
  function start(options) {
    return createVortell(Object.assign({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    }, options));
  }

  // Empty when a run would plan with the design file's bytes, else what the
  // run would end on, in the command line's plain words with the program's
  // own message in brackets.
  let checker = null;
  async function refusal(bytes) {
    if (checker === null) checker = start({ noInitialRun: true, vortellPage: {} });
    const module = await checker;
    module.FS.writeFile('/vortell.txt', bytes);
    return module.ccall('vortellDesignRefusal', 'string', [], []);
  }

  // Empty when the sheet takes the settings text given (the lines of a
  // vortell-sheet.txt), else the settings reader's own message, "line 4: ...".
  async function settingsRefusal(text) {
    if (checker === null) checker = start({ noInitialRun: true, vortellPage: {} });
    const module = await checker;
    module.FS.writeFile('/vortell-sheet.txt', text);
    return module.ccall('vortellSettingsRefusal', 'string', [], []);
  }

  // Plans the design given (the example: small, so that each plan is
  // short whatever design the weaver plans) unseen, a few times over, in
  // the check's instance, while the browser is idle (vortellWarmUp, one plan
  // at a time, only as long as the idle time lasts): the plan's code, which
  // the WebAssembly's first runs find cold, is then warm (compiled for
  // speed) for the run's own plan, three to five times quicker. Only where
  // the browser tells of its idle time.
  // Meanwhile the rest of the run's way to its save prompt (the screens,
  // the plan's summary, the prompt itself), which such plans do not take:
  // see rehearse().
  const kWarmingPlans = 8;
  let warmingFrom = null;
  function warm(bytes) {
    if (warmingFrom !== null || typeof requestIdleCallback !== 'function') return;
    warmingFrom = bytes;
    let plans = 0;
    const step = (deadline) => {
      if (checker === null) checker = start({ noInitialRun: true, vortellPage: {} });
      checker.then((module) => {
        module.FS.writeFile('/vortell.txt', warmingFrom);
        do {
          module.ccall('vortellWarmUp', null, [], []);
          ++plans;
        } while (plans < kWarmingPlans && deadline.timeRemaining() > 0);
        if (plans < kWarmingPlans) requestIdleCallback(step);
      }).catch(() => {});
    };
    requestIdleCallback(step);
    rehearse(bytes);
  }

  // One unseen run of the design given (the example) in an instance of its
  // own: Enter at every screen to the save prompt, where Ctrl+C breaks it off
  // (and one more key ends it, as its last screen asks). The
  // WebAssembly compiles a function only when it is first called, and much
  // of the run's way to its save prompt is called nowhere else; rehearsed,
  // the weaver's own plan finds it compiled. A key at a time, each in a
  // task of its own (a turn of the page's event loop, so the weaver's own
  // keys are taken between them, and quick: the weaver may be quick too);
  // the run shows, rings, keeps and downloads nothing.
  const kRehearsedKeys = [...Array(9).fill({ key: 'Enter', code: 'Enter' }),
                          { key: 'c', code: 'KeyC', ctrl: true }, { key: 'Enter', code: 'Enter' }];
  let rehearsalEnded = null;
  const rehearsed = new Promise((resolve) => { rehearsalEnded = resolve; });
  function rehearse(bytes) {
    const keys = kRehearsedKeys.slice();
    let released = null;  // the key the run may take now
    const nothing = () => {};
    const turns = new MessageChannel();
    let next = null;
    turns.port1.onmessage = () => next();
    const turn = () => new Promise((resolve) => {
      next = resolve;
      turns.port2.postMessage(0);
    });
    start({
      vortellPage: {
        screenText: nothing, present: nothing, promptBegins: nothing, discardPresses: nothing,
        offerSheetKey: nothing, download: nothing, notice: nothing, bell: nothing,
        programEnded() {
          turns.port1.close();
          rehearsalEnded();
        },
        letterPaper: () => false,
        takePress() {
          const press = released;
          released = null;
          return press;
        },
        pressArrives() {
          // After its last key the run has ended and asks for no more; should
          // it ask, it waits unseen until the page is gone.
          if (keys.length === 0) return new Promise(nothing);
          return turn().then(() => { released = keys.shift(); });
        },
        yieldTurn: turn,
      },
      preRun: [(module) => {
        module.FS.mkdir('/vortell');
        module.FS.chdir('/vortell');
        module.FS.writeFile('vortell.txt', bytes);
      }],
      onAbort: nothing,
    }).catch(nothing);
  }

  // Resolves once the unseen run has ended (never where the browser tells
  // of no idle time, as there is none then).
  const whenRehearsed = () => rehearsed;

  return { ready, start, refusal, settingsRefusal, warm, whenRehearsed };
})();
