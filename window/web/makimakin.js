// The form's commands, as on the desktop: 計算 (Command1) hands the three lists to the core
// and shows its answer, ﾊﾞｰｼﾞｮﾝ情報 (ver) shows the About box, 逆引き (reverse) asks for a
// value and chooses its colours, 写真 (photo) reads them from a photo (photo.js, loaded when
// first used). The texts, the lists and the layout are all in the page
// already; the core, compiled to WebAssembly, is core.wasm, loaded by core.js, and the same
// core in plain JavaScript is core-plain.js, for browsers that cannot run WebAssembly.
'use strict';

(() => {
  const element = (id) => document.getElementById(id);
  const Form1 = element('Form1');
  const Label1 = element('Label1');
  const Label2 = element('Label2');
  const Combo1 = element('Combo1');
  const Combo2 = element('Combo2');
  const Combo3 = element('Combo3');
  const lists = [Combo1, Combo2, Combo3];
  const marks = [element('Mark1'), element('Mark2'), element('Mark3')];

  function LoadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = reject;
      document.head.append(script);
    });
  }

  // The core in WebAssembly; where the browser has none or cannot start it, the same core in
  // plain JavaScript, which only then is loaded. Either answers call(name, ...texts). Null
  // where neither starts.
  async function StartCore() {
    try {
      return await MakimakinCore();
    } catch {
      try {
        await LoadScript('core-plain.js');
        const plain = await MakimakinCore();
        return { call: (name, ...texts) => plain.ccall(name, 'string',
          texts.map(() => 'string'), texts) };
      } catch {
        return null;
      }
    }
  }
  const core = StartCore();

  // Without a core the form could answer nothing: it says so in its place.
  function ShowCoreMissing() {
    Form1.querySelector('.client').replaceChildren(element('CoreMissing').content.cloneNode(true));
    element('reverse').disabled = true;
    element('photo').disabled = true;
  }

  // The browser's language decides the separators, as the desktop's locale does there. A
  // system without a language gives WebKit "C", which Intl refuses: the engine's default then.
  function NumberSeparators() {
    let format;
    try {
      format = new Intl.NumberFormat(navigator.language);
    } catch {
      format = new Intl.NumberFormat();
    }
    const parts = format.formatToParts(1234567.5);
    const part = (type, fallback) => (parts.find((p) => p.type === type) || {}).value || fallback;
    return { decimal: part('decimal', '.'), grouping: part('group', ',') };
  }

  async function EvaluateSelection(first, second, multiplier) {
    const { decimal, grouping } = NumberSeparators();
    return (await core).call('makimakin_evaluate', first, second, multiplier, decimal, grouping);
  }

  // "=" and the three list texts separated by tabs, or the text of a box after "!" (text
  // that is no value) or "?" (a value the marks cannot state).
  async function ReverseLookUp(typed) {
    const { decimal, grouping } = NumberSeparators();
    return (await core).call('makimakin_reverse_lookup', typed, decimal, grouping);
  }

  // Screen readers hear each result, also the same one again. A live region whose text
  // stays the same says nothing, so two take turns; and Orca drops a live region's text
  // that equals the last it spoke, unless the page changed elsewhere in between, which the
  // result field's new line does.
  const announcements = document.querySelectorAll('.announcement');
  let turn = 0;
  function ShowResult(text) {
    // A line of its own (screen readers take a new line as a change), but not a paragraph:
    // spacing set for paragraphs would move it out of the field.
    const line = document.createElement('div');
    line.textContent = text;
    Label1.replaceChildren(line);
    if (Label1.scrollWidth > Label1.clientWidth)
      FitForm();
    announcements[turn].textContent = text;
    turn = 1 - turn;
    announcements[turn].textContent = '';
  }

  // A box is at the form's scale (its style sheet's --b is the form's pixel); where the screen
  // is too narrow for it, its lines wrap and the 逆引き box stacks its parts (narrow).
  function FitBox(box) {
    box.classList.remove('narrow');
    box.classList.toggle('narrow', box.scrollWidth > innerWidth - 16);
  }

  // A moment for screen readers between two boxes of the same title: Orca takes one that
  // opens as soon as the other closes for the same box, and says nothing of it.
  const Pause = () => new Promise((resolve) => setTimeout(resolve, 300));

  // A box is modal to the form: the keys and the focus stay with the box (Tab goes round its
  // controls, a click beside them takes no focus, the form takes no clicks), Return presses
  // the default button wherever the focus is (a button takes it itself), Escape closes the
  // box, and the focus goes back where it was. Keys an input method is composing with are
  // its own: Safari sends the Return that confirms a conversion after the composition has
  // ended, known only by its key code 229. The text field's text starts selected. Neither
  // showModal() nor an inert form: after either, Orca no longer speaks the colours as the
  // arrow keys choose them. The focus goes back before the box goes, a frame later, so that
  // Orca hears where it lands. Resolves to whether the box was left by OK.
  function ShowBox(box) {
    const returnTo = document.activeElement;
    const controls = [...box.querySelectorAll('input, button')];
    const ok = box.querySelector('.box-ok');
    const cancel = box.querySelector('.box-cancel');
    return new Promise((resolve) => {
      function onKey(event) {
        if (event.isComposing || event.keyCode === 229)
          return;
        if (event.key === 'Escape') {
          event.preventDefault();
          close(false);
        } else if (event.key === 'Enter'
          && !(event.target.tagName === 'BUTTON' && box.contains(event.target))) {
          event.preventDefault();
          close(true);
        } else if (event.key === 'Tab' || event.code === 'Tab') {
          event.preventDefault();
          const at = controls.indexOf(document.activeElement);
          const step = event.shiftKey ? controls.length - 1 : 1;
          controls[(Math.max(at, 0) + step) % controls.length].focus();
        }
      }
      function onPress(event) {
        if (!controls.includes(event.target))
          event.preventDefault();
      }
      const onOk = () => close(true);
      const onCancel = () => close(false);
      function close(accepted) {
        document.removeEventListener('keydown', onKey);
        document.removeEventListener('mousedown', onPress);
        ok.removeEventListener('click', onOk);
        cancel?.removeEventListener('click', onCancel);
        if (returnTo && returnTo !== document.body)
          returnTo.focus();
        requestAnimationFrame(() => requestAnimationFrame(() => {
          box.close();
          Form1.classList.remove('under-box');
          resolve(accepted);
        }));
      }
      document.addEventListener('keydown', onKey);
      document.addEventListener('mousedown', onPress);
      ok.addEventListener('click', onOk);
      cancel?.addEventListener('click', onCancel);
      Form1.classList.add('under-box');
      box.show();
      FitBox(box);
      controls[0].focus();
      controls[0].select?.();
    });
  }

  const ShowMissingSelectionWarning = () => ShowBox(element('MissingSelectionBox'));
  const ShowAboutBox = () => ShowBox(element('AboutBox'));

  // The box titled 逆引き, with the core's two lines after its kind: text that is no value
  // ("!") is warned of as a missing colour is, a value the marks cannot state is information.
  function ShowReverseLookupMessage(answer) {
    const box = element('ReverseMessageBox');
    box.querySelector('svg').replaceWith(element(answer[0] === '!' ? 'MissingSelectionBox'
      : 'AboutBox').querySelector('svg').cloneNode(true));
    element('ReverseMessageText').replaceChildren(...answer.slice(1).split('\r').map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
    return ShowBox(box);
  }

  // A list's mark shows the colour chosen in it; and once there is one, the list no longer
  // tells screen readers that nothing is chosen.
  function ListChanged(index) {
    const list = lists[index];
    marks[index].dataset.colour = list.value;
    list.setAttribute('aria-describedby',
      list.getAttribute('aria-describedby').replace('NothingChosen ', ''));
  }

  async function Command1_Click() {
    if (!await core)
      return;
    const text = await EvaluateSelection(Combo1.value, Combo2.value, Combo3.value);
    if (!text) {
      await ShowMissingSelectionWarning();
      return;
    }
    ShowResult(text);
  }

  const ver_Click = ShowAboutBox;

  // A double click in the result selects nothing in Firefox, where the text is selected only
  // whole: the sentence then, as one click and three select it.
  Label1.addEventListener('dblclick', () => {
    if (Label1.firstChild)
      getSelection().selectAllChildren(Label1.firstChild);
  });

  // The typed value's colours go into the lists, and 計算 shows what they mean. A value the
  // marks cannot state brings the box back with the text as typed, to correct.
  async function reverse_Click() {
    const field = element('ReverseField');
    field.value = '';
    for (;;) {
      if (!await ShowBox(element('ReverseBox')) || !await core)
        return;
      const answer = await ReverseLookUp(field.value);
      if (answer[0] !== '=') {
        await Pause();
        await ShowReverseLookupMessage(answer);
        if (answer[0] === '!')
          return;
        await Pause();
        continue;
      }
      await Choose(answer.slice(1).split('\t'));
      return;
    }
  }

  // Colours chosen for the user go into the lists, and 計算 shows what they mean.
  async function Choose(texts) {
    texts.forEach((text, index) => {
      lists[index].value = text;
      ListChanged(index);
    });
    await Command1_Click();
  }

  async function photo_Click() {
    if (!self.MakimakinPhoto)
      await LoadScript('photo.js');
    const texts = await MakimakinPhoto(ShowBox, LoadScript);
    if (texts)
      await Choose(texts);
  }

  // One command at a time: a second click (the second of a double click, say) or a Return
  // while a box is open or about to open does nothing, so no two boxes open at once.
  let busy = false;
  const Alone = (command) => async () => {
    if (busy)
      return;
    busy = true;
    try {
      await command();
    } finally {
      busy = false;
    }
  };

  const Fits = (box) => box.scrollHeight <= box.clientHeight && box.scrollWidth <= box.clientWidth;

  // The instruction keeps its two lines in its box: the largest size from the form's own
  // down that fits, in whole pixels, as the desktop chooses it. Whether it fits.
  function FitInstruction() {
    const style = getComputedStyle(document.documentElement);
    const size = (name) => parseFloat(style.getPropertyValue(name));
    const smallest = size('--smallest-form-font');
    for (let font = size('--form-font'); ; font -= size('--form-font-step')) {
      Label2.style.setProperty('--label2-font', font);
      if (font <= smallest || Fits(Label2))
        return Fits(Label2);
    }
  }

  // Every text keeps its room. The instruction first shrinks; where the user's minimum font
  // size or text spacing leaves a text no room even so, the whole form grows, as the desktop
  // form would with a larger font, by steps of an eighth up to four times its size.
  function FitForm() {
    const root = document.documentElement;
    const size = (name) => parseFloat(getComputedStyle(root).getPropertyValue(name));
    // A single line (the result, 計算) may stand a little over its box's height without
    // being cut, but not past its ends.
    const lines = [Label1, element('Command1')];
    const linesFit = () => lines.every((box) => box.scrollWidth <= box.clientWidth);
    // A list's text is measured by nothing; it fits while the user's minimum font size
    // enlarges it not. Not every engine shows that minimum in computed styles: three
    // full-width characters set at 1 px are measured instead.
    const probe = element('NothingChosen').style;
    probe.fontSize = '1px';
    const minimum = element('NothingChosen').scrollWidth / 3;
    probe.fontSize = '';
    const listFits = () => size('--form-font') * Form1.offsetWidth / size('--client-width')
      >= minimum - 0.5;
    for (let grow = 1; grow <= 4; grow += 0.125) {
      root.style.setProperty('--grow', grow);
      if (FitInstruction() && listFits() && linesFit())
        break;
    }
    root.classList.toggle('grown', Form1.offsetWidth !== size('--client-width'));
  }

  // A list says 未選択 until a colour is chosen in it: browsers tell screen readers nothing
  // of a hidden entry, so its description says so instead.
  lists.forEach((list, index) => list.addEventListener('change', () => ListChanged(index)));

  // The commands are disabled in the page itself until this script has run, so that no tap
  // is lost before; from now on a tap made while the core still loads waits for it. A colour
  // chosen before shows on its mark.
  lists.forEach((list, index) => list.value && ListChanged(index));
  for (const command of ['ver', 'reverse', 'photo', 'Command1'])
    element(command).disabled = false;
  element('Command1').addEventListener('click', Alone(Command1_Click));
  element('ver').addEventListener('click', Alone(ver_Click));
  element('reverse').addEventListener('click', Alone(reverse_Click));
  element('photo').addEventListener('click', Alone(photo_Click));
  FitForm();
  // Text spacing or a font set later (a user's style sheet, a late web font) fits anew. An
  // observer reports its targets' first sizes too, and a fit changes them itself: only sizes
  // other than those the form was last fitted to call for a fit.
  const texts = document.querySelectorAll('#Label2 span, .menubar button');
  const sizes = () => [...texts].map((text) => `${text.offsetWidth}x${text.offsetHeight}`).join();
  let fittedTo = sizes();
  const refit = new ResizeObserver(() => {
    if (sizes() !== fittedTo) {
      FitForm();
      fittedTo = sizes();
    }
  });
  texts.forEach((text) => refit.observe(text));
  core.then((started) => started || ShowCoreMissing());

  // Installable, and offline after the first visit, once served: a page opened from disk
  // may neither read the manifest nor have a worker.
  if (location.protocol !== 'file:') {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if ('serviceWorker' in navigator)
      addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
  }
})();
