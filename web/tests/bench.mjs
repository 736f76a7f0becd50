// The web build's figures, measured side by side in one run (docs/web.md): what a first
// visit downloads (gzip, as the static server sends it), load to the world map's first
// whole frame against the desktop build's launch to it, the browser's CPU on a still
// board against an empty page clearing a WebGL canvas every frame, frame times through
// a two-colour-bomb combination and the move bonus, and the page's memory on level 8.
// Usage: node bench.mjs [NATIVE_BUILD_DIR]   (ISLES_WEB_BUILD: the web build folder)
import {execFileSync, spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {launch, openGame, run, serve, waitForDump} from "./harness.mjs";

// A closed browser's last protocol calls fail after the measurement is taken.
for (const event of ["unhandledRejection", "uncaughtException"]) {
  process.on(event, (e) => {
    if (e && e.name === "TargetCloseError") return;
    console.error(e);
    process.exit(1);
  });
}

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const buildDir = path.resolve(process.env.ISLES_WEB_BUILD || path.join(root, "build-web"));
const native = path.resolve(process.argv[2] || path.join(root, "build"));
const runs = Number(process.env.ISLES_BENCH_RUNS || 5);
// ISLES_BENCH_ONLY=load,memory,cpu,frames,transfer: some of the figures.
const only = (process.env.ISLES_BENCH_ONLY || "transfer,load,memory,cpu,frames").split(",");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};

// CPU seconds (user + system) of a process and all its descendants.
function treeCpu(pid) {
  const tick = Number(execFileSync("getconf", ["CLK_TCK"], {encoding: "utf8"}));
  const children = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const ppid = Number(fields[1]);
      const cpu = (Number(fields[11]) + Number(fields[12])) / tick;
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push({pid: Number(entry), cpu});
    } catch {
      // a process that ended meanwhile
    }
  }
  let own = 0;
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    own = (Number(fields[11]) + Number(fields[12])) / tick;
  } catch {
    return 0;
  }
  return own + (children.get(pid) || []).reduce((sum, c) => sum + treeCpu(c.pid), 0);
}

async function firstVisitBytes(server) {
  const browser = await launch();
  try {
    server.bytesSent = 0;
    const page = await openGame(browser, server.url);
    await page.waitForFunction(() => window.Module && Module.islesWorldMapAt, {timeout: 60000});
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(2000); // the worker's copies
    return server.bytesSent;
  } finally {
    await browser.close();
  }
}

async function webLoadSeconds(server) {
  const browser = await launch();
  try {
    const page = await openGame(browser, server.url);
    await page.waitForFunction(() => window.Module && Module.islesWorldMapAt, {timeout: 60000});
    return (await page.evaluate(() => Module.islesWorldMapAt)) / 1000;
  } finally {
    await browser.close();
  }
}

// The desktop game under Xvfb: launch to the line of frame 112 in its --stats file (the
// world map's first frame after its fade), by the wall clock.
async function desktopLoadSeconds() {
  const stats = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "isles-stats-")), "s.csv");
  const store = path.join(path.dirname(stats), "p.xml");
  const start = process.hrtime.bigint();
  const child = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24",
    path.join(native, "bin/sweet-isles"), "--window", "390x844", "--stats", stats,
    "--store", store], {env: {...process.env, LIBGL_ALWAYS_SOFTWARE: "1", SDL_AUDIODRIVER: "dummy"},
                         stdio: "ignore", detached: true});
  try {
    for (;;) {
      if (fs.existsSync(stats) && fs.readFileSync(stats, "utf8").split("\n").length > 113) {
        return Number(process.hrtime.bigint() - start) / 1e9;
      }
      await sleep(5);
    }
  } finally {
    process.kill(-child.pid, "SIGTERM");
  }
}

