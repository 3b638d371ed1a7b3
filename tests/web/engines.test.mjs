// The typical road in each of the three engines, from disk and from
// 127.0.0.1: the table, the plot as shown against the golden picture, Eg and
// the record's archive as the browser saves it. An engine whose browser is
// not installed is skipped, except in CI, where that fails.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engineMissing, kEngines, launchEngine } from './engines.mjs';
import {
  differencesFromTheGoldenPlot, kTableRows, shownPlot, tableLines, typicalRoad,
} from './road.mjs';
import { decodePng, fileUrl, kPatience, readZip, servePage } from './support.mjs';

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
        const page = await engine.open(url());
        t.diagnostic(engine.version);
        try {
          assert.equal(await page.visible('#save'), false);
          await typicalRoad(page, {
            atTable: async () => assert.deepEqual(
              (await page.evaluate(() => window.bandgapTest.rows)).slice(3, 15), kTableRows),
            atPlot: async () => {
              // The engine composes the canvas's new picture in its own time.
              const end = Date.now() + kPatience;
              let wrong;
              do {
                wrong = differencesFromTheGoldenPlot(shownPlot(decodePng(await page.canvasShot())));
              } while (wrong.length > 0 && Date.now() < end);
              assert.equal(wrong.length, 0,
                `${wrong.length} PC pixels differ, first ${JSON.stringify(wrong.slice(0, 5))}`);
            },
          });

          assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), true);
          const { name: fileName, bytes } = await page.download('#save');
          assert.match(fileName, /^bandgap-\d{4}-\d\d-\d\d-\d{4}\.zip$/);
          assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), false);
          const files = readZip(bytes);
          assert.deepEqual([...files.keys()], ['run-001.csv', 'run-001.png']);
          const csv = files.get('run-001.csv').toString('utf8').split('\n');
          assert.deepEqual(csv.slice(0, 4), ['section,n,quantity,value,unit',
            'run,,I,5.000000,mA', 'reading,1,t,25.00,°C', 'reading,1,U,8.41,V']);
          assert.equal(csv.filter((line) => line.startsWith('reading,')).length, 24);
          assert.deepEqual(csv.filter((line) => line.startsWith('table,')), tableLines(kTableRows));
          assert.deepEqual(csv.slice(-3),
            ['points,,1/T2,0.003300,1/K', 'result,,Eg,0.7758,eV', '']);
          const recorded = decodePng(files.get('run-001.png'));
          assert.deepEqual([recorded.width, recorded.height], [640, 480]);
          assert.deepEqual(differencesFromTheGoldenPlot(recorded).slice(0, 5), []);

          // The keys still reach the program after the button.
          await page.press('Escape');
          await page.waitFor(() => window.bandgapTest.rows[0] ===
            'для работы с другим значением тока I нажмите Enter');
        } finally {
          await page.close();
        }
      });
    }
  });
}
