// The typical road in each of the three engines, from disk and from
// 127.0.0.1: the table, the plot as shown against the golden picture, Eg and
// the record's archive as the browser saves it. An engine whose browser is
// not installed is skipped, except in CI, where that fails.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { canvasPicture, engineMissing, kEngines, launchEngine } from './engines.mjs';
import {
  assertPlotShown, assertTypicalRecord, kTableRows, roadFromPlot, roadToPlot,
} from './road.mjs';
import { fileUrl, readZip, servePage } from './support.mjs';

const inCi = process.env.CI === 'true';

for (const name of kEngines) {
  const missing = engineMissing(name);
  describe(name, { skip: missing && !inCi ? `${name} not installed: ${missing}` : false }, () => {
    let engine;
    let server;
    before(async () => {
      if (missing) throw new Error(`${name} is needed in CI: ${missing}`);
      engine = await launchEngine(name);
      server = await servePage();
    });
    after(async () => {
      await engine?.close();
      await server?.close();
    });

    for (const [from, url] of [['disk', fileUrl], ['127.0.0.1', () => server.url]]) {
      test(`from ${from}: the typical road by keys to Eg, its plot and its record`, async (t) => {
        // A window where the screen (and the plot's copy beside it) stand at
        // a whole number of device pixels per PC pixel.
        const page = await engine.open(url(), { width: 1300, height: 900 });
        t.diagnostic(engine.version);
        try {
          assert.equal(await page.visible('#save'), false);
          await roadToPlot(page, { at: async (step) => step === 'table' && assert.deepEqual(
            (await page.evaluate(() => window.bandgapTest.rows)).slice(3, 15), kTableRows) });
          await roadFromPlot(page, async (step) => {
            if (step === 'plot') await assertPlotShown(() => canvasPicture(page));
            if (step === 'result') {
              assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), true);
              const { name: fileName, bytes } = await page.download('#save');
              assert.match(fileName, /^bandgap-\d{4}-\d\d-\d\d-\d{4}\.zip$/);
              assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), false);
              assertTypicalRecord(readZip(bytes));
            }
          });
          // The keys still reached the program after the button: the result's
          // Esc brought the repeat question.
        } finally {
          await page.close();
        }
      });
    }
  });
}
