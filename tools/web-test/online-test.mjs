// The web online client against the real score server (run by scripts/test-web.sh):
//   node online-test.mjs [SITE_DIR]
// The built zorblent-server runs on 127.0.0.1 with its SQLite file in a temporary folder; two
// players are put on its board first, each with a round the headless game played (zorblent-sim).
// Then one page, pointed at the server through its storage ("zorblent/score-server", taken for a
// loopback address only, which the page is shown to keep to), signs in, lets the autoplay bot play a round and reports it with its
// replay, shows the stage's top three and the board, and watches the top run from the board; with
// the server stopped it plays a better round, whose report waits in the page's storage and reaches
// the server once it is back on the same port and database.
//
// The run watched is another player's, downloaded from the server.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers, checks, phone } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const serverProgram = process.env.ZORBLENT_SERVER || path.join(root, "build/server/zorblent-server");
const sim = process.env.ZORBLENT_SIM || path.join(root, "build/hosts/headless/zorblent-sim");
const { check, run } = checks("online browser test");
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zorblent-online-web-"));
const database = path.join(folder, "scores.sqlite");
const log = (line) => { if (process.env.VERBOSE) console.log(line); };

// The score server on `port` (0: a free one); resolves to { port, stop } once it listens.
function startScoreServer(port) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverProgram, ["--db", database, "--listen", "127.0.0.1:" + port, "--registrations-per-hour", "100",
      "--replay-workers", "1", ...(process.env.VERBOSE ? ["--log-requests"] : []), "--assets", path.join(root, "assets")], { stdio: ["ignore", "pipe", "pipe"] });
    const timer = setTimeout(() => { child.kill("SIGKILL"); reject(new Error("the score server did not start in 10 s")); }, 10000);
    child.stderr.on("data", (d) => log("server: " + d));
    child.on("error", reject);
    child.on("exit", (code) => reject(new Error("the score server stopped (" + code + ")")));
    createInterface({ input: child.stdout }).on("line", (line) => {
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(line);
      if (!m) return;
      clearTimeout(timer);
      resolve({
        port: Number(m[1]),
        stop: () => new Promise((done) => {
          if (child.exitCode !== null || child.signalCode !== null) return done();
          child.removeAllListeners("exit");
          child.once("exit", done);
          child.kill("SIGKILL");
        }),
      });
    });
  });
}

