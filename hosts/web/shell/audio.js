// The page's sound output for the game's mixer (hosts/web/WebAudioDevice.cpp). The module renders
// the mix into a ring of floats in its shared memory; this plays the ring: in an AudioWorklet that
// reads the shared memory on the audio thread where the browser has one, else in a script
// processor on the page's thread. The context is made at once; browsers keep it suspended until
// a gesture, so the first touch or key resumes it.
"use strict";
(function () {
  const kRate = 44100;
  let context = null;
  let node = null;
  let kind = "none";

  function makeContext() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    try {
      return new Context({ latencyHint: "interactive", sampleRate: kRate });
    } catch (e) {
      // An older browser that cannot be asked for a rate: the mix is played at the one it has.
      try { return new Context(); } catch (e2) { return null; }
    }
  }

  function resume() {
    if (context && context.state !== "running") context.resume().catch(function () {});
  }

  context = makeContext();
  // ?audio=script-processor plays through the fallback even where a worklet could run (the test).
  const forceFallback = /[?&]audio=script-processor\b/.test(location.search);
  const workletReady = context && context.audioWorklet && typeof SharedArrayBuffer !== "undefined" && !forceFallback
    ? context.audioWorklet.addModule("audio-worklet.js").then(function () { return true; }, function () { return false; })
    : Promise.resolve(false);
  let worklet = false;
  workletReady.then(function (ok) { worklet = ok; });
  ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });

  // The script processor's way: the page's thread copies from the ring.
  function startScriptProcessor(memory, ring, frames, written, read) {
    const processor = context.createScriptProcessor(1024, 0, 2);
    processor.onaudioprocess = function (event) {
      const buffer = memory.buffer;
      const counts = new Uint32Array(buffer);
      const samples = new Float32Array(buffer, ring, frames * 2);
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      let at = Atomics.load(counts, read >> 2);
      const available = (Atomics.load(counts, written >> 2) - at) >>> 0;
      const n = Math.min(available, left.length);
      for (let i = 0; i < n; ++i, ++at) {
        const k = (at % frames) * 2;
        left[i] = samples[k];
        right[i] = samples[k + 1];
      }
      left.fill(0, n);
      right.fill(0, n);
      Atomics.store(counts, read >> 2, at >>> 0);
    };
    processor.connect(context.destination);
    return processor;
  }

  window.zorblentAudio = {
    running: function () { return !!context && context.state === "running"; },
    kind: function () { return kind; },
    // Seconds between a frame leaving the ring and the listener hearing it.
    latency: function () { return context ? (context.outputLatency || 0) + (context.baseLatency || 0) : 0; },
    start: function (memory, ring, frames, written, read) {
      if (!context || node) return false;
      if (context.sampleRate !== kRate) console.warn("zorblent: the audio output runs at " + context.sampleRate + " Hz; the mix is made at " + kRate);
      if (worklet) {
        node = new AudioWorkletNode(context, "zorblent-ring", {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
          processorOptions: { buffer: memory.buffer, ring: ring, frames: frames, written: written, read: read },
        });
        node.connect(context.destination);
        kind = "an AudioWorklet";
      } else {
        node = startScriptProcessor(memory, ring, frames, written, read);
        kind = "a script processor";
      }
      return true;
    },
  };
})();
