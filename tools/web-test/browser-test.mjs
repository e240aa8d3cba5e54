// The browser test of the web build (registered with ctest by tests/CMakeLists.txt):
//   node browser-test.mjs [SITE_DIR]
// In Debian's headless Chromium on a phone-sized touch viewport: loads the page, taps through the
// welcome screen to the stage select, plays the tutorial and a round with touch events on the
// screen's halves (both at once too) until the game is over, checks the player is drawn at the
// centre, reloads and finds the saved coins and attempts, then with the server stopped and the
// browser offline reloads and plays again from the offline copy, then lets the autoplay bot play a
// round. The replays of the first round (with its tutorial) and of the bot's are taken out of the
// page and played natively (zorblent-sim --check-replay, ZORBLENT_SIM or build/): the same end
// state as the page's, bit for bit. The stage's best round, read back from IndexedDB after the
// reload, is then watched from the stage select, at double speed, to its end and left. Around that: a damaged saved
// progress at the start, a storage that refuses writes and a new build served at the end.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers, playerRimShare, phone, checks } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const log = (line) => console.log(line);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const { check, run, watch } = checks("browser test");

async function load(page, url) {
  await page.goto(url);
  await until("the first frame", () => page.evaluate(() => !!window.zorblentShell && window.zorblentShell.firstFrameAt > 0), 30);
}

function savedInts(text) {
  const values = {};
  for (const m of (text || "").matchAll(/^int (\S+) = (-?\d+)$/gm)) values[m[1]] = Number(m[2]);
  return values;
}
const storedProgress = (page) => page.evaluate(() => localStorage.getItem("zorblent/progress.txt"));
const attempts = (values) => Object.keys(values).filter((k) => k.startsWith("Attempts")).reduce((n, k) => n + values[k], 0);

// The page's audio plays the mix: the output runs and the frames heard move on.
async function heardAdvances(page, kind) {
  await until("the audio output", async () => (await query(page, "audio")) === "playing", 20);
  const first = Number(await query(page, "heard"));
  await sleep(600);
  const later = Number(await query(page, "heard"));
  const used = await page.evaluate(() => window.zorblentAudio.kind());
  check(used === kind && later > first, "the mix plays through " + used + " (heard " + first + " -> " + later + " frames)");
}

// From the welcome screen to the end of a round; returns what was seen on the way.
async function playToGameOver(page, fingers) {
  const seen = { tutorial: false, both: false, rim: 0 };
  const left = { x: phone.width * 0.2, y: phone.height * 0.6 }, right = { x: phone.width * 0.8, y: phone.height * 0.6 };
  await waitState(page, "Welcome", 20);
  await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
  // The start button waits for the stage's music, made on the module's threads.
  await until("the stage's music", async () => (await query(page, "music")) === "idle", 60);
  await fingers.tapElement(page, "stageSelectStartPrompt");
  const deadline = Date.now() + 120000;
  let step = 0;
  while (Date.now() < deadline) {
    const state = await query(page, "state");
    if (state === "GameOver") return seen;
    if (state === "StageSelect") {
      await fingers.tapElement(page, "stageSelectStartPrompt").catch(() => {});
    } else if (state === "Tip") {
      await fingers.tapElement(page, "tipStartPrompt").catch(() => {});
    } else if (state === "Tutorial") {
      seen.tutorial = true;
      await fingers.press(1, left.x, left.y);
      await sleep(150);
      await fingers.release(1);
      await sleep(150);
      await fingers.press(2, right.x, right.y);
      await sleep(150);
      await fingers.release(2);
      await sleep(150);
    } else if (state === "Playing") {
      if (step === 2) seen.rim = Math.max(seen.rim, await playerRimShare(page));
      // Left, right, then both halves held together.
      const phase = step++ % 3;
      if (phase === 0) await fingers.press(1, left.x, left.y);
      if (phase === 1) await fingers.press(2, right.x, right.y);
      if (phase === 2) {
        await fingers.press(1, left.x, left.y);
        await fingers.press(2, right.x, right.y);
        seen.both = true;
      }
      await sleep(250);
      await fingers.release(1).catch(() => {});
      await fingers.release(2).catch(() => {});
      fingers.down.clear();
      await sleep(100);
    } else {
      await sleep(100);
    }
  }
  throw new Error("no game over within two minutes (state " + (await query(page, "state")) + ")");
}

