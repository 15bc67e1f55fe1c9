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

// Frame times: when each animation frame began, how many fixed steps it ran
// and how long its work took (ms), the last few thousand kept.
Module.pelmoraFrames = [];
Module.pelmoraFrame = function (steps, start, end) {
  var f = Module.pelmoraFrames;
  f.push([start, steps, end - start]);
  if (f.length > 8000) f.splice(0, f.length - 6000);
};

Module.pelmoraClosed = function () {
  var note = document.createElement("div");
  note.id = "note";
  note.textContent = "Pelmora has closed. Reload the page to play again.";
  document.body.appendChild(note);
};
