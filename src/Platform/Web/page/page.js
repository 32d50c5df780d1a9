// The page around the game: the Emscripten module's settings, sound after the first touch,
// the browser's keyboard for text, the service worker, and the page's entry to the scripted
// runner (Module.vellumRun, Module.vellumLocate) that the browser tests use.
"use strict";

var Module = (function () {
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("vellum-status");
  var LOGICAL_W = 540, LOGICAL_H = 960;

  // A touch on the canvas is the game's alone: no scrolling, zooming, or the mouse events a
  // browser makes up from a touch (the game would see each tap twice).
  ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function (type) {
    canvas.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  var module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { status.textContent = text ? "載入中…" : ""; },
    onAbort: function (what) { status.textContent = "遊戲無法啟動：" + what; },
    vellumStartedAt: performance.now(),
  };

  // Browsers hold sound until the player touches the page: resume the game's audio then.
  function unlockAudio() {
    var sdl = module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== "running") context.resume();
    if (context && context.state === "running") {
      ["pointerdown", "touchend", "keydown"].forEach(function (type) {
        document.removeEventListener(type, unlockAudio, true);
      });
    }
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    document.addEventListener(type, unlockAudio, true);
  });

  // Text: while the game edits a field it calls vellumShowKeyboard(true); the hidden input
  // takes the focus (a phone shows its keyboard) and what is typed there goes to the game.
  var text = document.getElementById("vellum-text");
  var SENTINEL = " ";  // so that a backspace on a phone's keyboard has something to delete
  text.value = SENTINEL;
  function send(name, value) {
    if (!module.calledRun) return;
    module.ccall(name, null, ["string"], [value]);
  }
  text.addEventListener("compositionupdate", function (e) { send("vellum_text_editing", e.data || ""); });
  text.addEventListener("input", function (e) {
    if (e.isComposing) return;
    if (e.inputType === "deleteContentBackward" && text.value.length < SENTINEL.length) {
      module.ccall("vellum_key_pressed", null, ["number"], [8]);
    } else {
      var typed = text.value.startsWith(SENTINEL) ? text.value.slice(SENTINEL.length) : text.value;
      send("vellum_text_editing", "");
      if (typed) send("vellum_text_typed", typed);
    }
    text.value = SENTINEL;
  });
  text.addEventListener("compositionend", function () {
    var typed = text.value.startsWith(SENTINEL) ? text.value.slice(SENTINEL.length) : text.value;
    send("vellum_text_editing", "");
    if (typed) send("vellum_text_typed", typed);
    text.value = SENTINEL;
  });
  module.vellumShowKeyboard = function (show) {
    if (show) {
      text.value = SENTINEL;
      text.focus({ preventScroll: true });
    } else if (document.activeElement === text) {
      text.blur();
    }
  };

  // The scripted runner: one request (a runner script's lines, names to locate), one answer
  // with the state dumped after it, as the desktop runner's `dump` writes it.
  module.vellumRequest = function (request) {
    var answer = module.ccall("vellum_run_script", "string", ["string"], [JSON.stringify(request)]);
    return JSON.parse(answer);
  };
  module.vellumRun = function (lines) { return module.vellumRequest({ lines: lines }); };
  // Where on the page (CSS pixels) the named objects show, as `tap NAME` would touch them,
  // and why a player could not press each now ("" when they could); `tag`: also the page
  // points of the objects so tagged. No dump unless `withDump`.
  module.vellumLocate = function (names, tag, withDump) {
    var request = { locate: names, dump: !!withDump };
    if (tag) request.tagged = tag;
    var answer = module.vellumRequest(request);
    var points = {};
    Object.keys(answer.points || {}).forEach(function (name) {
      var p = answer.points[name];
      points[name] = p ? module.vellumPagePoint(p[0], p[1]) : null;
    });
    var tagged = (answer.tagged || []).map(function (p) { return module.vellumPagePoint(p[0], p[1]); });
    return { points: points, ready: answer.ready || {}, tagged: tagged, dump: answer.dump };
  };
  // The logical point (origin bottom left) to the page's CSS pixels.
  module.vellumPagePoint = function (x, y) {
    var rect = canvas.getBoundingClientRect();
    var scale = Math.min(rect.width / LOGICAL_W, rect.height / LOGICAL_H);
    return { x: rect.left + (rect.width - LOGICAL_W * scale) / 2 + x * scale,
             y: rect.top + (rect.height - LOGICAL_H * scale) / 2 + (LOGICAL_H - y) * scale };
  };

  // Offline after the first visit, and installable: the service worker keeps the game.
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("No service worker: " + e); });
    });
  }
  return module;
})();