// The page's last round: its replay, played by the native build, must end where the page's did.
const sim = process.env.ZORBLENT_SIM || path.join(root, "build/hosts/headless/zorblent-sim");
async function replaysNatively(page, what) {
  const hex = await query(page, "replay");
  const digest = await query(page, "replay-digest");
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "zorblent-web-replay-")), "round.zrp");
  fs.writeFileSync(file, Buffer.from(hex, "hex"));
  const run = spawnSync(sim, ["--check-replay", file], { encoding: "utf8", timeout: 60000 });
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  let verdict = {};
  try { verdict = JSON.parse(run.stdout.trim().split("\n").pop()); } catch (e) { verdict = { reason: run.stdout + run.stderr }; }
  check(hex.length > 0 && verdict.accepted === true && verdict.digest === digest,
    what + ": its replay (" + hex.length / 2 + " bytes) plays natively to the page's end state " + digest + " " + JSON.stringify(verdict));
}

// From the game-over screen, the autoplay bot plays a round that it misses on purpose.
async function autoplayedRound(page, fingers) {
  await page.evaluate(() => Module._zorblent_autoplay(2, 4));
  await tapUntil(page, fingers, "gameOverRetryPrompt", ["Tip", "Playing"], 20);
  if ((await query(page, "state")) === "Tip") await tapUntil(page, fingers, "tipStartPrompt", "Playing", 20);
  await waitState(page, "GameOver", 90);
  await page.evaluate(() => Module._zorblent_autoplay(0, 0));
}

// The stage select offers the stage's best round; watching it to its end changes nothing saved.
async function watchBest(page, fingers) {
  await tapUntil(page, fingers, "gameOverStageSelect", "StageSelect", 20);
  await sleep(500);
  const before = await storedProgress(page);
  await fingers.tapElement(page, "stageSelectWatch");
  await until("the watching", async () => (await query(page, "watching")) !== "no", 10);
  await fingers.tapElement(page, "watchingSpeed");
  // Some thirty seconds of rounds at double speed; a loaded machine draws the page slowly.
  await until("the replay's end", async () => (await query(page, "watching")) === "ended", 300);
  await fingers.tapElement(page, "watchingLeave");
  await until("the end of the watching", async () => (await query(page, "watching")) === "no", 10);
  await sleep(500);
  check((await query(page, "state")) === "StageSelect" && (await storedProgress(page)) === before,
    "the best round, kept in IndexedDB, is watched from the stage select to its end, and nothing saved changes");
}

