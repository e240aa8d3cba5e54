// Plays the game's ring of mixed samples on the audio thread (see audio.js): each quantum takes what
// the mix has written, silence where it has not yet, and tells the mix how far it has read.
class ZorblentRing extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.counts = new Uint32Array(o.buffer);
    this.samples = new Float32Array(o.buffer, o.ring, o.frames * 2);
    this.frames = o.frames;
    this.written = o.written >> 2;
    this.read = o.read >> 2;
  }
  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1];
    let at = Atomics.load(this.counts, this.read);
    const available = (Atomics.load(this.counts, this.written) - at) >>> 0;
    const n = Math.min(available, left.length);
    for (let i = 0; i < n; ++i, ++at) {
      const k = (at % this.frames) * 2;
      left[i] = this.samples[k];
      right[i] = this.samples[k + 1];
    }
    left.fill(0, n);
    right.fill(0, n);
    Atomics.store(this.counts, this.read, at >>> 0);
    return true;
  }
}
registerProcessor("zorblent-ring", ZorblentRing);
