// One chromium and the page's server for a test file, and the page opened
// in a browser context of its own once the program asks for the current.
import { after, before } from 'node:test';
import { kCurrentPrompt } from './road.mjs';
import { launchBrowser, servePage, waitForRow } from './support.mjs';

// Registers the file's before and after; `viewport` is the pages' unless
// an open names another.
export function chromiumPages(viewport = { width: 1300, height: 1100 }) {
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    server = await servePage();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
  return {
    url: () => server.url,
    // `url` is the server's unless given, `init` a script run before the
    // page's own, `prompt` the current's prompt it waits for (row 2), the
    // rest the context's options; errors collects what the page throws and
    // nothing catches.
    async open({ url, init, prompt = kCurrentPrompt, ...options } = {}) {
      const context = await browser.newContext({ viewport, ...options });
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      if (init) await page.addInitScript(init);
      await page.goto(url ?? server.url);
      await waitForRow(page, 2, prompt);
      return { page, errors, close: () => context.close() };
    },
  };
}
