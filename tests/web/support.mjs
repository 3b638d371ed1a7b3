// What the page's tests share: the system's chromium, the page served from
// 127.0.0.1 or opened from disk, its screen read through the page's test
// hook, and screenshots decoded to pixels.
import { accessSync, constants, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { inflateRawSync, inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '../..');
export const pagePath = resolve(process.env.BANDGAP_WEB_PAGE ||
  join(sourceDir, 'build-web/bandgap.html'));

// The first of `names` that is a program on PATH, or null.
export function onPath(names) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// The installed browser: never one that Playwright would download.
export const findChromium = () => onPath(['chromium', 'chromium-browser']);

export async function launchBrowser() {
  // Playwright gives each launch a fresh profile and passes --headless and
  // --no-sandbox itself.
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update',
      '--disable-sync'],
  });
}

// Serves the page (and nothing else) on 127.0.0.1, whatever its address's
// query.
export async function servePage() {
  const body = readFileSync(pagePath);
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    if (path === '/' || path === '/bandgap.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(body);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return {
    url: `http://127.0.0.1:${server.address().port}/bandgap.html`,
    close: () => new Promise((done) => server.close(done)),
  };
}

export const fileUrl = () => pathToFileURL(pagePath).href;

// A bound no working page comes near; polls end as soon as they succeed.
export const kPatience = 20000;

// The helpers below take a playwright page or frame, or a page of
// engines.mjs (which has waitFor, press and type of its own).

export function rows(page) {
  return page.evaluate(() => window.bandgapTest.rows);
}

export async function waitFor(page, predicate, arg) {
  if (page.waitForFunction) await page.waitForFunction(predicate, arg, { timeout: kPatience });
  else await page.waitFor(predicate, arg);
}

// Waits until row `row` (1..25) of the text screen reads `text`.
export async function waitForRow(page, row, text) {
  try {
    await waitFor(page, ([r, t]) => !!window.bandgapTest &&
      window.bandgapTest.rows[r - 1] === t, [row, text]);
  } catch (e) {
    const screen = await rows(page).catch(() => []);
    throw new Error(`row ${row} never read "${text}" within ${kPatience} ms; the screen:\n` +
      screen.map((s, i) => `${String(i + 1).padStart(2)}|${s}`).join('\n'));
  }
}

export async function press(page, key) {
  await (page.keyboard ? page.keyboard.press(key) : page.press(key));
}

export async function typeLine(page, text) {
  await (page.keyboard ? page.keyboard.type(text) : page.type(text));
  await press(page, 'Enter');
}

// The PC's 16 colours as the page shows them.
export const kPalette = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0],
  [170, 0, 170], [170, 85, 0], [170, 170, 170], [85, 85, 85], [85, 85, 255],
  [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255],
  [255, 255, 85], [255, 255, 255]];

