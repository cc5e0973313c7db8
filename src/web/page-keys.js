// The keys of the page: the keyboard's and the on-screen keys' presses, in
// the order typed, for the run that waits for them. Keys belong to one run:
// open() gives a new run an empty queue, close() ends it, and a key pressed
// while no run is open is dropped, so nothing typed after one run's end
// reaches the next.
//
// The keyboard types into the program while the screen (the canvas) has the
// focus; every key then is the program's, Tab included, but for the page's
// own: Print Screen and F12 save a picture, F10 moves to the page's buttons,
// Alt+T stands for Ctrl+T (which the browser keeps for itself), and the
// browser's own keys stay the browser's (zoom, F5, F11, Ctrl+P, Ctrl+S,
// Ctrl+F, Ctrl+W). On a button the browser's keys work as everywhere (Tab,
// Enter, Space), and Esc goes back to the screen.
//
// The bell sounds here too, as the browser allows sound only once a key or
// a tap has woken it.
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.keys = (() => {
  let queue = null;  // the open run's presses, null while no run is open
  let waiter = null;
  let changed = () => {};
  // Puts the on-screen Break key back from asking, when it asks.
  let stopAsking = () => {};

  function open() {
    queue = [];
    waiter = null;
  }

  function close() {
    queue = null;
    waiter = null;
    stopAsking();
  }

  // A key press for the open run; wakes it if it waits for one. Returns
  // whether a run took it.
  function press(key) {
    if (queue === null) return false;
    queue.push(key);
    if (waiter !== null) {
      const wake = waiter;
      waiter = null;
      wake();
    }
    changed();
    return true;
  }

  function take() { return queue !== null && queue.length > 0 ? queue.shift() : null; }
  function discard() { if (queue !== null) queue.length = 0; }
  function waiting() { return queue === null ? 0 : queue.length; }

  // A promise that settles at the open run's next press; never, for a run
  // that has been closed.
  function next() {
    return new Promise((resolve) => {
      if (queue !== null) waiter = resolve;
    });
  }

  const named = (key, code = key, ctrl = false) => ({ key, code, ctrl, alt: false, meta: false });
  const kCtrlT = named('t', 'KeyT', true);
  const kSheetKey = named('F9');

  let audio = null;
  function wakeAudio() {
    // Browsers allow sound only after the first key or click.
    try {
      if (audio === null) {
        audio = new AudioContext();
        // The bell's voice is made while the page is idle, not at a ring.
        if (typeof requestIdleCallback === 'function') requestIdleCallback(() => voiceOf(audio));
      }
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
  }
  // The bell's voice, made once for the page's sound: a square wave that
  // runs silent from its making on, and a ring opens its volume for the
  // ring's time (new nodes at every ring cost the page a millisecond).
  let voice = null;
  function voiceOf(context) {
    if (voice === null || voice.audio !== context) {
      const gain = new GainNode(context, { gain: 0 });
      const tone = new OscillatorNode(context, { type: 'square' });
      tone.connect(gain).connect(context.destination);
      tone.start();
      voice = { audio: context, gain: gain.gain, frequency: tone.frequency };
    }
    return voice;
  }
  function bell(hertz, milliseconds, level) {
    if (audio === null || audio.state !== 'running') return;
    const { gain, frequency } = voiceOf(audio);
    const now = audio.currentTime;
    frequency.setValueAtTime(hertz, now);
    gain.cancelScheduledValues(now);
    gain.setValueAtTime(level, now);
    gain.setValueAtTime(0, now + milliseconds / 1000);
  }

  // The browser's keys that the page leaves to it: reload, the whole
  // window, zoom, print, save, find and close.
  const kBrowserCodes = ['KeyP', 'KeyS', 'KeyF', 'KeyW', 'Equal', 'Minus', 'Digit0', 'NumpadAdd',
                         'NumpadSubtract', 'Numpad0'];
  function browsersOwn(event) {
    if (event.key === 'F5' || event.key === 'F11') return true;
    return event.ctrlKey && !event.altKey &&
        (kBrowserCodes.includes(event.code) || ['+', '-', '=', '0'].includes(event.key));
  }

  // The keyboard: actions.screen is the canvas, actions.picture() saves a
  // picture, actions.toControls() and actions.toScreen() move the focus.
  function attachKeyboard(actions) {
    let printScreenDown = false;
    document.addEventListener('keydown', (event) => {
      // The browser's own shortcuts.
      if (event.isComposing || event.metaKey || browsersOwn(event)) return;
      const onScreen = event.target === actions.screen || event.target === document.body ||
          event.target === document.documentElement || event.target === document;
      if (!onScreen) {
        if (event.key === 'Escape' && !(event.target instanceof HTMLSelectElement)) {
          event.preventDefault();
          actions.toScreen();
        }
        return;
      }
      event.preventDefault();
      wakeAudio();
      if (event.key === 'PrintScreen' || event.key === 'F12') {
        printScreenDown = event.key === 'PrintScreen';
        actions.picture();
      } else if (event.key === 'F10') {
        actions.toControls();
      } else if (event.altKey && !event.ctrlKey && event.code === 'KeyT') {
        press(kCtrlT);
      } else {
        stopAsking();
        press({ key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey,
                meta: false });
      }
    });
    document.addEventListener('keyup', (event) => {
      // Some systems take Print Screen for themselves and give only its release.
      if (event.key === 'PrintScreen' && event.target === actions.screen) {
        if (!printScreenDown) actions.picture();
        printScreenDown = false;
      }
    });
  }

  // The on-screen keys for a device without a keyboard: what the line
  // editor acts on, and the break key. Break comes first and Enter last
  // (twice as wide), so that they lie apart in every layout of the panel.
  const kBreak = named('Pause', 'Pause', true);
  const kOnScreenKeys = [
    ['Break', 'Break, end the run (asks first)', kBreak],
    ...'1234567890'.split('').map((d) => [d, d, named(d, 'Digit' + d)]),
    ['.', 'point', named('.', 'Period')],
    ['-', 'minus', named('-', 'Minus')],
    ['E', 'E, exponent', named('E', 'KeyE')],
    ['\u232b', 'Backspace', named('Backspace')],
    ['Del', 'Delete', named('Delete')],
    ['Ins', 'Insert mode', named('Insert')],
    ['Esc', 'Escape, erase the line', named('Escape')],
    ['Home', 'Home, start of the line', named('Home')],
    ['\u2190', 'Left', named('ArrowLeft')],
    ['\u2192', 'Right', named('ArrowRight')],
    ['End', 'End of the line', named('End')],
    ['Enter', 'Enter', named('Enter')],
  ];

  // The panel's keys; actions.say(text) tells in the bar, actions.idleEnter()
  // is an Enter tapped while no run is under way. Break ends the run only at
  // its second tap in a row: the first asks, and any other key goes on.
  function buildOnScreenKeys(panel, actions) {
    let breakButton = null;
    let asking = false;
    const ask = (on) => {
      if (breakButton === null) return;
      asking = on;
      breakButton.textContent = on ? 'End run?' : 'Break';
      breakButton.setAttribute('aria-label', on ? 'End the run: tap again to end it'
                                                : 'Break, end the run (asks first)');
      breakButton.classList.toggle('asking', on);
    };
    for (const [label, spoken, key] of kOnScreenKeys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.setAttribute('aria-label', spoken);
      button.dataset.key = key.key;
      if (key === kBreak) breakButton = button;
      // A tap keeps the focus where it was.
      button.addEventListener('pointerdown', (event) => event.preventDefault());
      button.addEventListener('click', () => {
        wakeAudio();
        if (key === kBreak && !asking) {
          if (queue === null) return;
          ask(true);
          actions.say('Break ends the run, and what was typed is lost: tap End run? to end it, ' +
                      'any other key to go on.');
          return;
        }
        if (asking) {
          ask(false);
          actions.say('');
        }
        if (!press(key) && key.key === 'Enter') actions.idleEnter();
      });
      panel.appendChild(button);
    }
    // A run's end, or a key of the keyboard, answers the question too.
    stopAsking = () => {
      if (!asking) return;
      ask(false);
      actions.say('');
    };
  }

  return {
    open, close, press, take, discard, waiting, next, bell, attachKeyboard, buildOnScreenKeys,
    kCtrlT, kSheetKey,
    set onChange(callback) { changed = callback; },
  };
})();
