// The page shell: checks what the game needs, shows the loading progress, starts the module
// (zorblent-web.js), passes the page's visibility on to it, asks for full screen on a tap where
// the browser allows it, and registers the service worker that keeps the game for offline play.
"use strict";
(function () {
  const status = document.getElementById("status");
  const message = document.getElementById("message");
  const bar = document.querySelector("#bar > div");
  const canvas = document.getElementById("canvas");

  function fail(text) {
    status.classList.add("error");
    status.classList.remove("gone");
    message.textContent = text;
  }

  // What the module cannot start without; checked before it is loaded.
  function missing() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
      return "This browser cannot run WebAssembly, which Zorblent needs. Please open it in an up-to-date browser.";
    if (typeof SharedArrayBuffer === "undefined" || !window.crossOriginIsolated)
      return "This page was served without the headers that let the game use its threads " +
        "(Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy), or not over HTTPS. " +
        "Serve it with make serve, or reload once the offline copy is installed.";
    return null;
  }

  // The game's own GL context, made once the module's script has run, so that the driver starts
  // while the module compiles and its workers load (in a software renderer that is a good part of
  // the start); the module takes it over, so the attributes are those of hosts/web/WebCanvas.cpp.
  function makeContext() {
    let gl = null;
    try {
      gl = canvas.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: true,
        premultipliedAlpha: true, preserveDrawingBuffer: true });
    } catch (e) { gl = null; }
    return gl ? null
      : "This browser cannot draw WebGL, which Zorblent needs. Please turn on hardware acceleration or open it in another browser.";
  }

  window.zorblentShell = {
    firstFrame: function () {
      status.classList.add("gone");
      window.zorblentShell.firstFrameAt = performance.now();
    },
    failed: function (text) { fail("Zorblent cannot start: " + text); },
    firstFrameAt: 0,
    // What the game answers about itself (the browser test and the benchmark read it).
    query: function (what) { return window.Module && Module.calledRun ? Module.ccall("zorblent_query", "string", ["string"], [what]) : ""; },
  };

  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); }, { passive: false });

  // Full screen on a tap, where the browser allows a page to ask (not in an installed app, which
  // is full screen already, nor where the request is refused).
  function standalone() { return window.matchMedia && window.matchMedia("(display-mode: standalone), (display-mode: fullscreen)").matches; }
  canvas.addEventListener("touchend", function () {
    const root = document.documentElement;
    if (document.fullscreenElement || standalone() || !document.fullscreenEnabled || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
  }, { passive: true });

  function setHidden(hidden) {
    if (window.Module && Module.calledRun && Module._zorblent_page_hidden) Module._zorblent_page_hidden(hidden ? 1 : 0);
  }
  document.addEventListener("visibilitychange", function () { setHidden(document.visibilityState === "hidden"); });
  window.addEventListener("pagehide", function () { setHidden(true); });
  window.addEventListener("pageshow", function () { setHidden(document.visibilityState === "hidden"); });

  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      // A new build found by the browser's own check installs in the background and takes over
      // at the next start; the page that runs keeps the files it started with.
      registration.update().catch(function () {});
    }).catch(function (e) { console.warn("zorblent: no offline copy: " + e); });
  }

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (loaded/total)" while the module's files arrive.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) bar.style.width = Math.min(100, 100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
    },
    onAbort: function (what) { fail("Zorblent stopped: " + what); },
    // The start-up's milestones, in ms since the navigation began (the benchmark reads them).
    onRuntimeInitialized: function () { window.zorblentShell.runtimeAt = performance.now(); },
  };
  const problem = missing();
  if (problem) {
    fail(problem);
    return;
  }
  const script = document.createElement("script");
  script.src = "zorblent-web.js";
  script.onload = function () {
    window.zorblentShell.scriptAt = performance.now();
    const noContext = makeContext();
    window.zorblentShell.contextMs = performance.now() - window.zorblentShell.scriptAt;
    if (noContext) {
      // The module must neither start nor replace the message.
      Module.noInitialRun = true;
      Module.onAbort = function () {};
      fail(noContext);
    }
  };
  script.onerror = function () { fail("The game's files could not be loaded. Check the connection and reload."); };
  document.body.appendChild(script);
})();
