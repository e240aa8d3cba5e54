// Draws the README's phone screenshots from the web build in headless Chromium:
//   node tools/web-test/screenshots.mjs [SITE_DIR] [OUT_DIR]
// The welcome screen, a round the autoplay bot plays (after the tutorial, which it plays too) and
// the game over it reaches by missing on purpose, on a 390 x 844 viewport at twice its pixels.
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const out = path.resolve(process.argv[3] || path.join(root, "docs/screenshots"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const server = await startServer(site);
const { browser, context } = await launch();
try {
  const page = await openGame(context, server.url);
  await page.goto(server.url);
  const fingers = await Fingers.on(page);
  await waitState(page, "Welcome", 30);
  await sleep(1500);
  await page.screenshot({ path: path.join(out, "phone-welcome.png") });
  await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
  await until("the stage's music", async () => (await query(page, "music")) === "idle", 60);
  await page.evaluate(() => Module._zorblent_autoplay(1, 0));
  await tapUntil(page, fingers, "stageSelectStartPrompt", ["Tutorial", "Playing"], 20);
  await waitState(page, "Playing", 60);
  // Shapes fly in once the round's first bars have passed.
  await sleep(10000);
  await page.screenshot({ path: path.join(out, "phone-round.png") });
  await page.evaluate(() => Module._zorblent_autoplay(2, 0));
  await waitState(page, "GameOver", 30);
  await page.evaluate(() => Module._zorblent_autoplay(0, 0));
  await sleep(1500);
  await page.screenshot({ path: path.join(out, "phone-game-over.png") });
  console.log("screenshots written to " + out);
} finally {
  await browser.close();
  await server.stop();
}
