// The web build's figures for docs/PERFORMANCE.md (not a test: nothing here passes or fails):
//   node tools/web-test/benchmark.mjs [SITE_DIR] [RUNS]
// - sizes: every file of the site, raw, gzip and brotli, and the first download (what the page
//   fetches before the welcome screen shows);
// - start-up in Debian's headless Chromium, each run in a fresh browser profile (no offline copy):
//   navigation to the first drawn frame, and from it to the start button being ready on the stage
//   select (the splash screen, a tap on the welcome screen, the stage's music made);
// - the frame's work (game step and drawing, on the page's thread) in a round the autoplay bot
//   plays (after the tutorial, which it plays too).
import fs from "node:fs";
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const runs = Number(process.argv[3] || 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };
const kb = (n) => (n / 1024).toFixed(1);

// The files the page loads before its first frame; the service worker fetches the rest (itself).
const firstDownload = new Set(["index.html", "app.js", "audio.js", "audio-worklet.js", "storage.js", "manifest.webmanifest", "icon.svg",
  "zorblent-web.js", "zorblent-web.wasm", "zorblent-web.data", "zorblent-web.worker.js"]);
const sizeOf = (f) => (fs.existsSync(f) ? fs.statSync(f).size : 0);
let total = { raw: 0, gz: 0, br: 0 };
console.log("| File | Raw | gzip | brotli |\n|---|---|---|---|");
for (const name of fs.readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f)).sort()) {
  const f = path.join(site, name), raw = sizeOf(f), gz = sizeOf(f + ".gz"), br = sizeOf(f + ".br");
  console.log(`| ${name}${firstDownload.has(name) ? "" : " (offline copy only)"} | ${kb(raw)} KB | ${kb(gz)} KB | ${kb(br)} KB |`);
  if (firstDownload.has(name)) total = { raw: total.raw + raw, gz: total.gz + gz, br: total.br + br };
}
console.log(`| **first download** | ${kb(total.raw)} KB | ${kb(total.gz)} KB | ${kb(total.br)} KB |\n`);

const server = await startServer(site);
const firstFrames = [], startReady = [];
let work = [];
try {
  for (let run = 0; run < runs; ++run) {
    const { browser, context } = await launch();
    try {
      const page = await openGame(context, server.url);
      await page.goto(server.url);
      await until("the first frame", () => page.evaluate(() => window.zorblentShell && window.zorblentShell.firstFrameAt > 0), 30);
      const firstFrame = await page.evaluate(() => window.zorblentShell.firstFrameAt);
      const fingers = await Fingers.on(page);
      const now = () => page.evaluate(() => performance.now());
      await waitState(page, "Welcome", 20);
      const welcome = await now();
      await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
      const stages = await now();
      await until("the stage's music", async () => (await query(page, "music")) === "idle", 60);
      const ready = await now();
      firstFrames.push(firstFrame);
      startReady.push(ready - firstFrame);
      console.log(`run ${run + 1}: first frame ${firstFrame.toFixed(0)} ms; start button ready ${(ready - firstFrame).toFixed(0)} ms ` +
        `later (welcome screen after ${(welcome - firstFrame).toFixed(0)}, stage select after ${(stages - firstFrame).toFixed(0)}, ` +
        `its music ${(ready - stages).toFixed(0)} ms after that)`);
      if (run === 0) work = await playRounds(page, fingers, 1200);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}
console.log(`\nnavigation to the first drawn frame: median ${median(firstFrames).toFixed(0)} ms (min ${Math.min(...firstFrames).toFixed(0)}, max ${Math.max(...firstFrames).toFixed(0)}) over ${runs} runs`);
console.log(`first frame to the start button ready: median ${median(startReady).toFixed(0)} ms (min ${Math.min(...startReady).toFixed(0)}, max ${Math.max(...startReady).toFixed(0)})`);
console.log(`frame work in an autoplayed round (${work.length} frames): median ${median(work).toFixed(2)} ms, 99th percentile ${percentile(work, 0.99).toFixed(2)} ms`);

// Lets the game's autoplay bot (devtools/) play a round through the host's touch input and
// measures its frames once `frames` of them have been seen; returns their work in ms.
async function playRounds(page, fingers, frames) {
  await page.evaluate(() => Module._zorblent_autoplay(1, 0));
  await tapUntil(page, fingers, "stageSelectStartPrompt", ["Tutorial", "Playing"], 20);
  await waitState(page, "Playing", 60);
  await query(page, "work");
  const measured = [];
  const deadline = Date.now() + 120000;
  while (measured.length < frames && Date.now() < deadline) {
    await sleep(500);
    if ((await query(page, "state")) !== "Playing") break;
    measured.push(...(await query(page, "work")).trim().split(" ").filter(Boolean).map(Number));
  }
  await page.evaluate(() => Module._zorblent_autoplay(0, 0));
  return measured;
}
