// What the browser tests share: a plain static server for a build folder on 127.0.0.1
// (which can be stopped, to be offline, and pointed at another build), Debian's
// chromium started headless by puppeteer-core with a phone's screen, and the game's
// page opened and waited for through window.isles.
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
};

// Serves `dir` like a plain static host (gzip when the browser asks, as most do).
// `bytesSent` counts what went over the wire.
export async function serve(dir, port = 0) {
  const server = {dir, bytesSent: 0, requests: []};
  const http_ = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = path.join(server.dir, decodeURIComponent(url.pathname));
    if (!file.startsWith(server.dir)) {
      res.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) {
      file = path.join(file, "index.html");
    }
    server.requests.push(url.pathname);
    if (!fs.existsSync(file)) {
      res.writeHead(404, {"content-type": "text/plain"}).end("not found");
      return;
    }
    // Last-Modified and its 304, as python3's http.server and most static hosts answer.
    const modified = fs.statSync(file).mtime;
    modified.setMilliseconds(0);
    const since = Date.parse(req.headers["if-modified-since"] || "");
    if (!Number.isNaN(since) && modified.getTime() <= since) {
      res.writeHead(304).end();
      return;
    }
    let body = fs.readFileSync(file);
    const headers = {"content-type": TYPES[path.extname(file)] || "application/octet-stream",
                     "cache-control": "no-cache", "last-modified": modified.toUTCString()};
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      body = zlib.gzipSync(body, {level: 6});
      headers["content-encoding"] = "gzip";
    }
    headers["content-length"] = body.length;
    server.bytesSent += body.length;
    res.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => http_.listen(port, "127.0.0.1", resolve));
  server.url = `http://127.0.0.1:${http_.address().port}/`;
  server.port = http_.address().port;
  server.close = () => new Promise((resolve) => {
    http_.closeAllConnections();
    http_.close(resolve);
  });
  return server;
}

// The chromium on PATH (or $CHROMIUM): the tests never download a browser.
export function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  const found = spawnSync("sh", ["-c", "command -v chromium || command -v chromium-browser"],
                          {encoding: "utf8"}).stdout.trim();
  if (!found) {
    throw new Error("no chromium on PATH (Debian's package chromium; or set CHROMIUM)");
  }
  return found;
}

export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const PHONE_LANDSCAPE = {...PHONE, width: 844, height: 390, isLandscape: true};

// A headless chromium with its own profile folder (kept when `profile` is given, so a
// second start sees what the first saved). WebGL runs on SwiftShader, its software GL.
export async function launch(profile, extraArgs = []) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), "isles-profile-"));
  const args = [
    "--headless=new", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--autoplay-policy=document-user-activation-required",
    "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
  ];
  args.push(...extraArgs);
  // Chromium refuses to run as root with its sandbox on; users are not root.
  if (process.getuid?.() === 0) {
    args.push("--no-sandbox");
  }
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir, args,
    protocolTimeout: 120000,
  });
  browser.profileDir = userDataDir;
  return browser;
}

// Opens the game and waits until it runs; collects console errors, page errors and
// unhandled rejections into page.problems.
export async function openGame(browser, url, viewport = PHONE) {
  const page = await browser.newPage();
  page.problems = [];
  page.log = [];
  page.on("console", (m) => {
    page.log.push(m.text());
    if (m.type() === "error") {
      page.problems.push("console error: " + m.text());
    }
  });
  page.on("pageerror", (e) => page.problems.push("page error: " + e.message));
  await page.emulate({viewport, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) " +
    "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36"});
  await page.evaluateOnNewDocument(() => {
    window.addEventListener("unhandledrejection", (e) =>
      console.error("unhandled rejection: " + (e.reason && e.reason.message || e.reason)));
  });
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => window.isles &&
    (window.isles.problem() || window.isles.startedYet), {timeout: 90000, polling: 100});
  return page;
}

// Runs runner lines in the page: {status, output, errors}.
export function run(page, script) {
  return page.evaluate((s) => window.isles.run(s), script);
}
export function dump(page) {
  return page.evaluate(() => window.isles.dump());
}

// Waits, on the game's own frames, until `test(dump)` holds (or fails after `seconds`
// of wall time: a game that never gets there).
export async function waitForDump(page, test, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await dump(page);
    if (test(last)) {
      return last;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("the game never got there; last dump: " + JSON.stringify(last).slice(0, 400));
}

// Taps a button of the game (window.isles.where's names) until the dump shows `test`:
// a scene that is still fading in takes no touch, as on a phone.
export async function tapUntil(page, where, test, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    const at = await page.evaluate((w) => window.isles.where(...w), where);
    if (at) {
      await page.touchscreen.tap(at[0], at[1]);
    }
    const end = Date.now() + 1500;
    while (Date.now() < end) {
      last = await dump(page);
      if (test(last)) {
        return last;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  throw new Error(`tapping ${where.join(" ")} led nowhere; last dump: ` +
                  JSON.stringify(last).slice(0, 300));
}

// A finger's tap at a page point.
export async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

// A finger's drag from one page point to another, in a few moves.
export async function drag(page, [x0, y0], [x1, y1]) {
  await page.touchscreen.touchStart(x0, y0);
  for (let i = 1; i <= 5; i++) {
    await page.touchscreen.touchMove(x0 + ((x1 - x0) * i) / 5, y0 + ((y1 - y0) * i) / 5);
  }
  await page.touchscreen.touchEnd();
}
