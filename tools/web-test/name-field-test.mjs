// The name prompt on a phone's browser (scripts/test-web.sh runs it before the browser test):
//   node name-field-test.mjs [SITE_DIR]
// From the board's button the page's own text field comes up over the prompt's field box, focused
// and holding the name the board shows, so the phone's keyboard and input methods type into it;
// a name committed as an input method commits it (insertText) and sent with Enter is kept, one the
// server would refuse is refused with the reason under the field, Escape puts the field away, and
// the prompt's and the board's buttons are a finger wide (44 CSS pixels) at the smallest phone, a
// common one and a tablet.
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const log = (line) => console.log(line);
const failures = [];
function check(ok, what) {
  log((ok ? "ok: " : "FAILED: ") + what);
  if (!ok) failures.push(what);
}

const field = (page) => page.evaluate(() => {
  const input = document.getElementById("name");
  const r = input.getBoundingClientRect();
  return { shown: getComputedStyle(input).display !== "none", focused: document.activeElement === input,
    value: input.value, rect: [r.left, r.top, r.right, r.bottom] };
});
const rect = async (page, name) => (await query(page, "rect:" + name)).split(" ").filter(Boolean).map(Number);
const within = (a, b, slack = 1.5) => a.every((v, i) => Math.abs(v - b[i]) <= slack);

const server = await startServer(site);
const { browser, context } = await launch();
try {
  const page = await openGame(context, server.url, log);
  await page.goto(server.url);
  const fingers = await Fingers.on(page);
  await waitState(page, "Welcome", 30);
  await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
  await fingers.tapElement(page, "stageSelectLeaderboardAndroid");
  await fingers.tapElement(page, "servicesScreenName");
  await until("the name field", async () => (await field(page)).shown, 10);
  let f = await field(page);
  check(f.focused, "the page's name field has the keyboard");
  check(f.value === "Player", "it holds the name the board shows (" + JSON.stringify(f.value) + ")");
  const box = await rect(page, "namePromptField");
  check(within(f.rect, box), "it lies over the prompt's field box (" + f.rect.join(" ") + " / " + box.join(" ") + ")");
  check((await query(page, "text:namePromptFieldText")) === "", "the game leaves the typing to the page's field");

  // Refused by the server's rule, in the game's words; the field stays for another try.
  await page.keyboard.press("Control+A");
  await page.keyboard.insertText("Zo\u200Brb");
  await page.keyboard.press("Enter");
  await until("the refusal", async () => (await query(page, "text:namePromptProblem")) !== "", 5);
  check((await query(page, "text:namePromptProblem")) === "THIS CHARACTER CANNOT BE IN A NAME: U+200B",
    "a zero-width space is refused with its reason");
  check((await field(page)).shown, "the field stays after a refusal");

  // An input method's text, committed, then sent with Enter.
  await page.keyboard.press("Control+A");
  await page.keyboard.insertText("Zoë 楽");
  await page.keyboard.press("Enter");
  await until("the prompt to close", async () => !(await field(page)).shown, 5);
  const services = await page.evaluate(() => localStorage.getItem("zorblent/services.txt") || "");
  check(/^player Zoë 楽$/m.test(services), "the name is kept as typed");
  check((await query(page, "text:servicesScreenRows")) !== undefined && !(await field(page)).focused,
    "the keyboard goes back to the game");

  // Escape puts the field away and keeps the name.
  await fingers.tapElement(page, "servicesScreenName");
  await until("the name field again", async () => (await field(page)).shown, 10);
  check((await field(page)).value === "Zoë 楽", "it opens on the new name");
  await page.keyboard.press("Escape");
  await until("the field put away", async () => !(await field(page)).shown, 5);
  check((await query(page, "rect:namePrompt")) === "", "Escape closes the prompt");

  // Every button of the board and of the prompt, at three sizes.
  await fingers.tapElement(page, "servicesScreenName");
  await until("the name field for the sizes", async () => (await field(page)).shown, 10);
  for (const [width, height] of [[320, 568], [390, 844], [820, 1180]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(300);
    for (const name of ["namePromptConfirm", "namePromptCancel"]) {
      const [x0, y0, x1, y1] = await rect(page, name);
      check(Math.min(x1 - x0, y1 - y0) >= 44 - 0.5, name + " is a finger wide at " + width + "x" + height +
        " (" + Math.round(x1 - x0) + "x" + Math.round(y1 - y0) + ")");
    }
    f = await field(page);
    check(within(f.rect, await rect(page, "namePromptField")), "the field follows its box at " + width + "x" + height);
  }
  await page.keyboard.press("Escape");
  for (const [width, height] of [[320, 568], [390, 844], [820, 1180]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(300);
    for (const name of ["servicesScreenName", "servicesScreenBack"]) {
      const [x0, y0, x1, y1] = await rect(page, name);
      check(Math.min(x1 - x0, y1 - y0) >= 44 - 0.5, name + " is a finger wide at " + width + "x" + height);
    }
  }
} catch (e) {
  failures.push(String(e.stack || e));
  log("FAILED: " + e.message);
} finally {
  await browser.close();
  await server.stop();
}
if (failures.length) {
  log(failures.length + " failed");
  process.exit(1);
}
log("name field: all ok");
