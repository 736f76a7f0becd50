// The web build in Debian's chromium with a phone's screen: it loads, plays by touch,
// keeps its progress in IndexedDB through reloads and kills, starts offline from its
// service worker, takes a new build whole, and shows the whole game in landscape.
// Usage: node --test (ISLES_WEB_BUILD: the build folder, default ../../build-web).
import assert from "node:assert/strict";
import {execFileSync, spawnSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, describe, test} from "node:test";
import {fileURLToPath} from "node:url";
import {drag, launch, openGame, PHONE, PHONE_LANDSCAPE, run, serve, tapUntil, waitForDump}
  from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const buildDir = path.resolve(process.env.ISLES_WEB_BUILD || path.join(root, "build-web"));

// Level 1 won in one move: two colour bombs swapped clear the board, the move bonus
// spends the rest, and the result is saved (3 stars, level 2 unlocked). The waits are
// game time, long enough for the bonus on any board the refill makes.
const WIN_LEVEL_1 = `seed 5
level 1
wait 3
set 3 3 12 4
set 3 4 12 4
swipe 3 3 right
settle
wait 40
`;

function storeEntry(xml, key) {
  const m = xml && xml.match(new RegExp(`<entry key="${key}">([^<]*)</entry>`));
  return m ? m[1] : null;
}

// Waits until every save made so far is durable in IndexedDB (acknowledged).
async function allDurable(page) {
  await page.waitForFunction(() => window.isles.askedSaves() > 0 &&
    window.isles.durableSaves() >= window.isles.askedSaves(), {timeout: 30000, polling: 50});
}

let server;
before(async () => {
  assert.ok(fs.existsSync(path.join(buildDir, "sweet-isles.wasm")),
            `no web build in ${buildDir} (scripts/web.sh --build-only)`);
  server = await serve(buildDir);
});
after(async () => server && server.close());