async function stillBoardCpu(server) {
  const seconds = 10;
  const measure = async (url, ready) => {
    const browser = await launch();
    try {
      const page = await openGame(browser, url).catch(async () => {
        const p = (await browser.pages()).at(-1);
        return p;
      });
      await ready(page);
      const pid = browser.process().pid;
      const before = treeCpu(pid);
      await sleep(seconds * 1000);
      return (treeCpu(pid) - before) / seconds;
    } finally {
      await browser.close();
    }
  };
  const game = await measure(server.url, async (page) => {
    await waitForDump(page, (d) => d.scene === "worldmap");
    const r = await run(page, "seed 8\nlevel 8\nwait 4\n");
    if (r.status !== 0) throw new Error(r.errors);
    await sleep(3000);
  });
  const emptyDir = fs.mkdtempSync(path.join(os.tmpdir(), "isles-empty-"));
  fs.writeFileSync(path.join(emptyDir, "index.html"), `<!doctype html><meta name=viewport
content="width=device-width"><style>html,body{margin:0;height:100%}canvas{width:100%;height:100%;display:block}</style>
<canvas id=c></canvas><script>const c=document.getElementById("c");c.width=innerWidth*devicePixelRatio;
c.height=innerHeight*devicePixelRatio;const gl=c.getContext("webgl");window.isles={problem:()=>"",startedYet:true};
(function f(){gl.clearColor(0,0,0,1);gl.clear(gl.COLOR_BUFFER_BIT);requestAnimationFrame(f)})();</script>`);
  const empty = await serve(emptyDir);
  try {
    const blank = await measure(empty.url, async () => sleep(3000));
    return {game, blank};
  } finally {
    await empty.close();
  }
}

async function comboFrames(server) {
  const browser = await launch();
  try {
    const page = await openGame(browser, server.url);
    await waitForDump(page, (d) => d.scene === "worldmap");
    const set = await run(page, "seed 5\nlevel 10\nwait 3\nset 6 3 12 4\nset 6 4 12 4\n");
    if (set.status !== 0) throw new Error(set.errors);
    await page.evaluate(() => (Module.islesFrameTimes = []));
    // The swap is the runner's; the combination and the move bonus then run on the
    // browser's own frames.
    await page.evaluate(() => window.isles.run("swipe 6 3 right\n"));
    await page.evaluate(() => (Module.islesFrameTimes = []));
    await sleep(15000);
    const times = await page.evaluate(() => Module.islesFrameTimes);
    return {frames: times.length, p50: percentile(times, 50), p99: percentile(times, 99),
            max: Math.max(...times)};
  } finally {
    await browser.close();
  }
}

async function levelEightMemory(server) {
  const browser = await launch();
  try {
    const page = await openGame(browser, server.url);
    await waitForDump(page, (d) => d.scene === "worldmap");
    const r = await run(page, "seed 8\nlevel 8\nwait 4\n");
    if (r.status !== 0) throw new Error(r.errors);
    await sleep(2000);
    return await page.evaluate(() => ({wasm: wasmMemory.buffer.byteLength,
                                       js: performance.memory.usedJSHeapSize}));
  } finally {
    await browser.close();
  }
}

const server = await serve(buildDir);
try {
  const mb = (n) => (n / 1048576).toFixed(2) + " MB";
  if (only.includes("transfer")) {
    console.log("first visit, gzip:", mb(await firstVisitBytes(server)));
  }
  const web = [];
  const desk = [];
  for (let i = 0; only.includes("load") && i < runs; i++) {
    web.push(await webLoadSeconds(server));
    if (fs.existsSync(path.join(native, "bin/sweet-isles"))) desk.push(await desktopLoadSeconds());
  }
  if (web.length) console.log("load to world map, web:", web.map((s) => s.toFixed(2)).join(" "), "s; median",
              median(web).toFixed(2));
  if (desk.length) {
    console.log("launch to world map, desktop:", desk.map((s) => s.toFixed(2)).join(" "),
                "s; median", median(desk).toFixed(2), "; ratio", (median(web) / median(desk)).toFixed(2));
  }
  const m = only.includes("memory") ? await levelEightMemory(server) : null;
  if (m) console.log(`level 8 memory: wasm ${mb(m.wasm)}, JS heap ${mb(m.js)}, together ${mb(m.wasm + m.js)}`);
  const cpu = only.includes("cpu") ? await stillBoardCpu(server) : null;
  if (cpu) console.log(`still board, level 8: browser ${(cpu.game * 100).toFixed(1)} %, empty WebGL page ` +
              `${(cpu.blank * 100).toFixed(1)} %: ${(cpu.game / cpu.blank).toFixed(2)}x`);
  const f = only.includes("frames") ? await comboFrames(server) : null;
  if (f) console.log(`two colour bombs + move bonus: ${f.frames} frames, p50 ${f.p50.toFixed(2)} ms, ` +
              `p99 ${f.p99.toFixed(2)} ms, max ${f.max.toFixed(2)} ms`);
} finally {
  await server.close();
}
