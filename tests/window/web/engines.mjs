// The three engines the page meets, behind one small face: Debian's Chromium over the
// DevTools protocol and Firefox ESR over WebDriver BiDi, both through puppeteer-core, and
// WebKitGTK through WebKitWebDriver (classic WebDriver over HTTP, through selenium-webdriver),
// which drives its MiniBrowser on a private X display. A WebKit page offers the part of
// puppeteer's page the suites use, so that each suite is written once. MAKIMAKIN_ENGINE
// names the engine.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import puppeteer from 'puppeteer-core';
import { Builder, Button, Key, Origin } from 'selenium-webdriver';

export const engine = process.env.MAKIMAKIN_ENGINE || 'chromium';

// What an engine cannot be made to do under automation, with the reason, for a test to name
// when it skips a case there.
const missing = {
  firefox: {
    taps: 'headless Firefox refuses synthesized touches (input.performActions: '
      + 'NS_ERROR_ILLEGAL_VALUE); its phone pages take clicks instead',
    media: 'Firefox over WebDriver BiDi emulates no media features on an open page',
  },
  webkit: {
    touch: 'WebKitGTK under WebDriver has no touch screen (no coarse pointer, no taps), and '
      + "MiniBrowser's window is never narrower than 447 px nor drawn at another scale",
    media: 'WebKitWebDriver emulates no media features (forced colours)',
    noWebAssembly: 'WebKitGTK under WebDriver cannot be started without WebAssembly (its web '
      + 'process takes no JSC_ options from the environment given)',
    forcedColours: 'WebKitGTK has no forced colours mode (forced-colors never matches)',
    fontSizes: "MiniBrowser sets WebKit's numeric settings (default and minimum font size) "
      + 'from no command line, and WebDriver not at all',
    scriptFirst: 'classic WebDriver runs no script before the page\'s own',
  },
};
export const lacks = (feature) => missing[engine]?.[feature];

// Taps the middle of the element SELECTOR, or clicks it where the engine takes no taps.
export const tap = (page, selector) => (lacks('taps') ? page.click(selector) : page.tap(selector));

// The clipboard, as a page's scripts may use it in a browser launched with CLIPBOARD: emptied,
// and read. WebKit reads it only by a paste, into a field made for it.
export async function allowClipboard(page) {
  if (engine === 'chromium') {
    await page.browserContext().overridePermissions(new URL(page.url()).origin,
      ['clipboard-read', 'clipboard-sanitized-write']);
  }
}
export async function clearClipboard(page) {
  await allowClipboard(page);
  await page.evaluate(() => navigator.clipboard.writeText(''));
}
export async function clipboardText(page) {
  await allowClipboard(page);
  if (engine !== 'webkit')
    return page.evaluate(() => navigator.clipboard.readText());
  return page.evaluate(() => {
    const field = document.createElement('textarea');
    document.body.append(field);
    field.focus();
    document.execCommand('paste');
    field.remove();
    return field.value;
  });
}

// The program itself, not the wrapper script in /usr/bin.
const chromium = process.env.MAKIMAKIN_CHROMIUM || '/usr/lib/chromium/chromium';
const firefox = process.env.MAKIMAKIN_FIREFOX || '/usr/bin/firefox-esr';
const miniBrowser = process.env.MAKIMAKIN_MINIBROWSER
  || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Polls CONDITION until it is true or the time is up.