// The API as any client calls it.
async function api(port, method, route, body, token) {
  const headers = { Accept: "application/json" };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (token) headers.Authorization = "Bearer " + token;
  const answer = await fetch(`http://127.0.0.1:${port}${route}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const bytes = Buffer.from(await answer.arrayBuffer());
  if (!answer.ok) throw new Error(`${method} ${route}: ${answer.status} ${bytes.toString()}`);
  return (answer.headers.get("content-type") || "").includes("json") ? JSON.parse(bytes.toString()) : bytes;
}
const top = async (port) => (await api(port, "GET", "/v1/stages/0/top?count=3")).entries;

// A player of its own device, with a round of the first stage that the headless game's autoplay
// bot played on a round ticket of the server's and missed on purpose after `missAfter` seconds.
// The server ranks a round no longer than its ticket's age, so the report waits out the round's
// time after the ticket was issued, as a player's would.
async function seedPlayer(port, name, missAfter) {
  const file = path.join(folder, name + ".zrp");
  const device = await api(port, "POST", "/v1/devices", {});
  const session = await api(port, "POST", "/v1/sessions", { player_id: device.player_id, secret: device.secret });
  await api(port, "PUT", `/v1/players/${device.player_id}/name`, { name }, session.token);
  const issuedAt = Date.now();
  const ticket = await api(port, "POST", `/v1/players/${device.player_id}/rounds`, { stage: 0 }, session.token);
  const played = spawnSync(sim, ["--ticket", `${ticket.ticket}:${ticket.seed}`, "--autoplay", "0", "--miss-after", String(missAfter),
    "--save-replay", file, "--assets", path.join(root, "assets")], { encoding: "utf8", timeout: 60000 });
  const verdict = spawnSync(sim, ["--check-replay", file], { encoding: "utf8", timeout: 60000 });
  const reached = JSON.parse(verdict.stdout.trim().split("\n").pop() || "{}");
  if (played.status !== 0 || !reached.accepted) throw new Error("no round for " + name + ": " + played.stderr + verdict.stdout);
  const score = Math.floor(reached.timeReached * 10 + 1e-4);
  const left = issuedAt + score * 100 + 250 - Date.now();
  if (left > 0) await new Promise((r) => setTimeout(r, left));
  await api(port, "POST", `/v1/players/${device.player_id}/scores`,
    { submission_id: "seed-" + name, stage: 0, score, ticket: ticket.ticket, replay: fs.readFileSync(file).toString("base64") },
    session.token);
  return { id: String(device.player_id), name, score };
}

// Until the page holds the server's round ticket for the shown stage: a round begun without one is
// not reported.
const ticketInHand = (page, seconds) => until("the round ticket", async () => (await query(page, "ticket")) === "yes", seconds);

// From the stage select, the autoplay bot plays a round that it misses after `missAfter` seconds.
async function autoplayedRound(page, fingers, missAfter) {
  await until("the stage's music", async () => (await query(page, "music")) === "idle", 60);
  await page.evaluate((s) => Module._zorblent_autoplay(2, s), missAfter);
  await tapUntil(page, fingers, "stageSelectStartPrompt", ["Tip", "Playing"], 20);
  if ((await query(page, "state")) === "Tip") await tapUntil(page, fingers, "tipStartPrompt", "Playing", 20);
  await waitState(page, "GameOver", 90);
  await page.evaluate(() => Module._zorblent_autoplay(0, 0));
}

const texts = async (page, names) => Promise.all(names.map((n) => query(page, "text:" + n)));
const replayOnServer = async (port, id) => (await api(port, "GET", `/v1/stages/0/replays/${id}`)).toString("hex");

let server = null, web = null, browser = null;
await run(async () => {
  server = await startScoreServer(0);
  const port = server.port;
  const [slow, fast] = await Promise.all([seedPlayer(port, "Ada", 3), seedPlayer(port, "Bea", 8)]);
  web = await startServer(site);
  browser = (await launch()).browser;
  // The phone's viewport at one device pixel a CSS pixel: a quarter of the pixels for the software
  // renderer to fill, and nothing here looks at them.
  const context = await browser.newContext({ viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: 1,
    hasTouch: true, isMobile: true });
  const said = [];
  const page = await openGame(context, web.url, (line) => { said.push(line); log(line); });
  await page.goto(web.url);
  // A stored address of another machine is not taken: the page keeps its scores on the device.
  await page.evaluate(() => localStorage.setItem("zorblent/score-server", "https://scores.example"));
  await page.reload();
  await until("the game", async () => (await query(page, "signed-in")) !== "", 30);
  check((await query(page, "signed-in")) === "local" && said.some((l) => l.includes("not on this machine's loopback")),
    "a stored score server off this machine is refused, and said so");
  // The player has played the first stage before (no tutorial, every tip seen), with its best
  // already reported: the rounds below are the only reports.
  await page.evaluate((address) => {
    localStorage.setItem("zorblent/score-server", address);
    localStorage.setItem("zorblent/progress.txt",
      "# Zorblent progress\nfloat BestTime0 = 0.5\nint BestTimeReported0 = 1\nint TipCounter = 7\nint Attempts0 = 1\n");
  }, `http://127.0.0.1:${port}`);
  await page.reload();
  await until("the first frame", () => page.evaluate(() => window.zorblentShell && window.zorblentShell.firstFrameAt > 0), 30);
  const fingers = await Fingers.on(page);

  await until("the sign-in", async () => (await query(page, "signed-in")) === "yes", 20);
  const me = await query(page, "player-id");
  check(/^\d+$/.test(me) && me !== slow.id && me !== fast.id, "the page signs in as a player of its own (" + me + ")");

  // A new device's first sign-in asks for the board's name: the page's field takes it.
  await until("the name prompt", async () => (await query(page, "rect:namePrompt")) !== "", 20);
  await page.keyboard.insertText("Cy");
  await page.keyboard.press("Enter");
  await until("the name taken", async () => (await query(page, "rect:namePrompt")) === "", 20);

  // A round, reported with its replay.
  await waitState(page, "Welcome", 20);
  await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
  await ticketInHand(page, 20);
  await autoplayedRound(page, fingers, 4);
  const replay = await query(page, "replay");
  let board = [];
  await until("the round on the server's board", async () => (board = await top(port)).some((e) => String(e.player_id) === me), 30);
  const mine = { id: me, ...board.find((e) => String(e.player_id) === me) };
  check(mine.name === "Cy", "the name typed into the page's field is the player's name on the board (" + mine.name + ")");
  // The bot misses at the first shape after its time, so the round's length depends on the track.
  const expected = [fast, mine, slow].sort((a, b) => b.score - a.score);
  check(board.map((e) => String(e.player_id)).join() === expected.map((e) => e.id).join(),
    "the round is ranked among the two others " + JSON.stringify(board));
  check(replay.length > 0 && (await replayOnServer(port, me)) === replay, "the server keeps the page's replay of the round, byte for byte");
  check((await query(page, "waiting-reports")) === "0", "no report waits once the server has taken it");

  // The stage select's top three, as the server ranks them: asked again a second after the round
  // (until then the panel shows the places of the sign-in).
  await tapUntil(page, fingers, "gameOverStageSelect", "StageSelect", 20);
  const places = ["First", "Second", "Third"];
  let names = [], times = [];
  const shows = async () => {
    if ((await query(page, "rect:stageSelectTopLeaderboard")) === "") return false;
    names = await texts(page, places.map((p) => `stageSelectTopLeaderboard${p}Name`));
    times = await texts(page, places.map((p) => `stageSelectTopLeaderboard${p}Time`));
    return names.every((n, i) => n === expected[i].name.toUpperCase());
  };
  await until("the top three with the round", shows, 20).catch(() => {});
  check(names.map((n, i) => n === expected[i].name.toUpperCase() && Math.abs(Number(times[i]) - expected[i].score / 10) < 0.11).every(Boolean),
    "the top three show the server's places, names and times " + JSON.stringify({ names, times }));

  // The board, and the top run watched from it.
  await fingers.tapElement(page, "stageSelectLeaderboardAndroid");
  let rows = [];
  await until("the board's rows", async () => (rows = (await query(page, "board")).trim().split("\n").filter(Boolean)).length >= 3, 20);
  const cells = rows.map((r) => r.split("\t"));
  check(cells.map((c) => c[0] + " " + c[2] + " " + c[3]).join(", ") ===
    expected.map((e, i) => `${i + 1} ${e.score} ${e === mine ? "player" : "other"}`).join(", "),
    "the board lists the three in order, the page's own row marked " + JSON.stringify(rows));
  // The best run of another player: Bea's, unless the page's round beat it.
  const watched = cells.findIndex((c) => c[3] === "other");
  check(cells[watched][1] === expected[watched].name && cells[watched][4] === "watchable",
    "another player's top run can be watched " + JSON.stringify(cells[watched]));
  await fingers.tapElement(page, "servicesScreenWatch" + watched);
  await until("the watching", async () => (await query(page, "watching")) === "playing", 20);
  await fingers.tapElement(page, "watchingSpeed");
  await until("the watched run's end", async () => (await query(page, "watching")) === "ended", 120);
  check((await query(page, "watching")) === "ended", "the top player's run, downloaded from the server, is watched to its end");
  await fingers.tapElement(page, "watchingLeave");
  await until("the end of the watching", async () => (await query(page, "watching")) === "no", 10);
  if ((await query(page, "rect:servicesScreenBack")) !== "") await fingers.tapElement(page, "servicesScreenBack");
  await until("the stage select", async () => (await query(page, "rect:servicesScreenBack")) === "" &&
    (await query(page, "state")) === "StageSelect", 10);

  // With the server down, a better round's report waits in the page's storage. The round is played
  // on a ticket the page took while the server was up. (A bot whose touches a busy machine delays
  // can miss before its time: it plays again, a bounded number, on a new ticket each time.)
  let better = "";
  for (let tries = 0; !better && tries < 3; ++tries) {
    if (!server) server = await startScoreServer(port);
    await ticketInHand(page, 90);
    await until("no report waiting", async () => (await query(page, "waiting-reports")) === "0", 90);
    await server.stop();
    server = null;
    await autoplayedRound(page, fingers, mine.score / 10 + 1);
    if (Number(await query(page, "last-score")) > mine.score) better = await query(page, "replay");
    else await tapUntil(page, fingers, "gameOverStageSelect", "StageSelect", 20);
  }
  await until("the report to wait", async () => (await query(page, "waiting-reports")) === "1", 20);
  const kept = await page.evaluate(() => localStorage.getItem("zorblent/loopback-online/score-queue.json") || "");
  check(kept.includes("submission"), "the waiting report is kept in the page's storage");
  check((await page.evaluate(() => localStorage.getItem("zorblent/online/score-queue.json"))) === null,
    "apart from the game's own server's account and queue");

  // Back on the same port and database, the report is sent by itself.
  server = await startScoreServer(port);
  await until("the waiting report to be sent", async () => (await query(page, "waiting-reports")) === "0", 90);
  board = await top(port);
  const now = board.find((e) => String(e.player_id) === me);
  check(now && now.score > mine.score && (await replayOnServer(port, me)) === better,
    "the round played while the server was down is the page's best on the board, with its replay " + JSON.stringify(board));
}, async () => {
  if (browser) await browser.close();
  if (web) await web.stop();
  if (server) await server.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});
