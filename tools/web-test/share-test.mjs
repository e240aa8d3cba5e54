// The share with its picture (run by scripts/test-web.sh):
//   node share-test.mjs [SITE_DIR]
// With a browser that shares files (navigator.share and canShare stubbed to keep what they are
// given), the stage select's share hands on Zorblent.png: a PNG of the canvas's size, showing the
// frame with the buttons hidden. With one that shares no files, the picture is downloaded instead.
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers, checks } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const { check, run } = checks("share test");

// A stage with a best round, so that the stage select offers its share.
const progress = "# Zorblent saved progress, format 1\nfloat BestTime0 = 12.5\n";

function stubShare(filesToo) {
  window.zorblentShared = null;
  navigator.canShare = (data) => filesToo || !(data && data.files);
  navigator.share = async (data) => {
    const files = [];
    for (const f of data.files || []) files.push({ name: f.name, type: f.type, bytes: Array.from(new Uint8Array(await f.arrayBuffer())) });
    window.zorblentShared = { text: data.text, files };
  };
  navigator.clipboard.writeText = async (text) => { window.zorblentCopied = text; };
}

// Mean difference, per channel, between two RGBA pixel arrays inside a rectangle.
function regionDifference(a, b, width, rect) {
  let sum = 0, n = 0;
  for (let y = Math.floor(rect[1]); y < Math.ceil(rect[3]); ++y)
    for (let x = Math.floor(rect[0]); x < Math.ceil(rect[2]); ++x)
      for (let c = 0; c < 3; ++c, ++n) sum += Math.abs(a[(y * width + x) * 4 + c] - b[(y * width + x) * 4 + c]);
  return n ? sum / n : 0;
}

async function atStageSelect(context, url, filesToo) {
  await context.addInitScript((text) => { if (!localStorage.getItem("zorblent/progress.txt")) localStorage.setItem("zorblent/progress.txt", text); }, progress);
  await context.addInitScript(stubShare, filesToo);
  const page = await openGame(context, url);
  await page.goto(url);
  const fingers = await Fingers.on(page);
  await waitState(page, "Welcome", 60);
  await tapUntil(page, fingers, "welcomeStartPrompt", "StageSelect", 20);
  await new Promise((r) => setTimeout(r, 1000));
  return { page, fingers };
}

const server = await startServer(site);
await run(async () => {
  {
    const { browser, context } = await launch();
    try {
      const { page, fingers } = await atStageSelect(context, server.url, true);
      const rect = (await query(page, "rect:stageSelectShareAndroid")).split(" ").map(Number);
      check(rect.length === 4, "the stage select offers its share at " + rect.join(" "));
      // What the canvas shows, in device pixels, with the buttons.
      const shown = await page.evaluate(() => {
        const source = document.getElementById("canvas");
        const copy = new OffscreenCanvas(source.width, source.height);
        const g = copy.getContext("2d");
        g.drawImage(source, 0, 0);
        return { width: source.width, height: source.height, scale: source.width / source.clientWidth,
          pixels: Array.from(g.getImageData(0, 0, source.width, source.height).data) };
      });
      await fingers.tapElement(page, "stageSelectShareAndroid");
      await until("the share", () => page.evaluate(() => window.zorblentShared !== null), 20);
      const shared = await page.evaluate(() => window.zorblentShared);
      check(shared.files.length === 1 && shared.files[0].name === "Zorblent.png" && shared.files[0].type === "image/png",
        "one file, Zorblent.png, is shared " + JSON.stringify(shared.files.map((f) => f.name + " " + f.type)));
      check(/#zorblent/.test(shared.text || ""), "with the text " + JSON.stringify(shared.text));
      const bytes = shared.files[0].bytes;
      const signature = [137, 80, 78, 71, 13, 10, 26, 10];
      check(signature.every((v, i) => bytes[i] === v), "the file is a PNG");
      const picture = await page.evaluate(async (data) => {
        const bitmap = await createImageBitmap(new Blob([new Uint8Array(data)], { type: "image/png" }));
        const copy = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = copy.getContext("2d");
        g.drawImage(bitmap, 0, 0);
        return { width: bitmap.width, height: bitmap.height, pixels: Array.from(g.getImageData(0, 0, bitmap.width, bitmap.height).data) };
      }, bytes);
      check(picture.width === shown.width && picture.height === shown.height,
        "the picture is the canvas's size (" + picture.width + "x" + picture.height + " for " + shown.width + "x" + shown.height + ")");
      // The share button is gone from the picture; the stage's name, which stays, is as shown.
      const s = shown.scale;
      const scaled = (r) => r.map((v) => v * s);
      const button = regionDifference(picture.pixels, shown.pixels, shown.width, scaled(rect));
      const kept = (await query(page, "rect:stageSelectDifficultyText")).split(" ").map(Number);
      const same = regionDifference(picture.pixels, shown.pixels, shown.width, scaled(kept));
      check(button > 20, "the share button is hidden in the picture (mean difference " + button.toFixed(1) + ")");
      check(same < 15, "the stage's name is as shown (mean difference " + same.toFixed(1) + ")");
      await waitState(page, "StageSelect", 10);
    } finally {
      await browser.close();
    }
  }
  {
    // A browser that shares no files: the picture is downloaded and the text copied.
    const { browser, context } = await launch();
    try {
      const { page, fingers } = await atStageSelect(context, server.url, false);
      const [download] = await Promise.all([page.waitForEvent("download", { timeout: 20000 }),
        fingers.tapElement(page, "stageSelectShareAndroid")]);
      check(download.suggestedFilename() === "Zorblent.png", "the picture is downloaded as " + download.suggestedFilename());
      await until("the copied text", () => page.evaluate(() => typeof window.zorblentCopied === "string"), 10);
      check(/#zorblent/.test(await page.evaluate(() => window.zorblentCopied)), "the text is on the clipboard");
      check((await page.evaluate(() => window.zorblentShared)) === null, "nothing went to the share sheet");
    } finally {
      await browser.close();
    }
  }
}, async () => {
  await server.stop();
});