async function until(condition, what, timeout = 10000) {
  for (const end = Date.now() + timeout; ;) {
    if (await condition())
      return;
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

// Debian's Chromium without a window, in the given language, as puppeteer's browser: for
// what only Chromium offers.
export function launchChromium({ language = 'ja', env = process.env, args = [] } = {}) {
  return puppeteer.launch({
    executablePath: chromium, headless: true, env: { ...env, LANGUAGE: language },
    args: ['--no-sandbox', `--lang=${language}`, '--no-first-run', '--hide-scrollbars', ...args],
  });
}

// The engine without a window, in the given language; one per suite. newPage(viewport)
// opens a page at { width, height, deviceScaleFactor, isMobile, hasTouch }. The rest is what
// a user sets in the browser: WEBASSEMBLY false, the engine as hardened or JIT-less browsers
// are; COLOURSCHEME 'dark', a dark system; FORCEDCOLOURS, a high contrast mode (dark);
// DEFAULTFONTSIZE and MINIMUMFONTSIZE in CSS pixels. CLIPBOARD lets the test read the
// clipboard (clipboardText). What an engine cannot be set to do is named by lacks().
export async function launch({ language = 'ja', env = process.env, args = [],
  webAssembly = true, colourScheme = 'light', forcedColours = false, defaultFontSize = 0,
  minimumFontSize = 0, clipboard = false } = {}) {
  if (engine === 'webkit') {
    // MiniBrowser takes its settings, and GTK its scale, at start: another one for pages
    // without scripts, or at another (whole) scale.
    const settings = [...(colourScheme === 'dark' ? ['--dark-mode'] : []),
      ...(clipboard ? ['--javascript-can-access-clipboard=true'] : [])];
    const browsers = {};
    const browserFor = (script, scale = 1) => {
      browsers[[script, scale]] ??= WebKit.launch(language,
        script ? settings : [...settings, '--enable-javascript=false'], scale);
      return browsers[[script, scale]];
    };
    await browserFor(true);
    return {
      newPage: async (viewport, { script = true } = {}) => (await browserFor(script,
        viewport?.deviceScaleFactor)).newPage(viewport),
      close: () => Promise.all(Object.values(browsers).map(async (browser) => (await browser)
        .close())),
    };
  }
  let profile;
  if (engine === 'chromium') {
    if (!webAssembly)
      args = [...args, '--js-flags=--jitless'];
    // Font sizes are the profile's settings, not a page's.
    if (defaultFontSize || minimumFontSize) {
      profile = mkdtempSync(`${tmpdir()}/makimakin-profile-`);
      mkdirSync(`${profile}/Default`);
      writeFileSync(`${profile}/Default/Preferences`, JSON.stringify({ webkit: { webprefs: {
        ...(defaultFontSize ? { default_font_size: defaultFontSize } : {}),
        ...(minimumFontSize ? { minimum_font_size: minimumFontSize } : {}) } } }));
      args = [...args, `--user-data-dir=${profile}`];
    }
  }
  // Chromium's colours are emulated page by page.
  const media = [
    ...(colourScheme === 'dark' || forcedColours
      ? [{ name: 'prefers-color-scheme', value: 'dark' }] : []),
    ...(forcedColours ? [{ name: 'forced-colors', value: 'active' }] : []),
  ];
  // Firefox's, as its settings: a dark content scheme; forced colours from its own
  // (white on black) rather than the system's; font sizes for the page's Japanese and for
  // Latin text.
  const userPrefs = {
    ...(webAssembly ? {} : { 'javascript.options.wasm': false }),
    // Firefox's own tests' leave to read the clipboard without the paste prompt.
    ...(clipboard ? { 'dom.events.testing.asyncClipboard': true } : {}),
    ...(colourScheme === 'dark' ? { 'layout.css.prefers-color-scheme.content-override': 0 } : {}),
    ...(forcedColours ? { 'browser.display.document_color_use': 2,
      'browser.display.use_system_colors': false, 'browser.display.background_color': '#000000',
      'browser.display.foreground_color': '#ffffff' } : {}),
    ...(defaultFontSize ? { 'font.size.variable.ja': defaultFontSize,
      'font.size.variable.x-western': defaultFontSize } : {}),
    ...(minimumFontSize ? { 'font.minimum-size.ja': minimumFontSize,
      'font.minimum-size.x-western': minimumFontSize } : {}),
  };
  const puppeteers = {};
  const start = (touch, script = true) => (engine === 'firefox'
    ? puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', executablePath: firefox, headless: true,
      env: { ...env, MOZ_HEADLESS: '1' },
      extraPrefsFirefox: {
        'intl.accept_languages': language,
        ...(script ? {} : { 'javascript.enabled': false }),
        ...userPrefs,
        // What a phone is, as a pointer: coarse, no hover, and touch events.
        ...(touch ? { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1,
          'dom.w3c_touch_events.enabled': 1 } : {}),
      },
    })
    : launchChromium({ language, env, args }));
  const browserFor = (touch, script = true) => {
    // Firefox takes a touch screen, and JavaScript turned off, only at start: another one for
    // phone pages or pages without scripts, when asked.
    let key = 'plain';
    if (engine === 'firefox' && !script)
      key = 'noscript';
    else if (engine === 'firefox' && touch)
      key = 'touch';
    puppeteers[key] ??= start(touch, script);
    return puppeteers[key];
  };
  const first = await browserFor(false);
  return {
    puppeteer: first,
    // SCRIPT false: a page with JavaScript turned off, as a user turns it off.
    async newPage(viewport = { width: 800, height: 600 }, { script = true } = {}) {
      const page = await (await browserFor(viewport.hasTouch, script)).newPage();
      if (!script && engine === 'chromium')
        await page.setJavaScriptEnabled(false);
      await page.setViewport(viewport);
      if (media.length && engine === 'chromium')
        await (await page.createCDPSession()).send('Emulation.setEmulatedMedia', { features: media });
      return page;
    },
    close: async () => {
      await Promise.all(Object.values(puppeteers).map(async (browser) => (await browser).close()));
      if (profile)
        rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A free TCP port on the loopback interface.
function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X server of its own, for MiniBrowser has no headless mode: it reports its display
// number once it is ready.
function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten',
    'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 20000);
    server.stdio[3].once('data', (data) => {
      clearTimeout(timer);
      resolve({ display: `:${String(data).trim()}`, stop: () => server.kill() });
    });
    server.once('error', reject);
  });
}