let server = await startServer(site);
const { browser, context } = await launch();
await run(async () => {
  const cacheProblems = [], progressLines = [];
  const page = await openGame(context, server.url, (line) => {
    if (line.includes("music cache:")) cacheProblems.push(line);
    if (line.includes("saved progress")) progressLines.push(line);
    if (process.env.VERBOSE) log(line);
  });
  watch(page);
  // A damaged saved progress: its good lines are read, the bad one named, and the whole text kept
  // aside before the first write replaces it.
  const damaged = "# Zorblent progress\nint Coins = 7\nthis line is damaged\n";
  await page.goto(server.url);
  await page.evaluate((text) => localStorage.setItem("zorblent/progress.txt", text), damaged);
  await load(page, server.url);
  check(Number(await query(page, "pref:Coins")) === 7, "the damaged progress's good lines are read");
  check(progressLines.some((l) => l.includes("progress.txt:3")), "its bad line is named " + JSON.stringify(progressLines));
  check(await page.evaluate(() => window.crossOriginIsolated), "the page is cross-origin isolated (the module's threads)");
  const fingers = await Fingers.on(page);
  // Browsers start sound on a gesture: until the first touch the mix runs silently on the wall clock.
  const before = Number(await query(page, "heard"));
  await sleep(600);
  check((await query(page, "audio")) === "wall-clock" && Number(await query(page, "heard")) > before,
    "before the first touch the music clock runs on the wall clock");

  const first = await playToGameOver(page, fingers);
  await heardAdvances(page, "an AudioWorklet");
  check(await page.evaluate((text) => localStorage.getItem("zorblent/progress.txt.damaged") === text, damaged),
    "the damaged text is kept aside");
  check(first.tutorial, "the first round began with the tutorial");
  check(first.both, "both halves were held at once");
  await replaysNatively(page, "the first round, begun with the tutorial");
  check(first.rim > 0.9, "the player's black body and white rim at the centre (" + first.rim.toFixed(2) + " of the rays)");
  await sleep(500);
  const saved = savedInts(await storedProgress(page));
  check(attempts(saved) >= 1, "the attempt is saved in the browser's storage (" + attempts(saved) + ")");
  const services = await page.evaluate(() => localStorage.getItem("zorblent/services.txt"));
  check(/best/i.test(services || ""), "the local game services' file, with the round's best, is kept in the browser's storage " + JSON.stringify(services));

  const kept = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("zorblent");
    open.onsuccess = () => {
      const keys = open.result.transaction("files").objectStore("files").getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String));
      keys.onerror = () => resolve([]);
    };
    open.onerror = () => resolve([]);
  }));
  check(kept.some((k) => k.endsWith(".clip")), "the stage's music is kept in IndexedDB (" + kept.join(", ") + ")");
  check(kept.includes("replays/last-0.zrp") && kept.includes("replays/best-0.zrp"), "the round's replay is kept in IndexedDB");

  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await until("the first frame after the reload", () => page.evaluate(() => window.zorblentShell && window.zorblentShell.firstFrameAt > 0), 30);
  await waitState(page, "Welcome", 20);
  const coins = Number(await query(page, "pref:Coins"));
  check(coins === (saved.Coins || 0), "the coins are kept across the reload (" + coins + ")");
  const reloaded = savedInts(await storedProgress(page));
  check(attempts(reloaded) === attempts(saved), "the attempts are kept across the reload");
  check(await page.evaluate(() => !!navigator.serviceWorker.controller), "the offline copy serves the page");

  await server.stop();
  await context.setOffline(true);
  await page.reload();
  await until("the first frame offline", () => page.evaluate(() => window.zorblentShell && window.zorblentShell.firstFrameAt > 0), 30);
  const fingers2 = await Fingers.on(page);
  const again = await playToGameOver(page, fingers2);
  check(!again.tutorial, "the second round skips the tutorial");
  check(cacheProblems.length === 0, "the kept music was read back and written without a problem " + JSON.stringify(cacheProblems));
  await sleep(500);
  check(attempts(savedInts(await storedProgress(page))) > attempts(saved), "the offline round's attempt is saved");
  await autoplayedRound(page, fingers2);
  await replaysNatively(page, "an autoplayed round");
  await watchBest(page, fingers2);

  // A storage that refuses every write (full, or a private window): logged, the game goes on, and
  // what it has stays in memory.
  const stored = await storedProgress(page);
  await page.evaluate(() => {
    Storage.prototype.setItem = function () { throw new DOMException("the quota is exceeded", "QuotaExceededError"); };
  });
  const coinsBefore = await query(page, "pref:Coins");
  await tapUntil(page, fingers2, "gameOverStageSelect", "StageSelect", 20);
  await page.evaluate(() => { Module._zorblent_page_hidden(1); Module._zorblent_page_hidden(0); });
  await sleep(300);
  check(progressLines.some((l) => l.includes("could not be written") && l.includes("quota")), "the refused write is logged");
  check((await query(page, "state")) === "StageSelect", "the game goes on");
  check((await query(page, "pref:Coins")) === coinsBefore, "the values stay in memory");
  check((await storedProgress(page)) === stored, "the stored progress is left as it was");

  // The fallback for browsers without an AudioWorklet plays the same ring.
  const fallback = await openGame(context, server.url);
  await load(fallback, server.url + "?audio=script-processor");
  await (await Fingers.on(fallback)).tap(phone.width / 2, 20);
  await heardAdvances(fallback, "a script processor");
  await fallback.close();

  // A new build served on the same address replaces the offline copy by itself: its worker
  // installs, takes over and deletes the old copy, and the next start is the new build.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "zorblent-next-build-"));
  try {
    fs.cpSync(site, next, { recursive: true });
    for (const f of ["sw.js", "index.html"]) for (const z of [".gz", ".br"]) fs.rmSync(path.join(next, f + z), { force: true });
    const worker = fs.readFileSync(path.join(next, "sw.js"), "utf8").replace(/const BUILD = "([^"]+)"/, 'const BUILD = "$1-next"');
    fs.writeFileSync(path.join(next, "sw.js"), worker);
    const page2 = fs.readFileSync(path.join(next, "index.html"), "utf8").replace("<title>", '<meta name="zorblent-build" content="next">\n<title>');
    fs.writeFileSync(path.join(next, "index.html"), page2);
    const port = new URL(server.url).port;
    server = await startServer(next, Number(port));
    await context.setOffline(false);
    await page.reload();
    await until("the new build's offline copy", async () => {
      const names = await page.evaluate(() => caches.keys());
      return names.length === 1 && names[0].endsWith("-next");
    }, 30);
    await page.reload();
    await until("the first frame of the new build", () => page.evaluate(() => window.zorblentShell && window.zorblentShell.firstFrameAt > 0), 30);
    check(await page.evaluate(() => !!document.querySelector('meta[name="zorblent-build"]')), "a new build replaces the offline copy and starts");
  } finally {
    fs.rmSync(next, { recursive: true, force: true });
  }
}, async () => {
  await browser.close();
  await server.stop();
});
