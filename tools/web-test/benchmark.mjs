// The web build's figures for docs/PERFORMANCE.md (not a test: nothing here passes or fails):
//   node tools/web-test/benchmark.mjs [SITE_DIR] [RUNS] [--start-up] [--compare OTHER_SITE_DIR]
// - sizes: every file of the site, raw, gzip and brotli, and the first download (what the page
//   fetches before the welcome screen shows);
// - start-up in Debian's headless Chromium, each run in a fresh browser profile (no offline copy):
//   navigation to the first drawn frame of the game and, interleaved with it, of a floor page that
//   only makes a WebGL context with the game's attributes and clears it (the browser's own part,
//   served the same way); where the game's time goes (its files' arrival, the module's script,
//   the runtime, main's start-up, the first frame); and from the first frame to the start button
//   being ready on the stage select (the splash screen, a tap on the welcome screen, the stage's
//   music made);
// - the frame's work (game step and drawing, on the page's thread) in a round the autoplay bot
//   plays (after the tutorial, which it plays too).
// --start-up measures the start-ups alone; --compare adds another build's start-up to every run
// (before-and-after figures at the same load).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers } from "./lib.mjs";

const args = process.argv.slice(2);
const argument = (flag) => (args.includes(flag) ? args[args.indexOf(flag) + 1] : null);
const positional = args.filter((a, i) => !a.startsWith("--") && args[i - 1] !== "--compare");
const startUpOnly = args.includes("--start-up");
const site = path.resolve(positional[0] || path.join(root, "build-web"));
const runs = Number(positional[1] || 5);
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

// The floor: what any page that draws with WebGL pays before its first frame, the same canvas and
// context attributes as the game's (hosts/web/WebCanvas.cpp, shell/app.js), served with the same
// headers from a folder of its own.
const floorPage = `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; background: #000; } canvas { position: fixed; inset: 0; width: 100vw; height: 100vh; display: block; }</style>
</head><body><canvas id="canvas"></canvas><script>
const canvas = document.getElementById("canvas");
canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
const gl = canvas.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: true,
  premultipliedAlpha: true, preserveDrawingBuffer: true });
requestAnimationFrame(() => {
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  window.zorblentShell = { firstFrameAt: performance.now() };
});
</script></body></html>
`;
const floorSite = fs.mkdtempSync(path.join(os.tmpdir(), "zorblent-floor-"));
fs.writeFileSync(path.join(floorSite, "index.html"), floorPage);

// Where a start-up's time went, in ms since the navigation began: when each of the module's files
// was asked for and had arrived, when the module's script had run, the runtime was up (the wasm
// compiled and instantiated, the pool's workers loaded), the steps of main's start-up (the marks
// "zorblent-..." of hosts/web/WebHost.cpp and shell/app.js), and the first frame drawn.
async function milestones(page) {
  return page.evaluate(() => {
    const shell = window.zorblentShell || {};
    const files = {};
    for (const r of performance.getEntriesByType("resource")) {
      const name = r.name.split("/").pop().split("?")[0];
      if (name.startsWith("zorblent-web.")) files[name.slice("zorblent-web".length)] = [r.startTime, r.responseEnd];
    }
    const marks = {};
    for (const m of performance.getEntriesByType("mark")) if (m.name.startsWith("zorblent-")) marks[m.name.slice(9)] = m.startTime;
    return { files, marks, script: shell.scriptAt || 0, context: shell.contextMs || 0, runtime: shell.runtimeAt || 0,
      firstFrame: shell.firstFrameAt || 0 };
  });
}

function account(at) {
  const files = Object.entries(at.files).map(([n, [a, b]]) => `${n} ${a.toFixed(0)}-${b.toFixed(0)}`).join(", ");
  const marks = Object.entries(at.marks).map(([n, t]) => `${n} ${t.toFixed(0)}`).join(", ");
  return `files ${files}; script run ${at.script.toFixed(0)}, GL context ${at.context.toFixed(0)} ms, runtime ` +
    `${at.runtime.toFixed(0)}; ${marks}`;
}

async function firstFrameOf(url) {
  const { browser, context } = await launch();
  try {
    const page = await openGame(context, url);
    await page.goto(url);
    await until("the first frame", () => page.evaluate(() => window.zorblentShell && window.zorblentShell.firstFrameAt > 0), 30);
    return { browser, page, at: await milestones(page) };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

// The pages measured in each run: the game, the floor, and with --compare DIR another build of the
// game (an earlier one, for before-and-after figures taken at the same load).
const server = await startServer(site);
const floorServer = await startServer(floorSite);
const compareSite = argument("--compare");
const compareServer = compareSite ? await startServer(path.resolve(compareSite)) : null;
const pages = [{ name: "the game", url: server.url, frames: [] }, { name: "the floor page", url: floorServer.url, frames: [] }];
if (compareServer) pages.push({ name: "the compared build", url: compareServer.url, frames: [] });
const startReady = [];
let work = [];
try {
  for (let run = 0; run < runs; ++run) {
    // The order turns, so that no page always starts on a machine another just warmed.
    for (let k = 0; k < pages.length; ++k) {
      const measured = pages[(run + k) % pages.length];
      const { browser, page, at } = await firstFrameOf(measured.url);
      try {
        measured.frames.push(at.firstFrame);
        let line = `run ${run + 1}, ${measured.name}: first frame ${at.firstFrame.toFixed(0)} ms (${account(at)})`;
        if (!startUpOnly && measured === pages[0]) line += await startButtonReady(page, at.firstFrame, run === 0);
        console.log(line);
      } finally {
        await browser.close();
      }
    }
  }
} finally {
  for (const s of [server, floorServer, compareServer]) if (s) await s.stop();
  fs.rmSync(floorSite, { recursive: true, force: true });
}

// From the first frame to the start button ready on the stage select; the first run also lets the
// bot play a round for the frame's work.
async function startButtonReady(page, firstFrame, playToo) {
  const fingers = await Fingers.on(page);
  const now = () => page.evaluate(() => performance.now());
  await waitState(page, "Welcome", 20);
  const welcome = await now();
  await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
  const stages = await now();
  await until("the stage's music", async () => (await query(page, "music")) === "idle", 60);
  const ready = await now();
  startReady.push(ready - firstFrame);
  if (playToo) work = await playRounds(page, fingers, 1200);
  return `; start button ready ${(ready - firstFrame).toFixed(0)} ms later (welcome screen after ` +
    `${(welcome - firstFrame).toFixed(0)}, stage select after ${(stages - firstFrame).toFixed(0)}, its music ` +
    `${(ready - stages).toFixed(0)} ms after that)`;
}

const spread = (xs) => `median ${median(xs).toFixed(0)} ms (min ${Math.min(...xs).toFixed(0)}, max ${Math.max(...xs).toFixed(0)})`;
console.log("");
for (const p of pages) {
  console.log(`navigation to the first drawn frame, ${p.name}: ${spread(p.frames)} over ${runs} runs, ` +
    `${(median(p.frames) / median(pages[1].frames)).toFixed(2)}x the floor's median`);
}
if (!startUpOnly) {
  console.log(`first frame to the start button ready: ${spread(startReady)}`);
  console.log(`frame work in an autoplayed round (${work.length} frames): median ${median(work).toFixed(2)} ms, 99th percentile ${percentile(work, 0.99).toFixed(2)} ms`);
}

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
