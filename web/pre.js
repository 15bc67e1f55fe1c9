// Runs inside pelmora.js before the game starts (emscripten's --pre-js).
// The data folder /data lives in the browser's IndexedDB: it is read back
// before main() runs, and written through after every save the game makes.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("pelmora-saves");
  FS.syncfs(true, function (err) {
    if (err) console.log("Saves could not be read from the browser: " + err);
    removeRunDependency("pelmora-saves");
  });
});

// One write to IndexedDB at a time; a save made during one follows it.
(function () {
  var busy = false, again = false;
  Module.pelmoraSavesWritten = 0;
  Module.pelmoraSavesPending = function () { return busy || again; };
  Module.pelmoraSyncSaves = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.log("Saves could not be written to the browser: " + err);
      else Module.pelmoraSavesWritten++;
      if (again) { again = false; Module.pelmoraSyncSaves(); }
    });
  };
})();
