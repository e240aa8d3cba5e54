// The page shell: checks what the game needs, shows the loading progress, starts the module
// (zorblent-web.js), passes the page's visibility on to it, asks for full screen on a tap where
// the browser allows it, and registers the service worker that keeps the game for offline play.
"use strict";
(function () {
  const status = document.getElementById("status");
  const message = document.getElementById("message");
  const bar = document.querySelector("#bar > div");
  const canvas = document.getElementById("canvas");

  // The page speaks the player's language before the game runs: the saved choice, else the first
  // of the browser's languages that the game has, else English (page-messages.js holds the texts).
  const texts = (function () {
    const all = window.zorblentPageTexts || { codes: {}, texts: {} };
    const has = function (code) { return Object.prototype.hasOwnProperty.call(all.texts, code); };
    let saved = null;
    try {
      const progress = window.localStorage.getItem("zorblent/progress.txt") || "";
      const m = /^int Language = (\d+)$/m.exec(progress);
      if (m) saved = all.codes[m[1]] || null;
    } catch (e) { saved = null; }
    function forLocale(locale) {
      const parts = String(locale || "").toLowerCase().split(/[-_.]/);
      if (parts[0] !== "zh") return has(parts[0]) ? parts[0] : null;
      return parts.slice(1).some(function (p) { return p === "tw" || p === "hk" || p === "mo" || p === "hant"; })
        ? "zh-tw" : "zh-cn";
    }
    let code = saved && has(saved) ? saved : null;
    const locales = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (let i = 0; !code && i < locales.length; ++i) code = forLocale(locales[i]);
    code = code || "en";
    document.documentElement.lang = code;
    return all.texts[code] || all.texts.en || {};
  })();
  function say(name, fallback) { return texts[name] || fallback; }
  message.textContent = say("loading", message.textContent);
  const turn = document.getElementById("turn");
  turn.textContent = say("turn", turn.textContent);

  // A player reads what to do; the developer's detail goes to the console.
  function fail(text, detail) {
    status.classList.add("error");
    status.classList.remove("gone");
    message.textContent = text;
    if (detail) console.error("zorblent: " + detail);
  }

  // What the module cannot start without; checked before it is loaded.
  function missing() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
      return [say("noWebAssembly", "THIS BROWSER CANNOT RUN THE GAME. PLEASE OPEN IT IN AN UP-TO-DATE BROWSER."),
        "this browser has no WebAssembly"];
    if (typeof SharedArrayBuffer === "undefined" || !window.crossOriginIsolated)
      return [say("noIsolation", "THE GAME COULD NOT START ON THIS PAGE. PLEASE RELOAD IT; IF THIS MESSAGE STAYS, " +
        "OPEN THE GAME AT ITS HTTPS ADDRESS."),
        "the page was served without the headers that let the game use its threads " +
        "(Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy), or not over HTTPS: serve it with " +
        "make serve, or reload once the offline copy is installed"];
    return null;
  }

  // The game's own GL context, made once the module is compiled and handed to its workers, so that
  // the driver starts while the workers instantiate the module (in a software renderer making the
  // context holds the page's thread for a good part of the start, and the workers are only handed
  // the module once that thread is free); the module takes it over, so the attributes are those of
  // hosts/web/WebCanvas.cpp.
  function makeContext() {
    let gl = null;
    try {
      gl = canvas.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: true,
        premultipliedAlpha: true, preserveDrawingBuffer: true });
    } catch (e) { gl = null; }
    return gl ? null
      : [say("noWebGL", "THIS BROWSER CANNOT DRAW THE GAME. PLEASE TURN ON HARDWARE ACCELERATION OR OPEN IT IN " +
        "ANOTHER BROWSER."), "this browser cannot make a WebGL context"];
  }

  window.zorblentShell = {
    firstFrame: function () {
      status.classList.add("gone");
      window.zorblentShell.firstFrameAt = performance.now();
      keepOfflineCopy();
    },
    failed: function (text) { fail(say("stopped", "THE GAME STOPPED. PLEASE RELOAD THE PAGE."), "cannot start: " + text); },
    firstFrameAt: 0,
    // The name prompt's field (hosts/web/WebNameField.cpp): placed over the game's field box, in
    // CSS pixels of the page; what is typed goes to the game whole, Enter and Escape as keys.
    showNameField: function (left, top, width, height, text) {
      const wasShown = nameField.style.display === "block";
      nameField.style.left = left + "px";
      nameField.style.top = top + "px";
      nameField.style.width = width + "px";
      nameField.style.height = height + "px";
      nameField.style.fontSize = Math.max(12, Math.round(height * 0.4)) + "px";
      if (wasShown) return;
      nameField.value = text;
      nameField.style.display = "block";
      nameField.focus();
    },
    hideNameField: function () {
      nameField.style.display = "none";
      nameField.blur();
    },
    // What the game answers about itself (the browser test and the benchmark read it).
    query: function (what) { return window.Module && Module.calledRun ? Module.ccall("zorblent_query", "string", ["string"], [what]) : ""; },
  };

  const nameField = document.getElementById("name");
  function nameCall(name, argument) {
    if (window.Module && Module.calledRun && Module["_" + name]) Module.ccall(name, null, [typeof argument === "string" ? "string" : "number"], [argument]);
  }
  nameField.addEventListener("input", function () { nameCall("zorblent_name_typed", nameField.value); });
  nameField.addEventListener("keydown", function (e) {
    // An input method's Enter chooses its text; only a plain Enter sends the name.
    if (e.isComposing) return;
    if (e.key === "Enter") { nameCall("zorblent_name_typed", nameField.value); nameCall("zorblent_name_key", 1); e.preventDefault(); }
    if (e.key === "Escape") { nameCall("zorblent_name_key", 2); e.preventDefault(); }
  });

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

  // A phone turned on its side hides the game behind the request to turn it back, which pauses the
  // game as a hidden page does.
  const sideways = window.matchMedia ? window.matchMedia("(orientation: landscape) and (max-height: 500px) and (pointer: coarse)") : null;
  function setHidden(hidden) {
    hidden = hidden || Boolean(sideways && sideways.matches);
    if (window.Module && Module.calledRun && Module._zorblent_page_hidden) Module._zorblent_page_hidden(hidden ? 1 : 0);
  }
  document.addEventListener("visibilitychange", function () { setHidden(document.visibilityState === "hidden"); });
  window.addEventListener("pagehide", function () { setHidden(true); });
  window.addEventListener("pageshow", function () { setHidden(document.visibilityState === "hidden"); });
  if (sideways && sideways.addEventListener)
    sideways.addEventListener("change", function () { setHidden(document.visibilityState === "hidden"); });

  // Registered once the game draws: a first visit's worker fetches the whole site again for the
  // offline copy, which would otherwise compete with the module's own download and compilation.
  function keepOfflineCopy() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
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
    onAbort: function (what) { fail(say("stopped", "THE GAME STOPPED. PLEASE RELOAD THE PAGE."), "stopped: " + what); },
    // The start-up's milestones, in ms since the navigation began (the benchmark reads them).
    onRuntimeInitialized: function () { window.zorblentShell.runtimeAt = performance.now(); },
  };
  const problem = missing();
  if (problem) {
    fail(problem[0], problem[1]);
    return;
  }
  const script = document.createElement("script");
  script.src = "zorblent-web.js";
  script.onload = function () { window.zorblentShell.scriptAt = performance.now(); };
  // The module is compiled as it downloads (served as application/wasm), then given to the
  // runtime, which hands it to its workers; the GL context is made right after.
  Module.instantiateWasm = function (imports, receive) {
    const compiled = WebAssembly.instantiateStreaming
      ? WebAssembly.instantiateStreaming(fetch("zorblent-web.wasm", { credentials: "same-origin" }), imports)
      : fetch("zorblent-web.wasm", { credentials: "same-origin" }).then(function (r) { return r.arrayBuffer(); })
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    compiled.then(function (made) {
      receive(made.instance, made.module);
      const at = performance.now();
      const noContext = makeContext();
      window.zorblentShell.contextMs = performance.now() - at;
      if (noContext) {
        // The module must neither start nor replace the message: its run waits for ever.
        Module.addRunDependency("zorblent-webgl");
        fail(noContext[0], noContext[1]);
      }
    }, function (e) {
      fail(say("noWebAssembly", "THIS BROWSER CANNOT RUN THE GAME. PLEASE OPEN IT IN AN UP-TO-DATE BROWSER."),
        "the module did not compile: " + e);
    });
    return {};
  };
  script.onerror = function () {
    fail(say("noFiles", "THE GAME'S FILES COULD NOT BE LOADED. CHECK THE CONNECTION AND RELOAD."), "zorblent-web.js did not load");
  };
  // The module's main runs once the page knows whether it saves the progress (tabs.js), so that
  // no save of a tab that does not own the progress slips in before the answer; the module
  // downloads and compiles meanwhile (asking for the lock can take a few hundred ms in a new
  // profile).
  let decided = false;
  const known = (window.zorblentTabs ? window.zorblentTabs.start(say) : Promise.resolve()).then(function () {
    decided = true;
    performance.mark("zorblent-tabs-known");
  });
  Module.preRun = [function () {
    if (decided) return;
    Module.addRunDependency("zorblent-tabs");
    known.then(function () { Module.removeRunDependency("zorblent-tabs"); });
  }];
  document.body.appendChild(script);
})();