// An 8-bit RGB or RGBA PNG (as the browser's screenshots are) or a 4-bit
// indexed one (as the record's plots are) as
// { width, height, at(x, y) -> [r, g, b] }.
export function decodePng(buffer) {
  let pos = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  let palette = null;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('latin1', pos + 4, pos + 8);
    const chunk = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      if (chunk[12] !== 0) throw new Error('interlaced PNG');
      if (chunk[9] === 3 && chunk[8] === 4) {
        palette = [];
      } else {
        if (chunk[8] !== 8) throw new Error(`PNG of ${chunk[8]} bits`);
        channels = { 2: 3, 6: 4 }[chunk[9]];
        if (!channels) throw new Error(`PNG colour type ${chunk[9]}`);
      }
    } else if (type === 'PLTE') {
      for (let i = 0; i + 2 < chunk.length; i += 3) palette.push([...chunk.subarray(i, i + 3)]);
    } else if (type === 'IDAT') {
      data.push(chunk);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  if (palette) {
    // Two pixels a byte, the left one high; every row unfiltered.
    const stride = Math.ceil(width / 2);
    for (let y = 0; y < height; ++y) {
      if (raw[y * (stride + 1)] !== 0) throw new Error(`row ${y} filtered`);
    }
    return {
      width,
      height,
      at: (x, y) => {
        const byte = raw[y * (stride + 1) + 1 + (x >> 1)];
        return palette[x & 1 ? byte & 15 : byte >> 4];
      },
    };
  }
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = (line[i] + predicted) & 255;
    }
  }
  return {
    width,
    height,
    at: (x, y) => {
      const o = y * stride + x * channels;
      return [pixels[o], pixels[o + 1], pixels[o + 2]];
    },
  };
}

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// A ZIP archive of stored or deflated files, through its central
// directory, as a Map of name to bytes; each file's CRC is checked.
export function readZip(buffer) {
  const end = buffer.lastIndexOf(Buffer.from([0x50, 0x4B, 0x05, 0x06]));
  if (end < 0) throw new Error('no end of central directory');
  const count = buffer.readUInt16LE(end + 10);
  let entry = buffer.readUInt32LE(end + 16);
  const files = new Map();
  for (let i = 0; i < count; ++i) {
    if (buffer.readUInt32LE(entry) !== 0x02014B50) throw new Error(`entry ${i}`);
    const method = buffer.readUInt16LE(entry + 10);
    const crc = buffer.readUInt32LE(entry + 16);
    const packed = buffer.readUInt32LE(entry + 20);
    const size = buffer.readUInt32LE(entry + 24);
    const nameLength = buffer.readUInt16LE(entry + 28);
    const extraLength = buffer.readUInt16LE(entry + 30);
    const commentLength = buffer.readUInt16LE(entry + 32);
    const local = buffer.readUInt32LE(entry + 42);
    const name = buffer.toString('utf8', entry + 46, entry + 46 + nameLength);
    if (method !== 0 && method !== 8) throw new Error(`${name}: method ${method}`);
    if (buffer.readUInt32LE(local) !== 0x04034B50) throw new Error(`${name}: local header`);
    const start = local + 30 + buffer.readUInt16LE(local + 26) + buffer.readUInt16LE(local + 28);
    const bytes = method === 8 ? inflateRawSync(buffer.subarray(start, start + packed))
      : buffer.subarray(start, start + size);
    if (bytes.length !== size) throw new Error(`${name}: size`);
    if (crc32(bytes) !== crc) throw new Error(`${name}: CRC`);
    files.set(name, bytes);
    entry += 46 + nameLength + extraLength + commentLength;
  }
  return files;
}

// The record's files as the save button of `frame` (the page's own
// document unless given) downloads them, the archive's name checked.
export async function downloadRecord(page, frame = page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'), frame.locator('#save').click()]);
  const name = download.suggestedFilename();
  if (!/^bandgap-\d{4}-\d\d-\d\d-\d{4}\.zip$/.test(name)) throw new Error(`archive ${name}`);
  return readZip(readFileSync(await download.path()));
}

// The plot's golden picture (run-length rows of colour numbers, "=" for a
// row like the one before) as rows of colour numbers.
export function readGoldenPlot() {
  const lines = readFileSync(join(sourceDir, 'tests/plot/golden/typical_road.rle'),
    'utf8').split('\n');
  const [width, height] = lines[0].split(' ').map(Number);
  const picture = [];
  let previous = null;
  for (let y = 0; y < height; ++y) {
    const line = lines[y + 1];
    if (line === '=') {
      picture.push(previous);
      continue;
    }
    const row = [];
    for (const run of line.split(' ')) {
      const [colour, count] = run.split('*');
      for (let i = 0; i < Number(count); ++i) row.push(parseInt(colour, 16));
    }
    if (row.length !== width) throw new Error(`golden row ${y} has ${row.length} pixels`);
    picture.push(row);
    previous = row;
  }
  return picture;
}
