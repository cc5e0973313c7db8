// The page's buttons around the screen: open and download a design, the
// designs kept (choose, new from the example, rename, duplicate, delete,
// back to the example), save a picture, the plan's sheet and its paper, the
// function-key line, full screen, start again, the help, the sheet's
// settings (a text to edit and save), and the bar's notices. They do what the page asks of them (attach's actions); F10 from
// the screen moves here, Tab and Shift+Tab go from one to the next, Esc goes
// back. The help, the designs and the settings close by their own buttons,
// by Esc, and by their summaries.
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.controls = (() => {
  const notice = document.getElementById('notice');
  const startAgain = document.getElementById('start-again');
  const sheetButton = document.getElementById('sheet');
  const paperChoice = document.getElementById('paper');
  const designFile = document.getElementById('design-file');
  const help = document.getElementById('help');
  const designs = document.getElementById('designs');
  const designList = document.getElementById('design-list');
  const deleteButton = document.getElementById('design-delete');
  const fullScreen = document.getElementById('full-screen');
  const settings = document.getElementById('settings');
  const settingsText = document.getElementById('settings-text');
  const settingsWhy = document.getElementById('settings-why');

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
  // Only a change touches the button: each touch costs the page a
  // millisecond, and the program offers at every prompt.
  function offerSheet(offered) { if (sheetButton.disabled === offered) sheetButton.disabled = !offered; }

  // While no run is under way, Start again is offered (and has the focus).
  function showEnded(ended) {
    startAgain.hidden = !ended;
    if (ended) startAgain.focus();
  }

  // The file name a design downloads as: its name, ending in .txt.
  function fileNameOf(name) {
    const plain = name.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_').trim() || 'vortell';
    return /\.txt$/i.test(plain) ? plain : plain + '.txt';
  }

  // What the settings show when the browser keeps none: every line a note,
  // to take the # from.
  const kSettingsExample = [
    '# The plan sheet\'s settings, one "name = value" a line, as in',
    '# vortell-sheet.txt beside a design on the desktop. Take the # from',
    '# a line to use it; Save keeps them in this browser.',
    '# fabric width = 44 in',
    '# units = in',
    '# tear = across',
    '# join allowance = 1 in',
    '# take-up = 15 %',
    '# colour 4 = red flannel, 54 in, 3 yd on hand',
    '# sett = 12',
    '# edge ends = 4',
    '# rugs on the warp = 3',
    '# warp take-up = 10 %',
    '# hem = 2 in',
    '# loom waste = 27 in',
    '',
  ].join('\n');

  // The settings text kept (null: none, the example shown).
  function showSettings(text) { settingsText.value = text ?? kSettingsExample; }

  let choose = () => {};
  // The designs of the list ([{ key, name }]), the one planned (current) marked.
  function showDesigns(list, current) {
    designList.replaceChildren(...list.map(({ key, name }) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name;
      button.dataset.key = key;
      if (key === current) button.setAttribute('aria-current', 'true');
      button.addEventListener('click', () => {
        designs.open = false;
        if (key !== current) choose(key);
      });
      item.appendChild(button);
      return item;
    }));
    deleteButton.disabled = list.length < 2;
  }

  // actions: openDesign(bytes, name), chooseDesign(key), newDesign(),
  // renameDesign(name), duplicateDesign(), deleteDesign(), currentName(),
  // backToExample(), startAgain(), press(key), design() (the design to
  // download: { bytes, name }), picture(), saveSettings(text) (resolves to
  // whether they are kept), toScreen().
  function attach(actions) {
    const click = (id, act) => document.getElementById(id).addEventListener('click', act);
    click('open-design', () => designFile.click());
    designFile.addEventListener('change', async () => {
      const file = designFile.files[0];
      designFile.value = '';
      if (file) actions.openDesign(new Uint8Array(await file.arrayBuffer()), file.name);
    });
    click('download-design', () => {
      const design = actions.design();
      if (design !== null) {
        download(new Blob([design.bytes], { type: 'text/plain' }), fileNameOf(design.name));
      }
    });
    // The designs: each asks what it needs and closes the list.
    const act = (id, what) => click(id, () => {
      designs.open = false;
      what();
    });
    choose = actions.chooseDesign;
    act('design-new', actions.newDesign);
    act('design-rename', () => {
      const name = window.prompt('A new name for the design:', actions.currentName());
      if (name !== null && name.trim() !== '') actions.renameDesign(name.trim());
      else actions.toScreen();
    });
    act('design-duplicate', actions.duplicateDesign);
    act('design-delete', () => {
      if (window.confirm(`Delete the design "${actions.currentName()}" from this browser?`)) {
        actions.deleteDesign();
      } else {
        actions.toScreen();
      }
    });
    act('example', () => {
      if (window.confirm(`Replace the design "${actions.currentName()}" with the example design?`)) {
        actions.backToExample();
      } else {
        actions.toScreen();
      }
    });
    act('designs-close', actions.toScreen);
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
    // The settings: Save closes them once kept; refused, the text stays to
    // be put right, and why is said beside it as in the bar.
    const closeSettings = () => {
      settings.open = false;
      actions.toScreen();
    };
    settings.addEventListener('toggle', () => { if (settings.open) settingsText.focus(); });
    click('settings-save', async () => {
      const keptThem = await actions.saveSettings(settingsText.value);
      settingsWhy.textContent = keptThem ? '' : notice.textContent;
      if (keptThem) closeSettings();
      else settingsText.focus();
    });
    click('settings-close', closeSettings);
    paperChoice.addEventListener('change', actions.toScreen);

    const closeHelp = () => {
      help.open = false;
      actions.toScreen();
    };
    click('help-close', closeHelp);
    // Esc closes the open help or designs wherever the focus is, before it
    // reaches the screen (where it would erase the line).
    window.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && (help.open || designs.open || settings.open)) {
        event.preventDefault();
        event.stopPropagation();
        help.open = false;
        designs.open = false;
        settings.open = false;
        actions.toScreen();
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

  return { say, download, letterPaper, offerSheet, showEnded, showDesigns, showSettings, attach,
           focusFirst };
})();
