// The form's two commands, as on the desktop: 計算 (Command1) hands the three lists to the
// core and shows its answer, ﾊﾞｰｼﾞｮﾝ情報 (ver) shows the About box. The texts, the lists and
// the layout are all in the page already; the core, compiled to WebAssembly, is core.js.
'use strict';

(() => {
  const element = (id) => document.getElementById(id);
  const Form1 = element('Form1');
  const Label1 = element('Label1');
  const Label2 = element('Label2');
  const Combo1 = element('Combo1');
  const Combo2 = element('Combo2');
  const Combo3 = element('Combo3');
  const core = MakimakinCore();

  // The browser's language decides the separators, as the desktop's locale does there.
  function NumberSeparators() {
    const parts = new Intl.NumberFormat(navigator.language).formatToParts(1234567.5);
    const part = (type, fallback) => (parts.find((p) => p.type === type) || {}).value || fallback;
    return { decimal: part('decimal', '.'), grouping: part('group', ',') };
  }

  async function EvaluateSelection(first, second, multiplier) {
    const { decimal, grouping } = NumberSeparators();
    return (await core).ccall('makimakin_evaluate', 'string',
      ['string', 'string', 'string', 'string', 'string'],
      [first, second, multiplier, decimal, grouping]);
  }

  // Screen readers hear each result, also the same one again. A live region whose text
  // stays the same says nothing, so two take turns; and Orca drops a live region's text
  // that equals the last it spoke, unless the page changed elsewhere in between, which the
  // result field's new line does.
  const announcements = document.querySelectorAll('.announcement');
  let turn = 0;
  function ShowResult(text) {
    const line = document.createElement('p');
    line.textContent = text;
    Label1.replaceChildren(line);
    announcements[turn].textContent = text;
    turn = 1 - turn;
    announcements[turn].textContent = '';
  }

  // A box is modal to the form: the keys and the focus stay with the box (Tab on OK, a click
  // beside it takes no focus, the form takes no clicks), Return (on OK) and Escape close it,
  // and the focus goes back where it was. Neither showModal() nor an inert form: after
  // either, Orca no longer speaks the colours as the arrow keys choose them. The focus goes
  // back before the box goes, a frame later, so that Orca hears where it lands.
  function ShowBox(box) {
    const returnTo = document.activeElement;
    const ok = box.querySelector('.box-ok');
    return new Promise((resolve) => {
      function onKey(event) {
        if (event.key === 'Escape') {
          event.preventDefault();
          close();
        } else if (event.key === 'Tab') {
          event.preventDefault();
          ok.focus();
        }
      }
      function onPress(event) {
        if (!box.contains(event.target))
          event.preventDefault();
      }
      function close() {
        document.removeEventListener('keydown', onKey);
        document.removeEventListener('mousedown', onPress);
        ok.removeEventListener('click', close);
        if (returnTo && returnTo !== document.body)
          returnTo.focus();
        requestAnimationFrame(() => requestAnimationFrame(() => {
          box.close();
          Form1.classList.remove('under-box');
          resolve();
        }));
      }
      document.addEventListener('keydown', onKey);
      document.addEventListener('mousedown', onPress);
      ok.addEventListener('click', close);
      Form1.classList.add('under-box');
      box.show();
      ok.focus();
    });
  }

  const ShowMissingSelectionWarning = () => ShowBox(element('MissingSelectionBox'));
  const ShowAboutBox = () => ShowBox(element('AboutBox'));

  async function Command1_Click() {
    const text = await EvaluateSelection(Combo1.value, Combo2.value, Combo3.value);
    if (!text) {
      await ShowMissingSelectionWarning();
      return;
    }
    ShowResult(text);
  }

  const ver_Click = ShowAboutBox;

  // The instruction keeps its two lines in its box: the largest size from the form's own
  // down that fits, in whole pixels, as the desktop chooses it.
  function FitInstruction() {
    const style = getComputedStyle(document.documentElement);
    const size = (name) => parseFloat(style.getPropertyValue(name));
    const smallest = size('--smallest-form-font');
    for (let font = size('--form-font'); ; font -= size('--form-font-step')) {
      Label2.style.setProperty('--label2-font', font);
      if (font <= smallest || Label2.scrollHeight <= Label2.clientHeight)
        break;
    }
  }

  // A list says 未選択 until a colour is chosen in it: browsers tell screen readers nothing
  // of a hidden entry, so its description says so instead.
  for (const list of [Combo1, Combo2, Combo3]) {
    list.addEventListener('change', () => list.setAttribute('aria-describedby',
      list.getAttribute('aria-describedby').replace('NothingChosen ', '')), { once: true });
  }

  element('Command1').addEventListener('click', Command1_Click);
  element('ver').addEventListener('click', ver_Click);
  FitInstruction();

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
