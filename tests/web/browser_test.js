// The browser version in Debian's headless Chromium (software WebGL2 through SwiftShader), driven
// over the DevTools protocol by puppeteer-core. The test serves the site folder itself on
// 127.0.0.1 and stops the server at the end.
// Usage: node browser_test.js SITE DESKTOP_TITLE_PNG DESKTOP_SOAK_LOG OUT_DIR
// Each check prints one line; the last line counts them ("N passed, N failed").
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [site, titlePng, soakLog, outDir] = process.argv.slice(2);
const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// ---- a static server of the site folder, as any web host would serve it
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };
function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- PNG decoding (8-bit RGB/RGBA, no interlace), enough for the game's and Chromium's shots
function readPng(buf) {
  let pos = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') { w = data.readUInt32BE(0); h = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const ch = type === 6 ? 4 : 3, raw = zlib.inflateSync(Buffer.concat(idat)), stride = w * ch;
  const out = Buffer.alloc(w * h * 3), prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x], a = x >= ch ? line[x - ch] : 0, b = prev[x], c = x >= ch ? prev[x - ch] : 0;
      let p = v;
      if (f === 1) p = v + a;
      else if (f === 2) p = v + b;
      else if (f === 3) p = v + ((a + b) >> 1);
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c); }
      line[x] = p & 255;
    }
    for (let x = 0; x < w; x++) for (let k = 0; k < 3; k++) out[(y * w + x) * 3 + k] = line[x * ch + k];
    line.copy(prev);
  }
  return { w, h, px: out };
}

// Share of pixels whose channels are all within `tol` levels (the two images of one size).
function closeShare(a, b, tol) {
  let close = 0;
  for (let i = 0; i < a.w * a.h; i++) {
    let ok = true;
    for (let k = 0; k < 3; k++) if (Math.abs(a.px[i * 3 + k] - b.px[i * 3 + k]) > tol) ok = false;
    if (ok) close++;
  }
  return close / (a.w * a.h);
}