// Puppeteer's names of the keys the suites press, as WebDriver's; letter keys (KeyC) are the
// letters themselves.
const keyNames = {
  Tab: Key.TAB, Enter: Key.ENTER, Shift: Key.SHIFT, Control: Key.CONTROL, Escape: Key.ESCAPE,
  Space: Key.SPACE, End: Key.END, Home: Key.HOME, ArrowLeft: Key.ARROW_LEFT,
  ArrowUp: Key.ARROW_UP, ArrowRight: Key.ARROW_RIGHT, ArrowDown: Key.ARROW_DOWN,
  Backspace: Key.BACK_SPACE,
};
const keyCode = (key) => keyNames[key]
  ?? key.replace(/^Key([A-Z])$/, (_, letter) => letter.toLowerCase());

const locales = { ja: 'ja_JP.UTF-8', de: 'de_DE.UTF-8', C: 'C.UTF-8' };

// Each WebDriver command in bounded time: a browser that stops answering fails the test at
// once, with the command's name, rather than at the suite's time-out.
function bounded(promise, what, timeout = 60000) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`WebKit did not answer ${what} in ${timeout} ms`)),
      timeout);
  })]).finally(() => clearTimeout(timer));
}

const WebKit = {
  // ARGS: MiniBrowser's own, as a user starts it; SCALE: the screen's, as GTK takes it (whole
  // numbers only). A browser that does not come up in time is started once more.
  async launch(language, args, scale = 1) {
    if (!Number.isInteger(scale))
      throw new Error(`WebKitGTK is drawn at whole scales only, not ${scale}`);
    for (let attempt = 1; ; ++attempt) {
      try {
        return await this.start(language, args, scale);
      } catch (error) {
        if (attempt === 2)
          throw error;
      }
    }
  },

  async start(language, args, scale) {
    const x = await startXvfb();
    const port = await freePort();
    const home = mkdtempSync(`${tmpdir()}/makimakin-webkit-`);
    const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
      stdio: 'ignore',
      env: {
        ...process.env, DISPLAY: x.display,
        // WebKitGTK takes its language from the locale alone.
        LANG: locales[language] ?? language, LC_ALL: '',
        // Nothing of the host's session: its own runtime and data folders, no bus to
        // an accessibility service.
        XDG_RUNTIME_DIR: home, HOME: home, XDG_DATA_HOME: `${home}/data`,
        XDG_CACHE_HOME: `${home}/cache`, NO_AT_BRIDGE: '1', MESA_SHADER_CACHE_DISABLE: 'true',
        GDK_SCALE: String(scale),
      },
    });
    const stop = () => {
      driverProcess.kill();
      x.stop();
      rmSync(home, { recursive: true, force: true, maxRetries: 10 });
    };
    try {
      const url = `http://127.0.0.1:${port}`;
      await until(() => fetch(`${url}/status`).then((response) => response.json())
        .then(({ value }) => value.ready, () => false), 'WebKitWebDriver', 20000);
      const driver = await bounded(new Builder().usingServer(url).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser,
          args: ['--automation', ...args] },
        // Commands answered while a page loads, as puppeteer's are, for pages whose files
        // come late; goto() itself waits for the load.
        pageLoadStrategy: 'none',
      }).build(), 'a new session', 30000);
      await bounded(driver.manage().setTimeouts({ script: 30000 }), 'its time-outs');
      return {
        async newPage(viewport = { width: 800, height: 600 }) {
          // The window the session starts with stays blank, so that the session lives on.
          await bounded(driver.switchTo().newWindow('window'), 'a new window');
          const page = new WebDriverPage(driver);
          await page.setViewport(viewport);
          return page;
        },
        async close() {
          await bounded(driver.quit(), 'the end of its session', 10000).catch(() => {});
          stop();
        },
      };
    } catch (error) {
      stop();
      throw error;
    }
  },
};

