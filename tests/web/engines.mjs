// The three browser engines behind one small interface, for the tests and
// measurements that must hold in each: chromium through playwright-core,
// firefox-esr through puppeteer-core over WebDriver BiDi, and WebKit through
// WebKitWebDriver and selenium-webdriver on a private Xvfb. Only the
// system's browsers are used, never one a package would download.
//
// launchEngine(name, { deviceScaleFactor, touch }) -> engine
//   engine.version, engine.open(url, { width, height, deviceScaleFactor,
//   touch }) -> page, engine.close()
//   A size is the viewport's in CSS px. Each engine takes what it can
//   emulate where it can: chromium everything per page, firefox the ratio per
//   page and a touch screen per launch, WebKit a whole ratio per launch and
//   no touch screen (engine.emulates.touch tells).
//   In chromium, cpuSlowdown (as a cheap phone is slower) slows the page's
//   CPU down that many times from before the page loads.
// page.evaluate(fn, arg), page.waitFor(fn, arg), page.press(key),
//   page.type(text), page.click(selector), page.visible(selector),
//   page.screenshot() -> PNG bytes of the viewport as shown,
//   page.download(selector) -> { name, bytes } of the file a click saves,
//   page.close(); in firefox also page.setDensity(ratio), the device pixel
//   ratio changed under the open page as a move to another display does
//   (chromium's emulation of that tells the page's media queries nothing)
// Keys are named as KeyboardEvent.key names them: 'Enter', 'Escape', 'y'.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng, findChromium, kPatience, launchBrowser, onPath } from './support.mjs';

export const kEngines = ['chromium', 'firefox', 'webkit'];

// The canvas as `page` shows it (a decoded picture in device pixels), cut
// from the viewport's screenshot: WebKitWebDriver's screenshot of an
// element misses some of its pixels.
export async function canvasPicture(page) {
  const [x, y, width, height] = await page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return [box.x, box.y, box.width, box.height].map((v) => Math.round(v * devicePixelRatio));
  });
  const shot = decodePng(await page.screenshot());
  return { width, height, at: (px, py) => shot.at(x + px, y + py) };
}

// Why `name` cannot run here (a program that is not installed), or null.
export function engineMissing(name) {
  if (name === 'chromium') return findChromium() ? null : 'no chromium on PATH';
  if (name === 'firefox') return onPath(['firefox-esr']) ? null : 'no firefox-esr on PATH';
  if (name === 'webkit') {
    const absent = ['WebKitWebDriver', 'Xvfb'].filter((tool) => !onPath([tool]));
    return absent.length ? `no ${absent.join(' or ')} on PATH` : null;
  }
  throw new Error(`unknown engine ${name}`);
}

