// Two tabs of one browser profile (run by scripts/test-web.sh):
//   node tabs-test.mjs [SITE_DIR]
// The tab opened first owns the saved progress; one opened beside it says so, offers to take
// over and saves nothing (a save there would overwrite the round the first tab had just saved);
// after the take-over, the roles are swapped.
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers, checks } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const { check, run, watch } = checks("two-tab test");

// Every write of the game's entries to the browser's storage, counted in the page.
function countWrites() {
  window.zorblentWrites = 0;
  const set = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (String(key).startsWith("zorblent/")) ++window.zorblentWrites;
    return set.call(this, key, value);
  };
}
const writes = (page) => page.evaluate(() => window.zorblentWrites);
const notice = (page) => page.evaluate(() => {
  const n = document.getElementById("tabs");
  return n ? n.textContent : "";
});

// From the welcome screen to the stage select and back: entering the stage select saves.
async function saveOnce(page, fingers) {
  await waitState(page, "Welcome", 30);
  await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
  await new Promise((r) => setTimeout(r, 300));
}

const server = await startServer(site);
const { browser, context } = await launch();
await run(async () => {
  await context.addInitScript(countWrites);
  const a = await openGame(context, server.url);
  await a.goto(server.url);
  await waitState(a, "Welcome", 60);
  const b = await openGame(context, server.url);
  await b.goto(server.url);
  await waitState(b, "Welcome", 60);
  watch(a, b);
  const fa = await Fingers.on(a), fb = await Fingers.on(b);

  check((await notice(a)) === "", "the first tab shows no notice");
  check((await notice(b)).includes("ANOTHER TAB"), "the second tab says the game is open in another tab: " + JSON.stringify(await notice(b)));
  await saveOnce(a, fa);
  check((await writes(a)) > 0, "the owning tab saves (" + (await writes(a)) + " writes)");
  const stored = await a.evaluate(() => localStorage.getItem("zorblent/progress.txt"));
  await saveOnce(b, fb);
  check((await writes(b)) === 0, "the other tab writes nothing (" + (await writes(b)) + " writes)");
  check((await b.evaluate(() => localStorage.getItem("zorblent/progress.txt"))) === stored, "the saved progress is the first tab's");

  // The take-over: the second tab reloads as the owner, the first one stops saving.
  await Promise.all([b.waitForEvent("load"), b.click("#tabsTakeOver")]);
  await waitState(b, "Welcome", 60);
  await until("the first tab's notice", async () => (await notice(a)) !== "", 10);
  check((await notice(b)) === "", "the tab that took over shows no notice");
  const before = await writes(a);
  await tapUntil(a, fa, "stageSelectColorsButton", "ColorsShop", 20);
  await new Promise((r) => setTimeout(r, 300));
  check((await writes(a)) === before, "the first tab, taken over, writes nothing more (" + before + " -> " + (await writes(a)) + ")");
  await saveOnce(b, await Fingers.on(b));
  check((await writes(b)) > 0, "the tab that took over saves (" + (await writes(b)) + " writes)");
}, async () => {
  await browser.close();
  await server.stop();
});