// A page in MiniBrowser: the part of puppeteer's page the suites use, through
// selenium-webdriver. Scripts run as functions with JSON arguments and results; input goes
// through WebDriver's actions, as real keys and pointer events.
class WebDriverPage {
  constructor(driver) {
    this.driver = driver;
    this.keyboard = {
      press: (key) => this.keys([['keyDown', key], ['keyUp', key]]),
      down: (key) => this.keys([['keyDown', key]]),
      up: (key) => this.keys([['keyUp', key]]),
      type: (text) => this.keys([...text].flatMap((c) => [['keyDown', c], ['keyUp', c]])),
    };
    this.mouse = { click: (x, y, { count = 1 } = {}) => this.clickAt(x, y, count) };
  }

  keys(list) {
    const actions = list.reduce((sequence, [type, key]) => sequence[type](keyCode(key)),
      this.driver.actions({ async: true }));
    return bounded(actions.perform(), 'keys');
  }

  // COUNT clicks in a row, as a double or triple click.
  clickAt(x, y, count = 1) {
    let actions = this.driver.actions({ async: true }).move({ origin: Origin.VIEWPORT,
      x: Math.round(x), y: Math.round(y), duration: 0 });
    for (let i = 0; i < count; ++i)
      actions = actions.press(Button.LEFT).release(Button.LEFT);
    return bounded(actions.perform(), 'a click');
  }

