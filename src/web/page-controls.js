// The page's buttons around the screen: open and download the design, go
// back to the example, save a picture, the plan's sheet and its paper, the
// function-key line, full screen, start again, the help, and the bar's
// notices. They do what the page asks of them (attach's actions); F10 from
// the screen moves here, Tab and Shift+Tab go from one to the next, Esc goes
// back. The help closes by its own button, by Esc, and by its summary.
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.controls = (() => {
  const notice = document.getElementById('notice');
  const startAgain = document.getElementById('start-again');
  const sheetButton = document.getElementById('sheet');
  const paperChoice = document.getElementById('paper');
  const designFile = document.getElementById('design-file');
  const help = document.getElementById('help');
  const fullScreen = document.getElementById('full-screen');

  function say(text) { notice.textContent = text; }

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

  // US Letter where the browser's region uses it, A4 elsewhere.
  const kLetterRegions = ['US', 'CA', 'MX', 'CL', 'CO', 'VE', 'PH', 'PR', 'GT', 'PA', 'CR', 'DO',
                          'SV', 'NI', 'BZ'];
  try {
    const region = new Intl.Locale(navigator.language).maximize().region;
    paperChoice.value = kLetterRegions.includes(region) ? 'letter' : 'a4';
  } catch (e) {
    paperChoice.value = 'a4';
  }

  function letterPaper() { return paperChoice.value === 'letter'; }
  function offerSheet(offered) { sheetButton.disabled = !offered; }

  // While no run is under way, Start again is offered (and has the focus).
  function showEnded(ended) {
    startAgain.hidden = !ended;
    if (ended) startAgain.focus();
  }

  // actions: openDesign(bytes, name), backToExample(), startAgain(),
  // press(key), design() (the bytes to download), picture(), toScreen().
  function attach(actions) {
    const click = (id, act) => document.getElementById(id).addEventListener('click', act);
    click('open-design', () => designFile.click());
    designFile.addEventListener('change', async () => {
      const file = designFile.files[0];
      designFile.value = '';
      if (file) actions.openDesign(new Uint8Array(await file.arrayBuffer()), file.name);
    });
    click('download-design', () => {
      const bytes = actions.design();
      if (bytes !== null) download(new Blob([bytes], { type: 'text/plain' }), 'vortell.txt');
    });
    click('example', () => {
      if (window.confirm('Replace the design kept in this browser with the example design?')) {
        actions.backToExample();
      }
    });
    click('picture', actions.picture);
    click('sheet', () => {
      actions.press(window.VortellRooms.keys.kSheetKey);
      actions.toScreen();
    });
    click('key-line', () => {
      actions.press(window.VortellRooms.keys.kCtrlT);
      actions.toScreen();
    });
    click('start-again', actions.startAgain);
    paperChoice.addEventListener('change', actions.toScreen);

    const closeHelp = () => {
      help.open = false;
      actions.toScreen();
    };
    click('help-close', closeHelp);
    // Esc closes the open help wherever the focus is, before it reaches the
    // screen (where it would erase the line).
    window.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && help.open) {
        event.preventDefault();
        event.stopPropagation();
        closeHelp();
      }
    }, true);

    // The whole display for the screen, where the browser allows it.
    fullScreen.hidden = !document.fullscreenEnabled;
    click('full-screen', () => {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
      actions.toScreen();
    });
    document.addEventListener('fullscreenchange', () => {
      fullScreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    });
  }

  // The first of the bar's controls, for F10.
  function focusFirst() { document.getElementById('open-design').focus(); }

  return { say, download, letterPaper, offerSheet, showEnded, attach, focusFirst };
})();
