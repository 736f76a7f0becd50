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

Module.islesDurableSaves = 0;
Module.islesPersisting = false;
Module.islesPersistAgain = false;
// Each call writes the folder as it is then; a call during a transaction runs one more
// after it, so the last save always reaches IndexedDB.
Module.islesPersist = function () {
  if (Module.islesSaveProblem) {
    return;
  }
  if (Module.islesPersisting) {
    Module.islesPersistAgain = true;
    return;
  }
  Module.islesPersisting = true;
  FS.syncfs(false, function (error) {
    Module.islesPersisting = false;
    if (error) {
      console.warn("store: a save did not reach the browser's storage (" + error + ")");
    } else {
      Module.islesDurableSaves++;
    }
    if (Module.islesPersistAgain) {
      Module.islesPersistAgain = false;
      Module.islesPersist();
    }
  });
};