  // The browser draws the page in its window: the window is grown by what the window's own
  // parts take, until the page's viewport is the size asked for. The window takes its new
  // size in its own time; a size it never takes (narrower than MiniBrowser goes) is left as
  // near as it came after a few seconds.
  async setViewport({ width, height }) {
    const window = this.driver.manage().window();
    for (const end = Date.now() + 5000; Date.now() < end;) {
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height)
        return;
      const outer = await bounded(window.getRect(), 'its window\'s size');
      await bounded(window.setRect({ width: outer.width + width - inner[0],
        height: outer.height + height - inner[1] }), 'a window size');
      await new Promise((resolve) => { setTimeout(resolve, 50); });
    }
  }

  // Each returns once the page has loaded: the session itself waits for no page. The
  // document left behind is marked, so that it is not taken for the new one.
  async goto(url) {
    await this.evaluate(() => { window.left = true; });
    await bounded(this.driver.get(url), `the address ${url}`);
    await this.loaded();
  }

  async reload() {
    await this.evaluate(() => { window.left = true; });
    await bounded(this.driver.navigate().refresh(), 'a reload');
    await this.loaded();
  }

  // A page from disk has no watcher from the server: it is watched from its load on.
  async loaded() {
    await until(() => this.evaluate(() => !window.left && document.readyState === 'complete')
      .catch(() => false), 'the page to load', 30000);
    if (!await this.evaluate(() => Array.isArray(window.seenProblems)))
      await bounded(this.driver.executeScript(pageWatcher.source), 'the watcher');
  }

  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(...[...arguments].slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`;
    const { value, error } = await bounded(this.driver.executeAsyncScript(script, ...args),
      'a script');
    if (error)
      throw new Error(error);
    return value;
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...args) => (${fn})(document.querySelector(selector), ...args)`,
      selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...args) => (${fn})([...document.querySelectorAll(selector)], ...args)`,
      selector, ...args);
  }

  title() {
    return this.evaluate(() => document.title);
  }

  focus(selector) {
    return this.$eval(selector, (element) => element.focus());
  }

  // Where puppeteer clicks: the middle of the element, scrolled into view.
  async click(selector) {
    const box = await this.$eval(selector, (element) => {
      element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    });
    await this.clickAt(box.x + box.width / 2, box.y + box.height / 2);
  }

  async $(selector) {
    const box = await this.$eval(selector, (element) => {
      if (!element)
        return null;
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    });
    return box && { boundingBox: async () => box };
  }

  // WebKit answers with the last frame it has drawn, which may be from before the last
  // change: taken until two in a row agree.
  async screenshot({ path } = {}) {
    const take = async () => {
      await this.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      }));
      return Buffer.from(await bounded(this.driver.takeScreenshot(), 'a screenshot'), 'base64');
    };
    let [previous, png] = [await take(), await take()];
    for (let attempt = 0; !png.equals(previous) && attempt < 20; ++attempt)
      [previous, png] = [png, await take()];
    if (path)
      writeFileSync(path, png);
    return png;
  }

  async close() {
    await bounded(this.driver.close(), 'the window\'s closing');
    const [other] = await bounded(this.driver.getAllWindowHandles(), 'its windows');
    await bounded(this.driver.switchTo().window(other), 'another window');
  }

  // What the page has reported as wrong since its first script: the test server gives each
  // page a watcher ahead of its own scripts (pageWatcher).
  problems() {
    return this.evaluate(() => window.seenProblems);
  }
}

// Collects what a page reports as wrong: uncaught errors and console errors and warnings.
// Puppeteer hears them from the first script on; a WebKit page collects them itself, with a
// watcher that the test server puts ahead of the page's own scripts, as classic WebDriver
// runs none first.
export const pageWatcher = engine === 'webkit' && {
  path: '/.watcher.js',
  // WebKit also reports, as an error event, that it left a ResizeObserver's further
  // notifications to the next frame: the browser's notice of a layout settled in two frames,
  // which Chromium and Firefox do not report, not an error of the page's.
  source: `window.seenProblems = [];
addEventListener('error', (event) => {
  if (!/^ResizeObserver loop/.test(event.message))
    seenProblems.push(event.message);
});
addEventListener('unhandledrejection', (event) => seenProblems.push(String(event.reason)));
for (const level of ['error', 'warn']) {
  const original = console[level];
  console[level] = (...args) => { seenProblems.push(args.join(' ')); original.apply(console, args); };
}
`,
};

// Read with problems(PAGE) once the page has done what it should.
export function watchProblems(page) {
  if (page instanceof WebDriverPage)
    return;
  page.seenProblems = [];
  page.on('pageerror', (error) => page.seenProblems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning')
      page.seenProblems.push(message.text());
  });
}
export const problems = (page) => (page instanceof WebDriverPage
  ? page.problems() : page.seenProblems);