describe("the web build on a phone", () => {
  test("loads to the world map with WebGL and no console error, installable", async () => {
    const browser = await launch();
    try {
      const page = await openGame(browser, server.url);
      assert.equal(await page.evaluate(() => window.isles.problem()), "");
      const state = await waitForDump(page, (d) => d.scene === "worldmap");
      assert.equal(state.scene, "worldmap");
      // The canvas is a WebGL one at the device's pixel ratio.
      const canvas = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const gl = c.getContext("webgl");
        return {width: c.width, height: c.height, webgl: !!gl && !gl.isContextLost()};
      });
      assert.deepEqual(canvas, {width: PHONE.width * 3, height: PHONE.height * 3, webgl: true});
      await new Promise((r) => setTimeout(r, 1000)); // a second of play: still nothing wrong
      assert.deepEqual(page.problems, []);
      // Installable: chromium finds nothing missing (manifest, icons, service worker),
      // and the icons are the sizes the manifest says.
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.createCDPSession();
      assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
      const manifest = await cdp.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, []);
      const icons = await page.evaluate(async () => Promise.all(
        JSON.parse((await (await fetch("manifest.webmanifest")).text())).icons.map(async (i) => {
          const image = await createImageBitmap(await (await fetch(i.src)).blob());
          return [i.sizes, `${image.width}x${image.height}`];
        })));
      assert.deepEqual(icons, [["192x192", "192x192"], ["512x512", "512x512"]]);
    } finally {
      await browser.close();
    }
  });

  test("taps open island 1 and level 1; a drag makes the tutorial swap and scores", async () => {
    const browser = await launch();
    try {
      const page = await openGame(browser, server.url);
      await waitForDump(page, (d) => d.scene === "worldmap");
      await tapUntil(page, ["island", 1], (d) => d.scene === "levelselect");
      await tapUntil(page, ["level", 1], (d) => d.scene === "gameplay");
      const start = await waitForDump(page, (d) => d.scene === "gameplay" && d.input);
      assert.equal(start.level, 1);
      assert.equal(start.score, 0);
      // The tutorial's swap: the piece at row 2, column 1 goes up into row 3. The
      // level's target panel holds the board's input for its first seconds: the drag
      // is made again until the board takes it.
      const from = await page.evaluate(() => window.isles.where("cell", 2, 1));
      const to = await page.evaluate(() => window.isles.where("cell", 3, 1));
      let played = null;
      for (let attempt = 0; attempt < 20 && !played; attempt++) {
        await drag(page, from, to);
        played = await waitForDump(page, (d) => d.moves < start.moves, 1).catch(() => null);
      }
      assert.ok(played, "the board never took the drag");
      played = await waitForDump(page, (d) => d.score > 0 && d.input);
      assert.equal(played.moves, start.moves - 1);
      assert.ok(played.score > 0);
      assert.deepEqual(page.problems, []);
    } finally {
      await browser.close();
    }
  });

  test("with several fingers down only the first one swipes", async () => {
    const browser = await launch();
    try {
      const page = await openGame(browser, server.url);
      await waitForDump(page, (d) => d.scene === "worldmap");
      const ready = await run(page, "seed 5\nlevel 1\nwait 4\n");
      assert.equal(ready.status, 0, ready.errors);
      const start = await waitForDump(page, (d) => d.scene === "gameplay" && d.input);
      const cell = (r, c) => page.evaluate((a, b) => window.isles.where("cell", a, b), r, c);
      const [a, b, rest] = [await cell(2, 1), await cell(3, 1), await cell(6, 6)];
      const cdp = await page.createCDPSession();
      // Points are [x, y, finger]; a touchEnd lists the fingers still down.
      const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {type,
        touchPoints: points.map(([x, y, id]) => ({x, y, id}))});
      const finger = (id, p) => [p[0], p[1], id];
      const steps = (from, to) => [1, 2, 3, 4, 5].map((i) =>
        [from[0] + ((to[0] - from[0]) * i) / 5, from[1] + ((to[1] - from[1]) * i) / 5]);
      // A finger resting on a far cell, a second one dragging the tutorial's swap.
      await touch("touchStart", [finger(0, rest)]);
      await touch("touchStart", [finger(0, rest), finger(1, a)]);
      for (const p of steps(a, b)) {
        await touch("touchMove", [finger(0, rest), finger(1, p)]);
      }
      await touch("touchEnd", [finger(0, rest)]);
      await touch("touchEnd", []);
      await new Promise((r) => setTimeout(r, 1500));
      assert.equal((await waitForDump(page, (d) => d.input)).moves, start.moves,
                   "the second finger swiped");
      // The first finger down drags; a second one put down meanwhile changes nothing.
      let played = null;
      for (let attempt = 0; attempt < 10 && !played; attempt++) {
        await touch("touchStart", [finger(0, a)]);
        await touch("touchStart", [finger(0, a), finger(1, rest)]);
        for (const p of steps(a, b)) {
          await touch("touchMove", [finger(0, p), finger(1, rest)]);
        }
        await touch("touchEnd", [finger(1, rest)]);
        await touch("touchEnd", []);
        played = await waitForDump(page, (d) => d.moves < start.moves, 1).catch(() => null);
      }
      assert.ok(played, "the first finger's drag was not taken");
      assert.equal(played.moves, start.moves - 1);
    } finally {
      await browser.close();
    }
  });

  test("a win is saved: a reload shows it, a new profile starts from nothing", async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "isles-profile-"));
    let browser = await launch(profile);
    try {
      let page = await openGame(browser, server.url);
      assert.equal(await page.evaluate(() => window.isles.savedFile()), null);
      await waitForDump(page, (d) => d.scene === "worldmap");
      const result = await run(page, WIN_LEVEL_1);
      assert.equal(result.status, 0, result.errors);
      // The save is queued for the frames' spare time; a slow machine draws few frames,
      // so it is written now (as a hidden tab does), then handed over.
      await page.evaluate(() => window.isles.flush());
      assert.match(await page.evaluate(() => window.isles.savedFile()), /StarValues">3/);
      await allDurable(page);
      await page.reload({waitUntil: "load"});
      await page.waitForFunction(() => window.isles.startedYet, {timeout: 60000});
      const xml = await page.evaluate(() => window.isles.savedFile());
      assert.equal(storeEntry(xml, "StarValues").split(",")[0], "3");
      assert.equal(storeEntry(xml, "unlockValue"), "2");
      // Level selection shows the stars: level 2's button is there to tap.
      await waitForDump(page, (d) => d.scene === "worldmap");
      await tapUntil(page, ["island", 1], (d) => d.scene === "levelselect");
      const second = await tapUntil(page, ["level", 2], (d) => d.scene === "gameplay");
      assert.equal(second.level, 2);
      assert.deepEqual(page.problems, []);
    } finally {
      await browser.close();
    }
    browser = await launch();
    try {
      const page = await openGame(browser, server.url);
      assert.equal(await page.evaluate(() => window.isles.savedFile()), null);
    } finally {
      await browser.close();
    }
  });

  test("killed in the middle of saves, the browser restarts with a whole save", async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "isles-profile-"));
    let browser = await launch(profile);
    let acked = 0;
    let sent = 0;
    try {
      const page = await openGame(browser, server.url);
      await page.evaluate(() => window.isles.saveProbe(1));
      await allDurable(page);
      // Saves one after another, each bigger; the browser is killed while they run.
      // Each save's hand-over number tells when it is acknowledged (durable).
      await page.evaluate(() => {
        let n = 2;
        window.islesSent = [];
        const tick = () => {
          window.isles.saveProbe(n);
          window.islesSent.push([n, window.isles.askedSaves()]);
          n++;
          setTimeout(tick, 2);
        };
        tick();
      });
      await new Promise((r) => setTimeout(r, 700));
      [acked, sent] = await page.evaluate(() => {
        const upTo = window.isles.durableSaves();
        const done = window.islesSent.filter(([, asked]) => asked <= upTo);
        return [done.length ? done.at(-1)[0] : 1, window.islesSent.at(-1)[0]];
      });
      browser.process().kill("SIGKILL");
    } catch (e) {
      await browser.close();
      throw e;
    }
    await new Promise((r) => setTimeout(r, 300));
    browser = await launch(profile);
    try {
      const page = await openGame(browser, server.url);
      const xml = await page.evaluate(() => window.isles.savedFile());
      assert.ok(xml && xml.includes("</store>"), "the save parses: " + xml);
      // Nothing acknowledged is lost; what is there is a value that was saved (a few
      // more saves run between the last look and the kill).
      const probe = Number(storeEntry(xml, "web.probe"));
      assert.ok(acked > 1, "no save was acknowledged before the kill");
      assert.ok(Number.isInteger(probe) && probe >= acked && probe <= sent + 100,
                `saved ${probe}, acknowledged ${acked}, last sent ${sent}`);
      assert.ok(!page.log.some((l) => /corrupt|recovered/.test(l)), page.log.join("\n"));
    } finally {
      await browser.close();
    }
  });

  test("a damaged save in IndexedDB is recovered entry by entry, as on the desktop", async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "isles-profile-"));
    let browser = await launch(profile);
    try {
      const page = await openGame(browser, server.url);
      await waitForDump(page, (d) => d.scene === "worldmap");
      // A save cut off in its last entry, put where the game keeps it.
      await page.evaluate(() => {
        FS.writeFile("/save/progress.xml", '<?xml version="1.0"?>\n<store>\n' +
          '  <entry key="StarValues">3,2,0</entry>\n  <entry key="unlockValue">3</en');
        Module.islesPersist();
      });
      await allDurable(page);
    } finally {
      await browser.close();
    }
    browser = await launch(profile);
    try {
      const page = await openGame(browser, server.url);
      await waitForDump(page, (d) => d.scene === "worldmap");
      const line = page.log.find((l) => /key-value store .*recovered/.test(l));
      assert.ok(line, "no recovery was logged:\n" + page.log.join("\n"));
      assert.match(line, /recovered 1/);
      assert.match(line, /copy kept as '\/save\/progress\.xml\.corrupt'/);
      const copy = await page.evaluate(() => FS.readFile("/save/progress.xml.corrupt",
                                                        {encoding: "utf8"}));
      assert.match(copy, /unlockValue">3<\/en$/);
      // The entry that still read is the game's: a save now keeps it.
      await page.evaluate(() => window.isles.saveProbe(7));
      assert.equal(storeEntry(await page.evaluate(() => window.isles.savedFile()), "StarValues"),
                   "3,2,0");
      assert.deepEqual(page.problems, []);
    } finally {
      await browser.close();
    }
  });

  test("offline after the first visit it starts; a new build is then taken whole", async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), "isles-build-"));
    fs.cpSync(buildDir, copy, {recursive: true});
    const own = await serve(copy);
    const browser = await launch();
    try {
      let page = await openGame(browser, own.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => !!navigator.serviceWorker.controller,
                                 {timeout: 30000, polling: 100});
      const port = own.port;
      await own.close();
      await page.reload({waitUntil: "load"});
      await page.waitForFunction(() => window.isles && window.isles.startedYet, {timeout: 60000});
      await waitForDump(page, (d) => d.scene === "worldmap");
      const firstVersion = await page.evaluate(async () => (await (await fetch("build.json")).json()).version);
      // A new build on the same address: the next visit runs it, every file of it.
      const pageSrc = fs.mkdtempSync(path.join(os.tmpdir(), "isles-page-"));
      fs.cpSync(path.join(root, "web/page"), pageSrc, {recursive: true});
      fs.appendFileSync(path.join(pageSrc, "app.js"), "\nwindow.islesBuildMark = 'second';\n");
      execFileSync("cmake", ["-DPAGE=" + pageSrc, "-DOUT=" + copy, "-P",
                             path.join(root, "web/stamp.cmake")]);
      const again = await serve(copy, port);
      await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        await reg.update();
      });
      await page.waitForFunction(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return !!reg.waiting;
      }, {timeout: 30000, polling: 200});
      await page.close();
      page = await openGame(browser, again.url);
      const seen = await page.evaluate(async () => ({
        mark: window.islesBuildMark || null,
        version: (await (await fetch("build.json")).json()).version,
        caches: await caches.keys(),
      }));
      assert.equal(seen.mark, "second");
      assert.notEqual(seen.version, firstVersion);
      assert.deepEqual(seen.caches, ["sweet-isles-" + seen.version]);
      await again.close();
    } finally {
      await browser.close();
    }
  });

  test("in landscape the whole game shows between bars and taps still land", async () => {
    const browser = await launch();
    try {
      const page = await openGame(browser, server.url, PHONE_LANDSCAPE);
      await waitForDump(page, (d) => d.scene === "worldmap");
      await new Promise((r) => setTimeout(r, 1000)); // the map's entry fade is over
      // Bars left and right, the game between them: the screenshot's edges are black,
      // its middle is not.
      const shot = await page.screenshot({encoding: "base64"});
      const columns = await page.evaluate(async (png) => {
        const image = await createImageBitmap(await (await fetch("data:image/png;base64," + png)).blob());
        const c = new OffscreenCanvas(image.width, image.height);
        const g = c.getContext("2d");
        g.drawImage(image, 0, 0);
        const lit = (x) => {
          const d = g.getImageData(x, 0, 1, image.height).data;
          let n = 0;
          for (let i = 0; i < d.length; i += 4) n += d[i] + d[i + 1] + d[i + 2] > 30 ? 1 : 0;
          return n / image.height;
        };
        return {left: lit(2), middle: lit(image.width >> 1), right: lit(image.width - 3)};
      }, shot);
      assert.ok(columns.left < 0.01 && columns.right < 0.01, JSON.stringify(columns));
      assert.ok(columns.middle > 0.9, JSON.stringify(columns));
      await tapUntil(page, ["island", 1], (d) => d.scene === "levelselect");
      assert.deepEqual(page.problems, []);
    } finally {
      await browser.close();
    }
  });
});

