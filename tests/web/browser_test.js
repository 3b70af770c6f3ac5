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
    // A soak at full size in software takes minutes: no DevTools call may give up before the page.
    protocolTimeout: 900000,
    userDataDir: profile,
    // No autoplay switch: as for a player, the page's sound may start only on the first click.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--window-size=640,360'],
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
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const ready = (page) => page.waitForFunction('window.grombyStartMs !== undefined', { timeout: 120000 });
  // Polls fn in the page until it gives a truthy value (or `ms` pass); returns the last value.
  async function until(page, fn, ms, arg) {
    let v;
    for (const end = Date.now() + ms; ; await sleep(200)) {
      v = await page.evaluate(fn, arg);
      if (v || Date.now() > end) return v;
    }
  }
  // Counts the page's syncs to IndexedDB (each one's error, or null).
  const watchSyncs = (page) => page.evaluate(() => {
    window.syncs = [];
    Module.grombySynced = (err) => window.syncs.push(err ? String(err.message || err) : null);
  });
  const syncsAfter = (page, n) => until(page, (k) => window.syncs.length > k && window.syncs.slice(k), 30000, n);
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
      const end = await ended(page, 900000);
      const ms = Date.now() - t0;
      fs.writeFileSync(path.join(outDir, 'heat_web.log'), end.log || '');
      const want = withoutFps(fs.readFileSync(soakLog, 'utf8')), got = withoutFps(end.log || '');
      check('rendered soak of heat gives the desktop log (fps aside)', end.status === 0 && got === want,
        `status ${end.status}, ${ms} ms in the page, ${(ms / 600).toFixed(1)} ms a frame`);
      await page.close();
    }
    // 3. The played page: the first click starts the sound; keys and mouse through the protocol
    // reach the game (W walks the hero in free roam, the mouse, pointer locked by the first click,
    // turns the camera); so do a pad and F11.
    {
      const { page } = await open('');
      await ready(page);
      const hero = () => page.evaluate(() => [Module._GrombyHeroX(), Module._GrombyHeroZ(), Module._GrombyCameraYaw()]);
      // The browser under automation lets any page play: the context is held as a player's
      // browser holds it until the first gesture.
      const before = await page.evaluate(() => Module.grombyAudio.ctx.suspend().then(() => Module.grombyAudio.ctx.state));
      await page.mouse.click(320, 180);  // CLICK TO PLAY
      await sleep(500);
      await page.evaluate(() => Module._GrombyAudioPeak());  // from here on
      await page.keyboard.press('ArrowDown');  // FREE ROAM, with the menu's sound
      const after = await until(page, () => Module.grombyAudio.ctx.state === 'running' && Module.grombyAudio.ctx.state, 5000);
      let peak = 0;
      for (let t = 0; t < 20 && peak < 0.01; t++) {
        await sleep(250);
        peak = Math.max(peak, await page.evaluate(() => Module._GrombyAudioPeak()));
      }
      check('the first click starts the sound, and the mixer feeds it', before === 'suspended' && after === 'running' && peak >= 0.01,
        `context ${before} -> ${after || 'not running'}, peak ${peak.toFixed(3)}`);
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
      // A pad of the standard mapping, as the Gamepad API shows one: the left stick pushed forward.
      const padAt = await hero();
      await page.evaluate(() => {
        const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
        const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                      timestamp: 1, axes: [0, -1, 0, 0], buttons };
        Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad] });
        setInterval(() => pad.timestamp++, 16);
      });
      let padDist = 0;
      for (let t = 0; t < 120 && padDist <= 2; t++) {
        await sleep(250);
        const p = await hero();
        padDist = Math.hypot(p[0] - padAt[0], p[1] - padAt[1]);
      }
      await page.evaluate(() => Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [] }));
      check('a standard-mapping pad\'s left stick walks the hero', padDist > 2, `${padDist.toFixed(1)} m`);
      await page.keyboard.press('F11');
      const full = await until(page, () => document.fullscreenElement && document.fullscreenElement.id, 5000);
      check('F11 puts the game in full screen', full === 'stage', String(full));
      fs.writeFileSync(path.join(outDir, 'free_roam.png'), await page.screenshot({ type: 'png' }));
      await page.close();
    }
    // 4. The player's files across page loads, in IndexedDB. Load A: a file the page writes, a
    // damaged save longer than the game reads (a NUL byte in it), and the settings the game
    // writes when C switches the comic filter.
    const DIR = '/home/web_user/.local/share/gromby';
    const head = '0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n12\n\0';
    const badSave = Buffer.concat([Buffer.from(head, 'binary'), Buffer.alloc(70000 - head.length, 'damaged ')]);
    const fileBytes = (page, name) => page.evaluate((p) => {
      try { return Array.from(FS.readFile(p)); } catch (e) { return null; }
    }, DIR + '/' + name);
    const same = (bytes, buf) => !!bytes && Buffer.from(bytes).equals(buf);
    let settings = null, comic = -1;  // the settings file and its comic choice, as load A left them
    {
      const { page } = await open('');
      await ready(page);
      await watchSyncs(page);
      await page.evaluate((dir, bad) => {
        FS.mkdirTree(dir);
        FS.writeFile(dir + '/web_check.txt', 'kept');
        FS.writeFile(dir + '/gromby_save.txt', new Uint8Array(bad));
      }, DIR, Array.from(badSave));
      await syncsAfter(page, 0);
      await page.mouse.click(20, 20);  // CLICK TO PLAY, clear of the menu
      await sleep(300);
      const n = await page.evaluate(() => window.syncs.length);
      const was = await page.evaluate(() => Module._GrombyComic());
      comic = 1 - was;
      await page.keyboard.press('KeyC');
      const turned = await until(page, (c) => Module._GrombyComic() === c, 10000, comic);
      const synced = await syncsAfter(page, n);
      settings = await fileBytes(page, 'gromby_settings.txt');
      check('the game writes its settings and they reach IndexedDB', turned && !!settings && synced && synced.every((e) => e === null),
        `comic ${was} -> ${comic}: ${turned}, ${settings ? settings.length : 'no'} bytes, syncs ${JSON.stringify(synced)}`);
      await page.close();
    }
    // Load B: all of it read back; the damaged save kept whole as .bad. Then every sync fails.
    {
      const { page } = await open('');
      await ready(page);
      const kept = await page.evaluate((p) => {
        try { return FS.readFile(p, { encoding: 'utf8' }); } catch (e) { return null; }
      }, DIR + '/web_check.txt');
      check('a file written in one page load is read by the next', kept === 'kept', String(kept));
      const read = await page.evaluate(() => Module._GrombyComic());
      check('the settings the game wrote in one page load are the next one\'s', read === comic, `comic ${read}, written ${comic}`);
      const bad = await fileBytes(page, 'gromby_save.txt.bad'), save = await fileBytes(page, 'gromby_save.txt');
      check('a damaged save is kept whole as .bad, and left in place', same(bad, badSave) && same(save, badSave),
        `.bad ${bad ? bad.length : 'missing'} bytes of ${badSave.length}, save ${save ? save.length : 'missing'} bytes`);
      // The copy the game made at start-up reaches IndexedDB before every sync starts failing.
      await watchSyncs(page);
      await page.evaluate(() => Module.grombySync());
      await syncsAfter(page, 0);
      await page.evaluate(() => {
        window.notices = [];
        const say = Module.grombyPage.notice;
        Module.grombyPage.notice = (t) => { window.notices.push(t); say(t); };
        // A write refused at once, or one the browser gives up when the transaction commits (a
        // full quota): then the transaction is aborted after its requests went through.
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function(...a) {
          if (window.failing === 'refused') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          const req = put.apply(this, a), tx = this.transaction;
          req.addEventListener('success', () => tx.abort());
          return req;
        };
      });
      await page.mouse.click(20, 20);
      await sleep(300);
      let failed = [];
      for (const how of ['refused', 'aborted', 'refused']) {  // comic off, on, off: three writes, three failed syncs
        await page.evaluate((h) => { window.failing = h; }, how);
        const n = await page.evaluate(() => window.syncs.length);
        await page.keyboard.press('KeyC');
        failed = failed.concat((await syncsAfter(page, n)) || [null]);
      }
      const notices = await page.evaluate(() => window.notices);
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById('notice')).display !== 'none');
      check('failed syncs are said once on screen', failed.every((e) => e) && notices.length === 1 && shown,
        `${failed.length} failed syncs, ${notices.length} notices: ${JSON.stringify(notices)}`);
      await page.close();
    }
    // Load C: the last good settings, the .bad copy as it was. Then the board's download of a
    // kept replay, and a replay dropped on the page.
    {
      const { page } = await open('');
      await ready(page);
      const now = await fileBytes(page, 'gromby_settings.txt'), read = await page.evaluate(() => Module._GrombyComic());
      const bad = await fileBytes(page, 'gromby_save.txt.bad');
      check('after failed syncs the next load has the last good settings', same(now, Buffer.from(settings || [])) && read === comic && same(bad, badSave),
        `comic ${read}, settings ${now ? 'as before: ' + same(now, Buffer.from(settings || [])) : 'missing'}, .bad kept: ${same(bad, badSave)}`);

      const rpl = fs.readFileSync(path.join(__dirname, '..', 'data', 'replays', 'claim1_cleared.rpl'));
      await page.evaluate((dir, bytes) => {
        FS.mkdirTree(dir + '/replays');
        FS.writeFile(dir + '/replays/claim01_best.rpl', new Uint8Array(bytes));
      }, DIR, Array.from(rpl));
      const downloads = fs.mkdtempSync(path.join(outDir, 'downloads-'));
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.mouse.click(20, 20);
      await sleep(300);
      await page.keyboard.press('Enter');  // CAREER: the board, on the first claim
      const board = await until(page, () => Module._GrombyScreen() === 3, 10000);
      await page.keyboard.press('KeyK');
      const want = path.join(downloads, 'gromby_claim01_best.rpl');
      for (let t = 0; t < 40 && !(fs.existsSync(want) && fs.statSync(want).size >= rpl.length); t++) await sleep(250);
      const got = fs.existsSync(want) ? fs.readFileSync(want) : null;
      check('K on the board downloads the selected claim\'s replay', board && got && got.equals(rpl),
        got ? `${got.length} bytes, ${got.equals(rpl) ? 'the same' : 'different'}` : `no download (files: ${fs.readdirSync(downloads).join(' ') || 'none'})`);

      // A drop of anything but a replay is refused in words; a replay's drop plays it.
      const drop = (name, bytes) => page.evaluate((n, b) => {
        const dt = new DataTransfer();
        dt.items.add(new File([new Uint8Array(b)], n));
        window.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
      }, name, bytes);
      await drop('notes.txt', [104, 105]);
      const refused = await page.evaluate(() => document.getElementById('notice').textContent);
      check('a dropped file that is not a replay is refused', /replay file/.test(refused), refused);
      await Promise.all([page.waitForNavigation({ timeout: 60000 }), drop('claim1_cleared.rpl', Array.from(rpl))]);
      await ready(page);
      const playing = await until(page, () => Module._GrombyReplayPlaying() && Module._GrombyReplayFrames() > 30 &&
        [Module._GrombyClaim(), Module._GrombyReplayFrames(), Array.from(FS.readFile('/tmp/dropped.rpl'))], 60000);
      check('a replay dropped on the page plays', !!playing && playing[0] === 0 && same(playing[2], rpl),
        playing ? `claim ${playing[0] + 1}, ${playing[1]} frames played` : 'not playing');
      await page.close();
    }
    // Reading the kept files in at each load starts no sync of its own beside it.
    const overlaps = logs.filter((l) => /syncfs operations in flight/.test(l)).length;
    check('no two syncs of the files at once in any load', overlaps === 0, `${overlaps} overlaps`);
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