// Polls `check` (an async function) until it returns something truthy.
async function poll(check, what, patience = kPatience) {
  const end = Date.now() + patience;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${patience} ms`);
    await new Promise((next) => setTimeout(next, 10));
  }
}

// A folder's one finished download: a file the browser has finished
// (no partial file beside it), read and removed so the next one is alone.
async function takeDownload(dir) {
  const name = await poll(() => {
    const names = readdirSync(dir);
    if (names.some((n) => /\.(part|download|wkdownload)$/.test(n))) return null;
    return names.find((n) => statSync(join(dir, n)).isFile() && statSync(join(dir, n)).size > 0);
  }, 'the download');
  const bytes = readFileSync(join(dir, name));
  rmSync(join(dir, name));
  return { name, bytes };
}

// ---- chromium: playwright-core, as the other page tests drive it.

async function launchChromium() {
  const browser = await launchBrowser();
  return {
    version: `chromium ${browser.version()}`,
    emulates: { touch: true },
    async open(url, {
      width = 1300, height = 1100, deviceScaleFactor = 1, touch = false, cpuSlowdown = 1,
    } = {}) {
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor, hasTouch: touch, isMobile: touch,
      });
      const page = await context.newPage();
      if (cpuSlowdown !== 1) {
        const session = await context.newCDPSession(page);
        await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
      }
      await page.goto(url);
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        type: (text) => page.keyboard.type(text),
        click: (selector) => page.locator(selector).click(),
        visible: (selector) => page.locator(selector).isVisible(),
        screenshot: () => page.screenshot(),
        async download(selector) {
          const [download] = await Promise.all([
            page.waitForEvent('download'), page.locator(selector).click()]);
          return {
            name: download.suggestedFilename(),
            bytes: readFileSync(await download.path()),
          };
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// ---- firefox-esr: puppeteer-core over WebDriver BiDi.

async function launchFirefox({ touch = false } = {}) {
  const { default: puppeteer } = await import('puppeteer-core');
  // Downloads land in a folder of this launch's own, without a question.
  const downloads = mkdtempSync(join(tmpdir(), 'bandgap-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: onPath(['firefox-esr']),
    headless: true,
    extraPrefsFirefox: {
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/zip',
      'browser.download.panel.shown': true,
      // The page's clock to the microsecond, as chromium's, for the
      // benchmarks' timings.
      'privacy.reduceTimerPrecision': false,
      // A touch screen: a coarse pointer that cannot hover. (Honouring the
      // page's viewport tag as phones do, dom.meta-viewport.enabled, leaves
      // BiDi's setViewport waiting for ever.)
      ...(touch ? { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 } : {}),
    },
  });
  return {
    version: (await browser.version()).replace('/', ' '),
    emulates: { touch },
    async open(url, { width = 1300, height = 1100, deviceScaleFactor = 1 } = {}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height, deviceScaleFactor });
      await page.goto(url);
      return {
        // As JSON: BiDi sends an object met twice in a result once, and
        // puppeteer gives the second place an empty object.
        async evaluate(fn, arg) {
          const json = await page.evaluate(
            `(async () => JSON.stringify(await (${fn})(${JSON.stringify(arg)})))()`);
          return json === undefined ? undefined : JSON.parse(json);
        },
        press: (key) => page.keyboard.press(key),
        type: (text) => page.keyboard.type(text),
        click: async (selector) => (await page.$(selector)).click(),
        visible: async (selector) => (await page.$(selector))?.isVisible() ?? false,
        screenshot: async () => Buffer.from(await page.screenshot()),
        async download(selector) {
          await (await page.$(selector)).click();
          return takeDownload(downloads);
        },
        setDensity: (ratio) => page.setViewport({ width, height, deviceScaleFactor: ratio }),
        close: () => context.close(),
      };
    },
    async close() {
      await browser.close();
      rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// ---- WebKit: WebKitWebDriver (its MiniBrowser) on a private Xvfb.

// Starts Xvfb on the first free display; it reports the number once it
// accepts connections. -noreset: a server that resets whenever its last
// client leaves refuses connections meanwhile.
async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2600x2600x24',
    '-nolisten', 'tcp', '-noreset'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((ready, fail) => {
    let number = '';
    server.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) ready(`:${number.trim()}`);
    });
    server.on('exit', () => fail(new Error('Xvfb did not come up')));
  });
  return { display, stop: () => stopProcess(server) };
}

async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((done) => child.once('exit', done));
  child.kill('SIGTERM');
  await gone;
}

async function freePort() {
  return new Promise((ready) => {
    const probe = createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => ready(port));
    });
  });
}

const kWebDriverKeys = { Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004' };

// The device pixel ratio is the GTK scale the driver starts with: one per
// launch, a whole number.
async function launchWebKit({ deviceScaleFactor = 1 } = {}) {
  const { Builder, By } = await import('selenium-webdriver');
  const xvfb = await startXvfb();
  // MiniBrowser saves downloads in its home folder: one of this launch's own.
  const home = mkdtempSync(join(tmpdir(), 'bandgap-webkit-'));
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: {
      ...process.env, DISPLAY: xvfb.display, HOME: home,
      GDK_SCALE: String(deviceScaleFactor), GDK_BACKEND: 'x11',
    },
    stdio: 'ignore',
  });
  const server = `http://127.0.0.1:${port}`;
  const stop = async () => {
    await stopProcess(driverProcess);
    await xvfb.stop();
    rmSync(home, { recursive: true, force: true });
  };
  try {
    await poll(() => fetch(`${server}/status`).then((r) => r.ok, () => false),
      'WebKitWebDriver answering');
  } catch (e) {
    await stop();
    throw e;
  }
  let version = 'WebKit';
  return {
    display: xvfb.display,
    emulates: { touch: false },
    get version() { return version; },
    async open(url, { width = 1300, height = 1100 } = {}) {
      // A session a page: MiniBrowser's one window, fresh.
      const driver = await new Builder().usingServer(server).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { args: ['--automation'] },
      }).build();
      version = `WebKitGTK ${(await driver.getCapabilities()).get('browserVersion')}`;
      // The window's frame around the viewport, learnt once it is shown.
      await driver.manage().window().setRect({ width, height });
      const [frameW, frameH] = await driver.executeScript(
        'return [outerWidth - innerWidth, outerHeight - innerHeight]');
      await driver.manage().window().setRect({ width: width + frameW, height: height + frameH });
      await driver.get(url);
      const run = (fn, arg) => driver.executeScript(
        `return (${fn}).apply(null, arguments)`, ...(arg === undefined ? [] : [arg]));
      return {
        evaluate: run,
        press: (key) => driver.actions().sendKeys(kWebDriverKeys[key] ?? key).perform(),
        type: (text) => driver.actions().sendKeys(text).perform(),
        click: (selector) => driver.findElement(By.css(selector)).click(),
        visible: (selector) => driver.findElement(By.css(selector)).isDisplayed(),
        screenshot: async () => Buffer.from(await driver.takeScreenshot(), 'base64'),
        async download(selector) {
          await driver.findElement(By.css(selector)).click();
          return takeDownload(home);
        },
        close: () => driver.quit(),
      };
    },
    close: stop,
  };
}

const kLaunchers = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };

export async function launchEngine(name, options = {}) {
  const engine = await kLaunchers[name](options);
  const open = engine.open;
  // Waiting is the same everywhere: a function polled in the page.
  engine.open = async (url, pageOptions) => {
    const page = await open(url, pageOptions);
    page.waitFor = (fn, arg) => poll(() => page.evaluate(fn, arg), `waiting for ${fn}`);
    return page;
  };
  return engine;
}
