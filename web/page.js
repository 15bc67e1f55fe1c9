// The page around the game: the canvas, the log, the clipboard, and the
// frame times the tests read. (Sound wakes on the first touch or key: SDL's
// audio asks the browser for that itself.)
"use strict";
var Module = {
  canvas: document.getElementById("canvas"),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  setStatus: function () {},
  onRuntimeInitialized: function () {
    var note = document.getElementById("note");
    if (note) note.remove();
  },
};

// The canvas keeps its picture from one frame to the next (WebGL would clear
// it after each one): a frame changed only in a few places is drawn only
// there, as in a desktop window that keeps its picture (the game finds out
// by itself), and a frame with no change is not drawn at all.
(function () {
  var canvas = Module.canvas;
  var getContext = canvas.getContext.bind(canvas);
  canvas.getContext = function (kind, attributes) {
    if (/webgl/.test(kind))
      attributes = Object.assign({}, attributes || {}, { preserveDrawingBuffer: true });
    return getContext(kind, attributes);
  };
})();

// What the game's own share panel copies goes to the page's clipboard.
Module.pelmoraCopy = function (text) {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(function () { copyByHand(text); });
  } else {
    copyByHand(text);
  }
  function copyByHand(t) {
    var area = document.createElement("textarea");
    area.value = t;
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    try { document.execCommand("copy"); } catch (e) {}
    area.remove();
  }
};

// Frame times: when each animation frame began, how many fixed steps it ran,
// how long its work took (ms), whether it drew a new picture, and how many
// frames the loop had slept through before it (an idle picture is looked at
// only every few frames); the last few thousand kept. Drawn pictures and
// animation frames run are counted for good.
Module.pelmoraFrames = [];
Module.pelmoraDrawn = 0;
Module.pelmoraRuns = 0;
Module.pelmoraFrame = function (steps, start, end, drawn, slept) {
  var f = Module.pelmoraFrames;
  f.push([start, steps, end - start, drawn, slept]);
  if (f.length > 8000) f.splice(0, f.length - 6000);
  Module.pelmoraDrawn += drawn;
  Module.pelmoraRuns++;
};

// While the picture is idle the game's loop sleeps between the frames it
// looks at; whatever the game must see at once wakes it.
(function () {
  function wake() {
    if (Module.calledRun && Module._pelmora_wake) Module._pelmora_wake();
  }
  ["pointerdown", "pointermove", "pointerup", "touchstart", "touchmove", "touchend", "mousedown",
   "mousemove", "mouseup", "wheel", "keydown", "keyup", "resize", "orientationchange", "focus",
   "blur"].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });
  document.addEventListener("visibilitychange", wake);
})();

// The browser's back button is the game's back key (Escape): the page keeps
// an entry of its own on top of its history; going back from it gives the
// game a back press, and the entry is put back at once. Browsers pass over
// entries a page adds before anybody has touched it, so the first one is
// added on the first touch, click or key.
(function () {
  var ours = false;  // our entry is the current one
  function add() {
    if (ours || Module.pelmoraHasClosed) return;
    ours = true;
    history.pushState({ pelmora: "back" }, "");
  }
  window.addEventListener("popstate", function (e) {
    if (e.state && e.state.pelmora) {  // forward onto our entry again
      ours = true;
      return;
    }
    if (!ours) return;
    ours = false;
    if (Module.pelmoraHasClosed) return;  // the next back leaves the page
    if (Module.calledRun && Module._pelmora_back) Module._pelmora_back();
    add();
  });
  ["pointerdown", "touchstart", "keydown"].forEach(function (type) {
    window.addEventListener(type, add, { capture: true, passive: true });
  });
})();

Module.pelmoraClosed = function () {
  Module.pelmoraHasClosed = true;
  var note = document.createElement("div");
  note.id = "note";
  note.textContent = "Pelmora has closed. Reload the page to play again.";
  document.body.appendChild(note);
};