// The soak log without its fps figures (the one field that depends on the machine).
function withoutFps(text) {
  return text.split('\n').map((l) => l.replace(/\bfps[=: ]+[0-9.]+/gi, 'fps')).join('\n').trim();
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(path.resolve(site));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(outDir, 'profile-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profile,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required', '--window-size=640,360'],
  });
  const logs = [];
  // The shots and soaks draw into the game's own 1920x1080 targets whatever the page's size; the
  // played checks draw at the page's size, kept small for the software renderer.
  async function open(query) {
    const page = await browser.newPage();
    await page.setViewport({ width: 640, height: 360 });
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    const t0 = Date.now();
    await page.goto(base + 'index.html' + (query || ''));
    return { page, t0 };
  }
  const ended = (page, ms) => page.waitForFunction('window.grombyEnded', { timeout: ms }).then(() => page.evaluate('window.grombyEnded'));

  try {
    // 1. The title, against the desktop's shot of it.
    {
      const { page, t0 } = await open('?args=--shot%20title%20title%203');
      const end = await ended(page, 120000);
      const startMs = await page.evaluate('window.grombyStartMs');
      check('the page reaches the title and ends the shot run', end.status === 0, `status ${end.status}, runtime ready after ${Math.round(startMs)} ms, whole run ${Date.now() - t0} ms`);
      const shot = await page.evaluate(() => {
        const names = FS.readdir('.').filter((n) => n === 'title_3.png');
        return names.length ? Array.from(FS.readFile(names[0])) : null;
      });
      if (!shot) check('title shot written in the page', false, 'no PNG in the page\'s folder');
      else {
        fs.writeFileSync(path.join(outDir, 'title_web.png'), Buffer.from(shot));
        const a = readPng(Buffer.from(shot)), b = readPng(fs.readFileSync(titlePng));
        const same = a.w === b.w && a.h === b.h;
        const share = same ? closeShare(a, b, 8) : 0;
        // ANGLE's software rasteriser (SwiftShader) and Mesa's decide differently which pixels a
        // polygon's edge covers: 99.66 % of the title's pixels are within 8 levels, the rest lie
        // singly along edges. A missing layer or effect, or a texture filtered otherwise on one
        // side (anisotropy on the walls took it to 97.0 %), costs far more.
        check('title matches the desktop (>= 98 % of pixels within 8 levels)', same && share >= 0.98,
          same ? `${(share * 100).toFixed(2)} %` : `sizes ${a.w}x${a.h} and ${b.w}x${b.h}`);
      }
      await page.close();
    }
    // 2. A rendered soak in the page writes the desktop's log.
    {
      const { page, t0 } = await open('?args=--soak%20heat%2010&env=GROMBY_SOAK_TARGET=' + (process.env.GROMBY_SOAK_TARGET || '1920x1080'));
      const end = await ended(page, 300000);
      const ms = Date.now() - t0;
      fs.writeFileSync(path.join(outDir, 'heat_web.log'), end.log || '');
      const want = withoutFps(fs.readFileSync(soakLog, 'utf8')), got = withoutFps(end.log || '');
      check('rendered soak of heat gives the desktop log (fps aside)', end.status === 0 && got === want,
        `status ${end.status}, ${ms} ms in the page, ${(ms / 600).toFixed(1)} ms a frame`);
      await page.close();
    }
    // 3. Keys and mouse through the protocol reach the game: W walks the hero in free roam, the
    // mouse (pointer locked by the first click) turns the camera. The save of one load is read by
    // the next.
    {
      const { page } = await open('');
      await page.waitForFunction('window.grombyStartMs !== undefined', { timeout: 120000 });
      const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
      const hero = () => page.evaluate(() => [Module._GrombyHeroX(), Module._GrombyHeroZ(), Module._GrombyCameraYaw()]);
      await page.mouse.click(320, 180);  // CLICK TO PLAY
      await sleep(500);
      await page.keyboard.press('ArrowDown');  // FREE ROAM
      await sleep(300);
      await page.keyboard.press('Enter');
      await sleep(3000);
      // A software renderer gives few frames a second: W is held until the hero has gone 2 m
      // (or 30 s have passed), whatever the frame rate.
      const start = await hero();
      await page.keyboard.down('KeyW');
      let walked = start, dist = 0;
      for (let t = 0; t < 120 && dist <= 2; t++) {
        await sleep(250);
        walked = await hero();
        dist = Math.hypot(walked[0] - start[0], walked[1] - start[1]);
      }
      await page.keyboard.up('KeyW');
      check('W held through the protocol walks the hero', dist > 2, `${dist.toFixed(1)} m`);
      await sleep(500);
      walked = await hero();
      for (let i = 1; i <= 20; i++) await page.mouse.move(320 + 15 * i, 180);
      let turned = walked;
      for (let t = 0; t < 60 && Math.abs(turned[2] - walked[2]) <= 0.05; t++) {
        await sleep(250);
        turned = await hero();
      }
      check('mouse motion through the protocol turns the camera', Math.abs(turned[2] - walked[2]) > 0.05,
        `yaw ${walked[2].toFixed(3)} -> ${turned[2].toFixed(3)}`);
      fs.writeFileSync(path.join(outDir, 'free_roam.png'), await page.screenshot({ type: 'png' }));
      await page.close();
    }
    {
      const { page } = await open('');
      await page.waitForFunction('window.grombyStartMs !== undefined', { timeout: 120000 });
      await page.evaluate(() => new Promise((resolve) => {
        FS.mkdirTree('/home/web_user/.local/share/gromby');
        FS.writeFile('/home/web_user/.local/share/gromby/web_check.txt', 'kept');
        Module.grombySynced = resolve;
      }));
      await page.close();
      const second = await open('');
      await second.page.waitForFunction('window.grombyStartMs !== undefined', { timeout: 120000 });
      const kept = await second.page.evaluate(() => {
        try { return FS.readFile('/home/web_user/.local/share/gromby/web_check.txt', { encoding: 'utf8' }); } catch (e) { return null; }
      });
      check('a file written in one page load is read by the next', kept === 'kept', String(kept));
      await second.page.close();
    }
  } catch (e) {
    check('browser run', false, e.message);
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), logs.join('\n'));
    await browser.close();
    server.close();
  }
  const passed = results.filter((r) => r).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length && results.length > 0 ? 0 : 1);
}
main();
