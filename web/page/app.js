// Starts the game on the page: checks WebGL, fetches the packed assets and checks them
// against the build's record, then runs the game. Registers the service worker that
// keeps the build for offline visits, turns the browser's back button into the game's
// back key, resumes sound at the first touch, and offers window.isles to tests.
"use strict";
(function () {
  const message = document.getElementById("message");
  const canvas = document.getElementById("canvas");
  let failed = false;

  // One clear sentence on the page, the same in the console.
  function problem(text) {
    failed = true;
    console.error("Sweet Isles: " + text);
    message.textContent = "Sweet Isles cannot start: " + text;
    message.className = "problem";
    message.hidden = false;
  }

  function hasWebGL() {
    try {
      const probe = document.createElement("canvas");
      return !!(window.WebGLRenderingContext && probe.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  async function sha256(buffer) {
    if (!(window.crypto && crypto.subtle)) {
      return null; // not a secure context: the size check alone
    }
    const digest = await crypto.subtle.digest("SHA-256", buffer);
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
  }

  // The packed assets, whole and as built, or a problem naming the file.
  async function fetchAssets(build) {
    const name = "sweet-isles.data";
    let response;
    try {
      response = await fetch(name);
    } catch (e) {
      throw new Error("the packed assets " + name + " cannot be fetched (" + e.message + ")");
    }
    if (!response.ok) {
      throw new Error("the packed assets " + name + " are missing (HTTP " + response.status + ")");
    }
    const buffer = await response.arrayBuffer();
    const want = build.files[name];
    if (buffer.byteLength !== want.size) {
      throw new Error("the packed assets " + name + " are damaged (" + buffer.byteLength +
                      " bytes, the build made " + want.size + ")");
    }
    const digest = await sha256(buffer);
    if (digest !== null && digest !== want.sha256) {
      throw new Error("the packed assets " + name + " are damaged (their SHA-256 differs from the build's)");
    }
    return buffer;
  }

  // Sound starts at the first touch, click or key: browsers hold it back until then.
  function resumeAudio() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") {
      sdl.audioContext.resume();
    }
  }
  for (const type of ["touchend", "mousedown", "keydown", "pointerup"]) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  }

  // The back button: one history entry of our own stays on top; each back is the
  // game's back key, and the page is never left by it.
  function keepBackEntry() {
    history.pushState({islesBack: true}, "");
  }

  let resolveStarted;
  const started = new Promise((resolve) => (resolveStarted = resolve));
  const call = (name, ret, types, args) => Module.ccall(name, ret, types, args);
  window.isles = {
    started,
    dump: () => JSON.parse(call("isles_web_dump", "string", [], [])),
    run: (script) => JSON.parse(call("isles_web_run_script", "string", ["string"], [script])),
    durableSaves: () => call("isles_web_durable_saves", "number", [], []),
    askedSaves: () => call("isles_web_asked_saves", "number", [], []),
    flush: () => call("isles_web_flush", null, [], []),
    saveProbe: (n) => call("isles_web_save_probe", null, ["number"], [n]),
    savedFile: () => {
      try {
        return FS.readFile("/save/progress.xml", {encoding: "utf8"});
      } catch (e) {
        return null;
      }
    },
    pause: (on) => call("isles_web_pause", null, ["number"], [on ? 1 : 0]),
    back: () => call("isles_web_back", null, [], []),
    where: (what, n, m) => JSON.parse(call("isles_web_where", "string", ["string", "number", "number"],
                                           [what, n || 0, m || 0])),
    audioState: () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"),
    problem: () => (failed ? message.textContent : ""),
  };

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    // The game's log lines go to standard error: they are news, not errors.
    printErr: (text) => console.log(text),
    islesProblem: problem,
    islesStarted() {
      message.hidden = true;
      keepBackEntry();
      window.addEventListener("popstate", () => {
        keepBackEntry();
        window.isles.back();
      });
      window.isles.startedYet = true;
      resolveStarted();
    },
    onAbort: (what) => problem("the game stopped (" + what + ")"),
    setStatus: () => {},
  };

  async function start() {
    if (!hasWebGL()) {
      problem("this browser has no WebGL, which the game needs to draw.");
      return;
    }
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register("sw.js").catch((e) =>
        console.log("Sweet Isles: no offline copy (" + e.message + ")"));
    }
    let build;
    try {
      const response = await fetch("build.json");
      if (!response.ok) {
        throw new Error("HTTP " + response.status);
      }
      build = await response.json();
    } catch (e) {
      problem("the build's record build.json cannot be read (" + e.message + ")");
      return;
    }
    let assets;
    try {
      assets = await fetchAssets(build);
    } catch (e) {
      problem(e.message);
      return;
    }
    Module.getPreloadedPackage = () => assets;
    const script = document.createElement("script");
    script.src = "sweet-isles.js";
    script.onerror = () => problem("the game's code sweet-isles.js cannot be loaded");
    document.body.appendChild(script);
  }
  window.addEventListener("error", (e) => {
    if (!failed && e.message) {
      problem(e.message);
    }
  });
  start();
})();