// The same seeded level start in the browser and in the desktop game (under Xvfb), both
// by the runner's script on game time, compared region by region with the tolerance
// the desktop's own screenshot check uses (24 per channel on a region's mean).
const native = process.env.ISLES_NATIVE_BUILD || path.join(root, "build");
const desktopGame = path.join(native, "bin/sweet-isles");
const hasDesktop = fs.existsSync(desktopGame) &&
  spawnSync("sh", ["-c", "command -v xvfb-run"]).status === 0;
const LEVEL_START = "seed 5\nlevel 1\nwait 0.8\n";

test("a seeded level start looks the same as on the desktop", {skip: !hasDesktop &&
     "no desktop build or xvfb-run"}, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "isles-shots-"));
  fs.writeFileSync(path.join(work, "start.txt"), LEVEL_START);
  const desktopShot = path.join(work, "desktop.png");
  execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", desktopGame, "--window",
    "384x568", "--store", path.join(work, "store.xml"), "--script", path.join(work, "start.txt"),
    "--screenshot", desktopShot], {env: {...process.env, LIBGL_ALWAYS_SOFTWARE: "1",
    SDL_AUDIODRIVER: "dummy"}, stdio: "ignore", timeout: 120000});
  const browser = await launch();
  try {
    const viewport = {width: 384, height: 568, deviceScaleFactor: 1, isMobile: true, hasTouch: true};
    const page = await openGame(browser, server.url, viewport);
    await waitForDump(page, (d) => d.scene === "worldmap");
    await page.evaluate(() => window.isles.pause(true));
    const result = await run(page, LEVEL_START);
    assert.equal(result.status, 0, result.errors);
    const webShot = await page.screenshot({encoding: "base64"});
    const desktop = fs.readFileSync(desktopShot).toString("base64");
    const worst = await page.evaluate(async (a, b) => {
      const pixels = async (png) => {
        const image = await createImageBitmap(await (await fetch("data:image/png;base64," + png)).blob());
        const c = new OffscreenCanvas(image.width, image.height);
        const g = c.getContext("2d");
        g.drawImage(image, 0, 0);
        return g.getImageData(0, 0, image.width, image.height);
      };
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.width !== q.width || p.height !== q.height) {
        return {size: [p.width, p.height, q.width, q.height]};
      }
      // A 6 x 8 grid of regions; each region's mean colour, channel by channel.
      let worst = 0;
      const cols = 6, rows = 8, w = Math.floor(p.width / cols), h = Math.floor(p.height / rows);
      for (let gy = 0; gy < rows; gy++) {
        for (let gx = 0; gx < cols; gx++) {
          const sum = [0, 0, 0, 0, 0, 0];
          for (let y = gy * h; y < (gy + 1) * h; y++) {
            for (let x = gx * w; x < (gx + 1) * w; x++) {
              const i = (y * p.width + x) * 4;
              for (let k = 0; k < 3; k++) {
                sum[k] += p.data[i + k];
                sum[3 + k] += q.data[i + k];
              }
            }
          }
          for (let k = 0; k < 3; k++) {
            worst = Math.max(worst, Math.abs(sum[k] - sum[3 + k]) / (w * h));
          }
        }
      }
      return {worst};
    }, webShot, desktop);
    assert.equal(worst.size, undefined, "the screenshots differ in size: " + worst.size);
    assert.ok(worst.worst <= 24, `a region differs by ${worst.worst.toFixed(1)} (tolerance 24)`);
  } finally {
    await browser.close();
  }
});
