// What the page does with bad input and with the browser's own controls: damaged or
// missing packed assets and a browser without WebGL get one clear sentence (page and
// console) instead of a blank canvas; the back button is the game's back key and never
// leaves the page; sound starts at the first touch; the host's links open new tabs.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, describe, test} from "node:test";
import {fileURLToPath} from "node:url";
import {launch, openGame, serve, tapUntil, waitForDump} from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.env.ISLES_WEB_BUILD || path.join(here, "../../build-web"));

let server;
before(async () => {
  server = await serve(buildDir);
});
after(async () => server && server.close());

// A copy of the build with its packed assets changed by `spoil`.
function spoiledBuild(spoil) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "isles-bad-"));
  fs.cpSync(buildDir, copy, {recursive: true});
  spoil(path.join(copy, "sweet-isles.data"));
  return copy;
}

describe("bad input gets a sentence that names it", () => {
  const cases = [
    {name: "missing packed assets", spoil: (f) => fs.rmSync(f), words: /sweet-isles\.data.*missing/},
    {name: "truncated packed assets", spoil: (f) => fs.truncateSync(f, 1000), words: /sweet-isles\.data.*damaged/},
    {name: "altered packed assets", spoil: (f) => {
      const bytes = fs.readFileSync(f);
      bytes[bytes.length >> 1] ^= 0xff;
      fs.writeFileSync(f, bytes);
    }, words: /sweet-isles\.data.*damaged/},
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const bad = await serve(spoiledBuild(c.spoil));
      const browser = await launch();
      try {
        const page = await openGame(browser, bad.url);
        const shown = await page.evaluate(() => window.isles.problem());
        assert.match(shown, c.words);
        assert.ok(page.problems.some((p) => c.words.test(p)), page.problems.join("\n"));
        assert.equal(await page.evaluate(() => !!window.isles.startedYet), false);
      } finally {
        await browser.close();
        await bad.close();
      }
    });
  }

  test("a browser without WebGL", async () => {
    const browser = await launch(undefined, ["--disable-webgl"]);
    try {
      const page = await openGame(browser, server.url);
      assert.match(await page.evaluate(() => window.isles.problem()), /no WebGL/);
      assert.equal(await page.evaluate(() => document.getElementById("message").hidden), false);
    } finally {
      await browser.close();
    }
  });
});

describe("the browser's controls", () => {
  test("back and Escape go back in the game; back never leaves the page", async () => {
    const browser = await launch();
    try {
      const page = await openGame(browser, server.url);
      await waitForDump(page, (d) => d.scene === "worldmap");
      await tapUntil(page, ["island", 1], (d) => d.scene === "levelselect");
      await new Promise((r) => setTimeout(r, 1000)); // a fading scene takes no key
      await page.goBack();
      await waitForDump(page, (d) => d.scene === "worldmap");
      await new Promise((r) => setTimeout(r, 1000));
      await page.goBack(); // on the world map: "closeApp", and the page stays
      const stay = await waitForDump(page, (d) => d.events.includes("host closeApp"), 10);
      assert.equal(stay.scene, "worldmap");
      assert.equal(new URL(page.url()).pathname, "/");
      assert.ok(await page.evaluate(() => !!window.isles.startedYet));
      // Escape is the same back key.
      await tapUntil(page, ["island", 1], (d) => d.scene === "levelselect");
      await new Promise((r) => setTimeout(r, 1000));
      await page.keyboard.press("Escape");
      await waitForDump(page, (d) => d.scene === "worldmap");
    } finally {
      await browser.close();
    }
  });

  // Headless chromium lets a page's sound start without a gesture (whatever its
  // autoplay switch says), so the wait itself cannot be seen here: what is checked is
  // that the game's Web Audio context exists and runs once a finger has touched.
  test("sound runs after the first touch", async () => {
    const browser = await launch();
    try {
      const page = await openGame(browser, server.url);
      await waitForDump(page, (d) => d.scene === "worldmap");
      assert.notEqual(await page.evaluate(() => window.isles.audioState()), "none");
      await page.touchscreen.tap(5, 5);
      await page.waitForFunction(() => window.isles.audioState() === "running", {timeout: 10000});
    } finally {
      await browser.close();
    }
  });

  test("rate, share and privacy open their pages in new tabs", async () => {
    const browser = await launch();
    try {
      const game = await openGame(browser, server.url);
      // The addresses are not fetched: the tab's opening is what is checked.
      await game.evaluate(() => {
        window.islesOpened = [];
        window.open = (url, target, features) => {
          window.islesOpened.push([url, target, features]);
          return null;
        };
      });
      await waitForDump(game, (d) => d.scene === "worldmap");
      const result = await game.evaluate(() =>
        window.isles.run("wait 1\npress settings\nwait 1\npress rate\npress share\npress privacy\n"));
      assert.equal(result.status, 0, result.errors);
      const opened = await game.evaluate(() => window.islesOpened);
      assert.deepEqual(opened.map((o) => new URL(o[0]).pathname), ["/rate", "/share", "/privacy"]);
      assert.ok(opened.every((o) => o[1] === "_blank"));
    } finally {
      await browser.close();
    }
  });
});
