// Runs before the game's main(): mounts the save folder on IndexedDB and loads it, so
// the store opens what the last visit saved; then offers the one-at-a-time hand-over
// of the folder to IndexedDB that the store's writes end with.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("isles-save-folder");
  FS.syncfs(true, function (error) {
    if (error) {
      // No IndexedDB (a private window may refuse it): play on, keep nothing.
      Module.islesSaveProblem = "the browser's storage cannot be read (" + error + ")";
      console.warn("store: " + Module.islesSaveProblem + "; progress is kept for this visit only");
    }
    removeRunDependency("isles-save-folder");
  });
});

// Hand-overs are numbered as they are asked for. A transaction carries the folder as it
// is when the transaction starts, so once it completes every hand-over asked for before
// that start is durable: `islesDurableUpTo` is the last such number.
Module.islesPersistAsked = 0;
Module.islesDurableUpTo = 0;
Module.islesPersisting = false;
// Each call is one more save to carry; a call during a transaction runs one more after
// it, so the last save always reaches IndexedDB.
Module.islesPersist = function () {
  Module.islesPersistAsked++;
  if (Module.islesSaveProblem || Module.islesPersisting) {
    return;
  }
  Module.islesPersisting = true;
  const carried = Module.islesPersistAsked;
  FS.syncfs(false, function (error) {
    Module.islesPersisting = false;
    if (error) {
      console.warn("store: a save did not reach the browser's storage (" + error + ")");
    } else {
      Module.islesDurableUpTo = Math.max(Module.islesDurableUpTo, carried);
    }
    if (Module.islesPersistAsked > carried) {
      Module.islesPersistAsked--; // the call below counts it again
      Module.islesPersist();
    }
  });
};

// The canvas keeps its picture between frames (preserveDrawingBuffer), as a desktop
// window with preserved swaps does: the renderer then redraws only what changed, and
// a still board costs the browser next to nothing. SDL makes the context through
// emscripten's EGL, which offers no such attribute, so it is added on the way.
Module.preRun.push(function () {
  const createContext = GL.createContext;
  GL.createContext = function (canvas, attributes) {
    attributes.preserveDrawingBuffer = true;
    return createContext.call(GL, canvas, attributes);
  };
});
