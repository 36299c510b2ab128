// 写真: the marks' colours read from a photo of the part, loaded when the command is first
// used, with its style sheet (photo.css) and its reading (photo.wasm; photo-plain.js where
// WebAssembly cannot run; photo-bytes.js for a page opened from disk). The photo is decoded
// and read in the page: it is never sent anywhere. MakimakinPhoto(ShowBox, LoadScript), with
// the form's own two, shows the box and resolves to the three list texts after OK, or to null.
'use strict';

var MakimakinPhoto = (() => {
  const texts = {
    caption: '@PHOTO_CAPTION@',
    choose: '@CHOOSE_PHOTO_CAPTION@',
    area: '@PHOTO_AREA_NAME@',
    areaDescription: '@PHOTO_AREA_DESCRIPTION@',
    ok: '@OK_CAPTION@',
    cancel: '@CANCEL_CAPTION@',
    notAnImage: '@NOT_AN_IMAGE@',
    undecodable: '@PHOTO_UNDECODABLE@',
    unsupported: '@PHOTO_FORMAT_UNSUPPORTED@',
    clipboardEmpty: '@CLIPBOARD_EMPTY@',
  };
  // A tap reads a disc of this radius in CSS pixels; photos are decoded to at most this many
  // pixels; their size is looked for in this many first bytes.
  const TapRadius = Number('@TAP_RADIUS@');
  const MostPixels = Number('@MOST_PHOTO_PIXELS@');
  const MostHeadBytes = Number('@PHOTO_HEAD_BYTES@');
  // Pixels read back from the canvas at a time: 4 MiB.
  const BandPixels = 1 << 20;
  // A step of the + and − keys and of the wheel; the closest view; a pick's ring.
  const ZoomStep = 1.25;
  const MostScale = 32;
  const RingRadius = 7;

  const sheet = document.createElement('link');
  sheet.rel = 'stylesheet';
  sheet.href = 'photo.css';
  const styled = new Promise((resolve) => {
    sheet.onload = resolve;
    sheet.onerror = resolve;
  });
  document.head.append(sheet);

  // The reading in WebAssembly, else in plain JavaScript: call(name, ...numbers), memory()
  // and text(what).
  async function StartReading(LoadScript) {
    const decoder = new TextDecoder();
    const reading = (call, memory) => ({
      call,
      memory,
      text(what) {
        // After the call: a call may grow the memory, which leaves an earlier view empty.
        const at = call('makimakin_photo_text', what);
        const bytes = memory();
        return decoder.decode(bytes.subarray(at, bytes.indexOf(0, at)));
      },
    });
    try {
      const imports = {
        env: { emscripten_notify_memory_growth() {} },
        wasi_snapshot_preview1: {
          proc_exit(code) { throw new Error(`the reading ended with ${code}`); },
        },
      };
      let instance;
      if (location.protocol === 'file:') {
        await LoadScript('photo-bytes.js');
        ({ instance } = await WebAssembly.instantiate(
          Uint8Array.from(atob(MakimakinPhotoBytes), (c) => c.charCodeAt(0)), imports));
      } else {
        const response = await fetch('photo.wasm');
        ({ instance } = await WebAssembly.instantiate(await response.arrayBuffer(), imports));
      }
      const { exports } = instance;
      exports._initialize();
      return reading((name, ...numbers) => exports[name](...numbers),
        () => new Uint8Array(exports.memory.buffer));
    } catch {
      await LoadScript('photo-plain.js');
      const plain = await MakimakinPhotoPlain();
      return reading((name, ...numbers) => plain[`_${name}`](...numbers), () => plain.HEAPU8);
    }
  }
  let started = null;

  const make = (tag, properties = {}, ...children) => {
    const element = Object.assign(document.createElement(tag), properties);
    element.append(...children);
    return element;
  };
  const instruction = make('p', { id: 'PhotoInstruction' });
  const area = make('canvas', { id: 'PhotoArea', tabIndex: 0 });
  area.setAttribute('role', 'img');
  area.setAttribute('aria-label', texts.area);
  area.setAttribute('aria-roledescription', texts.area);
  const areaDescription = make('p', { id: 'PhotoAreaDescription', className: 'unseen',
    textContent: texts.areaDescription });
  area.setAttribute('aria-describedby', areaDescription.id);
  const lines = [1, 2, 3].map((n) => make('p', { id: `PhotoPick${n}`, className: 'photo-pick' }));
  const announcement = make('p', { className: 'unseen' });
  announcement.setAttribute('aria-live', 'polite');
  const choose = make('button', { type: 'button', id: 'PhotoChoose', textContent: texts.choose });
  const ok = make('button', { type: 'button', id: 'PhotoOk', className: 'box-ok',
    textContent: texts.ok });
  const cancel = make('button', { type: 'button', id: 'PhotoCancel', className: 'box-cancel',
    textContent: texts.cancel });
  const box = make('dialog', { id: 'PhotoBox', className: 'box' },
    make('div', { id: 'PhotoTitle', className: 'box-title', textContent: texts.caption }),
    make('div', { id: 'PhotoClient' }, instruction, area, ...lines,
      make('div', { className: 'photo-buttons' }, choose, ok, cancel), areaDescription,
      announcement));
  box.setAttribute('aria-modal', 'true');
  box.setAttribute('aria-labelledby', 'PhotoTitle');
  box.setAttribute('aria-describedby', instruction.id);
  // Outside the box, so that it is no stop of the box's keys. On a phone it offers the camera.
  const input = make('input', { type: 'file', accept: 'image/*', hidden: true, id: 'PhotoFile' });
  input.setAttribute('capture', 'environment');
  document.body.append(box, input);

  // The box for what cannot be read, titled 写真, with the warning icon of the form's boxes.
  const messageText = make('div', { id: 'PhotoMessageText' });
  const messageBox = make('dialog', { id: 'PhotoMessageBox', className: 'box' },
    make('div', { id: 'PhotoMessageTitle', className: 'box-title', textContent: texts.caption }),
    make('div', { className: 'box-body' },
      document.querySelector('#MissingSelectionBox svg').cloneNode(true), messageText),
    make('button', { type: 'button', className: 'box-ok', textContent: texts.ok }));
  messageBox.setAttribute('aria-modal', 'true');
  messageBox.setAttribute('aria-labelledby', 'PhotoMessageTitle');
  messageBox.setAttribute('aria-describedby', messageText.id);
  document.body.append(messageBox);

  // The photo as shown: its bitmap, its scale (CSS pixels per photo pixel) and where its corner
  // is in the area; the crosshair, the picks' rings, the last place of the pointer.
  const view = { bitmap: null, scale: 1, x: 0, y: 0, fitted: true, cross: [0, 0], rings: [],
    pointer: null };

  const size = () => [area.clientWidth, area.clientHeight];
  const fittedScale = () => (view.bitmap ? Math.min(size()[0] / view.bitmap.width,
    size()[1] / view.bitmap.height) : 1);

  // A photo smaller than the area is centred; a larger one covers it.
  function KeepInView() {
    if (!view.bitmap)
      return;
    const place = (offset, extent, room) => (extent <= room ? (room - extent) / 2
      : Math.min(0, Math.max(room - extent, offset)));
    const [width, height] = size();
    view.x = place(view.x, view.bitmap.width * view.scale, width);
    view.y = place(view.y, view.bitmap.height * view.scale, height);
  }

  function Draw() {
    const ratio = devicePixelRatio || 1;
    const [width, height] = size();
    if (area.width !== Math.round(width * ratio) || area.height !== Math.round(height * ratio)) {
      area.width = Math.round(width * ratio);
      area.height = Math.round(height * ratio);
    }
    const context = area.getContext('2d');
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, width, height);
    if (!view.bitmap)
      return;
    // Smoothed as it is fitted; zoomed well in, its pixels stay sharp to pick from.
    context.imageSmoothingEnabled = view.scale < 3;
    context.drawImage(view.bitmap, view.x, view.y, view.bitmap.width * view.scale,
      view.bitmap.height * view.scale);
    const at = ([x, y]) => [view.x + x * view.scale, view.y + y * view.scale];
    context.font = `${getComputedStyle(area).fontSize} sans-serif`;
    view.rings.forEach((ring, index) => {
      const [x, y] = at(ring);
      for (const [colour, lineWidth] of [['#000', 4], ['#fff', 2]]) {
        context.strokeStyle = colour;
        context.lineWidth = lineWidth;
        context.beginPath();
        context.arc(x, y, RingRadius, 0, 2 * Math.PI);
        context.stroke();
      }
      context.lineWidth = 3;
      context.strokeStyle = '#000';
      context.fillStyle = '#fff';
      context.strokeText(String(index + 1), x + RingRadius + 3, y - RingRadius);
      context.fillText(String(index + 1), x + RingRadius + 3, y - RingRadius);
    });
    if (document.activeElement === area) {
      const [x, y] = at(view.cross);
      for (const [colour, lineWidth] of [['#000', 3], ['#fff', 1]]) {
        context.strokeStyle = colour;
        context.lineWidth = lineWidth;
        context.beginPath();
        for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
          context.moveTo(x + 4 * dx, y + 4 * dy);
          context.lineTo(x + 12 * dx, y + 12 * dy);
        }
        context.stroke();
      }
    }
  }

  function Fit() {
    view.scale = fittedScale();
    view.fitted = true;
    KeepInView();
    Draw();
  }
  new ResizeObserver(() => (view.fitted ? Fit() : (KeepInView(), Draw()))).observe(area);

  function ZoomAbout(x, y, factor) {
    if (!view.bitmap)
      return;
    const photoX = (x - view.x) / view.scale;
    const photoY = (y - view.y) / view.scale;
    view.scale = Math.min(Math.max(view.scale * factor, fittedScale()),
      Math.max(MostScale, fittedScale()));
    view.x = x - photoX * view.scale;
    view.y = y - photoY * view.scale;
    view.fitted = false;
    KeepInView();
    Draw();
  }

  // About the pointer where it is over the photo, else about the crosshair.
  const ZoomByKey = (factor) => ZoomAbout(...(view.pointer
    ?? [view.x + view.cross[0] * view.scale, view.y + view.cross[1] * view.scale]), factor);

  let reading = null;
  // No photo and no picks, as a box newly opened has.
  function Forget() {
    reading.call('makimakin_photo_clear');
    view.bitmap?.close();
    view.bitmap = null;
    view.rings = [];
  }

  function Show() {
    instruction.textContent = reading ? reading.text(0) : '';
    lines.forEach((line, index) => { line.textContent = reading ? reading.text(index + 1) : ''; });
    ok.disabled = !reading || reading.text(7) === '';
    Draw();
  }

  async function Tap(x, y) {
    if (!view.bitmap || x < 0 || y < 0 || x >= view.bitmap.width || y >= view.bitmap.height)
      return;
    view.cross = [x, y];
    if (!reading.call('makimakin_photo_tap', x, y, TapRadius / view.scale)) {
      Draw();
      return;
    }
    view.rings.push([x, y]);
    Show();
    announcement.textContent = reading.text(3 + view.rings.length);
  }

  function TakeBack() {
    if (!view.rings.length)
      return;
    reading.call('makimakin_photo_take_back');
    view.rings.pop();
    Show();
  }

  // What cannot be read gets its box; nothing changes.
  let messageOpen = false;
  async function Problem(text) {
    messageText.replaceChildren(make('p', { textContent: text }));
    messageOpen = true;
    // The message is modal to this box too: nothing under it takes a click or a drop. The
    // focus it had comes back once it is no longer inert.
    const back = document.activeElement;
    box.inert = true;
    await ShowBox(messageBox);
    box.inert = false;
    messageOpen = false;
    if (box.open)
      back?.focus();
    // The message's box gave the form back its clicks; while this box is open, it keeps them.
    if (box.open)
      Form1.classList.add('under-box');
  }

  // The first bytes say what a file is where its type says nothing.
  async function Kind(file) {
    const head = new Uint8Array(await file.slice(0, 16).arrayBuffer());
    const ascii = String.fromCharCode(...head);
    if (/^ftyp(hei[cfsx]|mif1|msf1|avi[fs])/.test(ascii.slice(4)) || /image\/(heic|heif|avif)/.test(file.type))
      return 'unsupported';
    if (file.type.startsWith('image/') || head[0] === 0xff && head[1] === 0xd8
      || /^(\x89PNG|GIF8|BM|RIFF)/.test(ascii))
      return 'image';
    return 'other';
  }

  // Decoded upright by its EXIF orientation and scaled to MostPixels; its pixels go to the
  // reading.
  // The box's openings so far: a photo still decoding when its box closed is dropped.
  let openings = 0;

  // The photo's size at the reading's: its shape kept, no side below a pixel.
  function DecodedSize(width, height) {
    const scale = Math.min(1, Math.sqrt(MostPixels / (width * height)));
    let [w, h] = [Math.max(1, Math.floor(width * scale)), Math.max(1, Math.floor(height * scale))];
    if (w * h > MostPixels)
      [w, h] = w >= h ? [Math.floor(MostPixels / h), h] : [w, Math.floor(MostPixels / w)];
    return [w, h];
  }

  // The photo's size upright and the size to decode it to, as its first bytes say; none where
  // they do not.
  async function SizesOf(file) {
    const head = new Uint8Array(await file.slice(0, MostHeadBytes).arrayBuffer());
    const at = reading.call('makimakin_photo_head', head.length);
    if (!at)
      return [];
    reading.memory().set(head, at);
    const [width, height] = [0, 1].map((which) => reading.call('makimakin_photo_size', which));
    return width ? [[width, height], DecodedSize(width, height)] : [];
  }

  async function Load(file) {
    if (!file)
      return Problem(texts.clipboardEmpty);
    const opening = openings;
    const current = () => box.open && opening === openings;
    // A file that cannot even be read counts as an image that cannot be decoded.
    let kind = 'image';
    let bitmap;
    let canvas;
    let context;
    try {
      kind = await Kind(file);
      const [upright, wanted] = await SizesOf(file);
      if (!current())
        return undefined;
      // Scaled as it is decoded where the header tells the size, so that a 50-megapixel photo
      // is never a bitmap of its whole size (over an iPhone's limit for one). Smoothing of
      // 'low' quality: at the twofold to threefold scale of a phone's photo it averages
      // neighbours as well as 'high' does for the reading's median, and the browsers then keep
      // no copies beside the decode (a fifth to a third less memory).
      const scaled = wanted && (wanted[0] !== upright[0] || wanted[1] !== upright[1]);
      bitmap = await createImageBitmap(file, { imageOrientation: 'from-image',
        ...scaled && { resizeWidth: wanted[0], resizeHeight: wanted[1], resizeQuality: 'low' } });
      // An engine that scales before it turns gives a sideways bitmap, squeezed: decoded whole.
      if (scaled && wanted[0] !== wanted[1] && bitmap.width === wanted[1]
        && bitmap.height === wanted[0]) {
        bitmap.close();
        bitmap = undefined;
        if (!current())
          return undefined;
        bitmap = await createImageBitmap(file, { imageOrientation: 'from-image' });
      }
      const [width, height] = DecodedSize(bitmap.width, bitmap.height);
      if (width !== bitmap.width || height !== bitmap.height) {
        const smaller = await createImageBitmap(bitmap, { resizeWidth: width,
          resizeHeight: height, resizeQuality: 'low' });
        bitmap.close();
        bitmap = smaller;
      }
      // On white, as the desktop programs take a transparent photo.
      canvas = make('canvas', { width: bitmap.width, height: bitmap.height });
      context = canvas.getContext('2d', { willReadFrequently: true });
      context.fillStyle = '#fff';
      context.fillRect(0, 0, bitmap.width, bitmap.height);
      context.drawImage(bitmap, 0, 0);
    } catch {
      bitmap?.close();
      if (!current())
        return undefined;
      return Problem(kind === 'unsupported' ? texts.unsupported
        : kind === 'image' ? texts.undecodable : texts.notAnImage);
    }
    if (!current()) {
      bitmap.close();
      canvas.width = 0;
      return undefined;
    }
    const at = reading.call('makimakin_photo_pixels', bitmap.width, bitmap.height);
    if (!at) {
      bitmap.close();
      canvas.width = 0;
      return Problem(texts.undecodable);
    }
    // Read in bands straight into the reading's memory, so that no copy of the whole photo
    // stands beside it; the canvas's own pixels are let go at once.
    try {
      const band = Math.max(1, Math.floor(BandPixels / bitmap.width));
      for (let y = 0; y < bitmap.height; y += band) {
        const rows = Math.min(band, bitmap.height - y);
        reading.memory().set(context.getImageData(0, y, bitmap.width, rows).data,
          at + y * bitmap.width * 4);
      }
    } catch {
      // The buffer just given out may have taken the place of the photo shown, which then
      // goes too: its taps would read another photo's pixels.
      bitmap.close();
      Forget();
      Show();
      return Problem(texts.undecodable);
    } finally {
      canvas.width = 0;
    }
    reading.call('makimakin_photo_set');
    view.bitmap?.close();
    view.bitmap = bitmap;
    view.cross = [bitmap.width / 2, bitmap.height / 2];
    view.rings = [];
    Fit();
    Show();
    area.focus();
    return undefined;
  }

  // Taps, drags and pinches by pointer; the wheel.
  const pointers = new Map();
  let press = null;
  area.addEventListener('pointerdown', (event) => {
    // The main button, a finger or a pen; not the context menu's.
    if (event.button !== 0)
      return;
    area.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, [event.offsetX, event.offsetY]);
    press = pointers.size === 1 ? { at: [event.offsetX, event.offsetY], moved: false } : null;
  });
  area.addEventListener('pointermove', (event) => {
    view.pointer = [event.offsetX, event.offsetY];
    const before = pointers.get(event.pointerId);
    if (!before)
      return;
    const now = [event.offsetX, event.offsetY];
    if (pointers.size === 2) {
      const [other] = [...pointers.entries()].filter(([id]) => id !== event.pointerId);
      const span = (a) => Math.hypot(a[0] - other[1][0], a[1] - other[1][1]);
      ZoomAbout((now[0] + other[1][0]) / 2, (now[1] + other[1][1]) / 2,
        span(now) / Math.max(span(before), 1));
    } else if (press && (press.moved || Math.hypot(now[0] - press.at[0], now[1] - press.at[1]) > 4)) {
      press.moved = true;
      view.x += now[0] - before[0];
      view.y += now[1] - before[1];
      view.fitted = false;
      KeepInView();
      Draw();
    }
    pointers.set(event.pointerId, now);
  });
  const release = (event) => {
    pointers.delete(event.pointerId);
    if (event.type === 'pointerup' && press && !press.moved)
      Tap((event.offsetX - view.x) / view.scale, (event.offsetY - view.y) / view.scale);
    press = null;
  };
  area.addEventListener('pointerup', release);
  area.addEventListener('pointercancel', release);
  area.addEventListener('pointerleave', () => { view.pointer = null; });
  area.addEventListener('wheel', (event) => {
    event.preventDefault();
    const pixels = event.deltaY * (event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 800 : 1);
    ZoomAbout(event.offsetX, event.offsetY, ZoomStep ** (-pixels / 100));
  }, { passive: false });
  area.addEventListener('focus', Draw);
  area.addEventListener('blur', Draw);

  // The crosshair by the arrow keys, ten CSS pixels a step with Shift; Space picks there.
  area.addEventListener('keydown', (event) => {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (event.key === ' ') {
      event.preventDefault();
      Tap(...view.cross);
      return;
    }
    const move = moves[event.key];
    if (!move || !view.bitmap)
      return;
    event.preventDefault();
    const step = (event.shiftKey ? 10 : 1) / view.scale;
    view.cross = [Math.min(Math.max(view.cross[0] + move[0] * step, 0), view.bitmap.width - 0.001),
      Math.min(Math.max(view.cross[1] + move[1] * step, 0), view.bitmap.height - 0.001)];
    // The crosshair stays in view: the photo follows it at an edge.
    const [width, height] = size();
    const x = view.x + view.cross[0] * view.scale;
    const y = view.y + view.cross[1] * view.scale;
    view.x += Math.min(Math.max(x, 0), width) - x;
    view.y += Math.min(Math.max(y, 0), height) - y;
    KeepInView();
    Draw();
  });

  choose.addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    const [file] = input.files;
    input.value = '';
    if (file)
      Load(file);
  });
  box.addEventListener('dragover', (event) => event.preventDefault());
  box.addEventListener('drop', (event) => {
    event.preventDefault();
    const [file] = event.dataTransfer.files;
    if (file)
      Load(file);
    else
      Problem(texts.notAnImage);
  });

  let ShowBox = null;
  const Form1 = document.getElementById('Form1');

  // Modal as the form's other boxes: the keys and the focus stay in the box (Tab goes round
  // its controls), Return is OK once three are picked (a button takes it itself), Escape
  // cancels, Backspace takes the last pick back, + and − zoom; a paste takes a photo; the
  // focus goes back where it was. While a message is open, its own box has the keys.
  function Open() {
    const returnTo = document.activeElement;
    const controls = [choose, area, ok, cancel];
    return new Promise((resolve) => {
      function onKey(event) {
        if (messageOpen || event.isComposing || event.keyCode === 229)
          return;
        if (event.key === 'Escape') {
          event.preventDefault();
          close(false);
        } else if (event.key === 'Enter' && event.target.tagName !== 'BUTTON') {
          event.preventDefault();
          if (!ok.disabled)
            close(true);
        } else if (event.key === 'Backspace') {
          event.preventDefault();
          TakeBack();
        } else if ((event.key === '+' || event.key === '=' || event.key === '-')
          && !event.ctrlKey && !event.metaKey && !event.altKey) {
          event.preventDefault();
          ZoomByKey(event.key === '-' ? 1 / ZoomStep : ZoomStep);
        } else if (event.key === 'Tab') {
          event.preventDefault();
          const usable = controls.filter((control) => !control.disabled);
          const at = usable.indexOf(document.activeElement);
          usable[(Math.max(at, 0) + (event.shiftKey ? usable.length - 1 : 1)) % usable.length]
            .focus();
        }
      }
      function onPaste(event) {
        if (messageOpen)
          return;
        event.preventDefault();
        const item = [...event.clipboardData.items].find((entry) => entry.kind === 'file');
        Load(item?.getAsFile());
      }
      const onOk = () => close(true);
      const onCancel = () => close(false);
      function close(accepted) {
        document.removeEventListener('keydown', onKey);
        document.removeEventListener('paste', onPaste);
        ok.removeEventListener('click', onOk);
        cancel.removeEventListener('click', onCancel);
        const picked = accepted ? reading.text(7).split('\t') : null;
        if (returnTo && returnTo !== document.body)
          returnTo.focus();
        requestAnimationFrame(() => requestAnimationFrame(() => {
          box.close();
          Form1.classList.remove('under-box');
          view.bitmap?.close();
          view.bitmap = null;
          resolve(picked);
        }));
      }
      document.addEventListener('keydown', onKey);
      document.addEventListener('paste', onPaste);
      ok.addEventListener('click', onOk);
      cancel.addEventListener('click', onCancel);
      Form1.classList.add('under-box');
      openings += 1;
      Forget();
      view.fitted = true;
      box.show();
      Show();
      choose.focus();
    });
  }

  return async (showBox, loadScript) => {
    ShowBox = showBox;
    started ??= StartReading(loadScript);
    await styled;
    reading = await started;
    return Open();
  };
})();
