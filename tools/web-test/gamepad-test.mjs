// A gamepad in the browser (run by scripts/test-web.sh):
//   node gamepad-test.mjs [SITE_DIR]
// The page's Gamepad API is stubbed with a scripted pad of the standard layout, plugged in on the
// welcome screen once the game runs: A confirms, the shoulders browse the stages as the sides do,
// B goes back, and once the pad is pulled out its buttons do nothing.
import path from "node:path";
import { root, startServer, launch, gameAtWelcome, query, until, waitState, checks } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const { check, run } = checks("gamepad test");

// The standard layout's buttons this test presses.
const A = 0, B = 1, LEFT_SHOULDER = 4, RIGHT_SHOULDER = 5;

function stubGamepads() {
  const pad = { id: "scripted pad", index: 0, connected: false, mapping: "standard", axes: [0, 0, 0, 0], held: new Array(17).fill(false) };
  const snapshot = () => ({
    id: pad.id, index: pad.index, connected: pad.connected, mapping: pad.mapping, timestamp: performance.now(), axes: pad.axes,
    buttons: pad.held.map((down) => ({ pressed: down, touched: down, value: down ? 1 : 0 })),
  });
  navigator.getGamepads = () => (pad.connected ? [snapshot()] : []);
  const tell = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, "gamepad", { value: snapshot() });
    window.dispatchEvent(event);
  };
  window.zorblentPad = {
    plug(connected) { pad.connected = connected; tell(connected ? "gamepadconnected" : "gamepaddisconnected"); },
    set(button, down) { pad.held[button] = down; },
  };
}

// A press long enough for a few of the game's frames to see it, and the release.
async function press(page, button) {
  await page.evaluate((b) => window.zorblentPad.set(b, true), button);
  await new Promise((r) => setTimeout(r, 150));
  await page.evaluate((b) => window.zorblentPad.set(b, false), button);
  await new Promise((r) => setTimeout(r, 150));
}

const shown = async (page, element) => (await query(page, "rect:" + element)) !== "";

const server = await startServer(site);
const { browser, context } = await launch();
await context.addInitScript(stubGamepads);
await run(async () => {
  const page = await gameAtWelcome(context, server.url);
  await new Promise((r) => setTimeout(r, 500));
  await page.evaluate(() => window.zorblentPad.plug(true));
  await press(page, A);
  await waitState(page, "StageSelect", 10);
  await new Promise((r) => setTimeout(r, 800));
  await press(page, RIGHT_SHOULDER);
  await until("the next, locked stage", () => shown(page, "stageSelectLocked"), 10);
  await press(page, LEFT_SHOULDER);
  await until("the first stage again", () => shown(page, "stageSelectStartPrompt"), 10);
  check(true, "the shoulders browse the stages");
  await press(page, B);
  await waitState(page, "Welcome", 10);
  await new Promise((r) => setTimeout(r, 800));
  await page.evaluate(() => window.zorblentPad.plug(false));
  await press(page, A);
  await new Promise((r) => setTimeout(r, 500));
  check((await query(page, "state")) === "Welcome", "a pad pulled out presses nothing: " + (await query(page, "state")));
}, async () => {
  await browser.close();
  await server.stop();
});
