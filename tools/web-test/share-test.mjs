// The share with its picture (run by scripts/test-web.sh):
//   node share-test.mjs [SITE_DIR]
// With a browser that shares files (navigator.share and canShare stubbed to keep what they are
// given), the stage select's share hands on Zorblent.png: a PNG of the canvas's size, showing the
// frame with the buttons hidden. With one that shares no files, the picture is downloaded instead.
import path from "node:path";
import { root, startServer, launch, openGame, query, until, waitState, tapUntil, Fingers, checks } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const { check, run, watch } = checks("share test");

// A stage with a best round, so that the stage select offers its share.
const progress = "# Zorblent saved progress, format 1\nfloat BestTime0 = 12.5\n";

// What the page's canvas shows, and how far two such pictures differ, measured in the page: the
// pixels of a phone's canvas are millions of numbers, too slow to carry to the test on a busy machine.
function pixelTools() {
  window.zorblentPixels = {
    of(source) {
      const copy = new OffscreenCanvas(source.width, source.height);
      const g = copy.getContext("2d");
      g.drawImage(source, 0, 0);
      return { width: source.width, height: source.height, data: g.getImageData(0, 0, source.width, source.height).data };
    },
    // Mean difference, per channel, between two pictures of one size inside a rectangle.
    difference(a, b, rect) {
      let sum = 0, n = 0;
      for (let y = Math.floor(rect[1]); y < Math.ceil(rect[3]); ++y)
        for (let x = Math.floor(rect[0]); x < Math.ceil(rect[2]); ++x)
          for (let c = 0; c < 3; ++c, ++n) sum += Math.abs(a.data[(y * a.width + x) * 4 + c] - b.data[(y * b.width + x) * 4 + c]);
      return n ? sum / n : 0;
    },
  };
}

// The game shares from inside the frame it drew for the picture, so the canvas, read as the share
// is asked, is the frame the picture was made of (the field behind the panels moves all the time).
function stubShare(filesToo) {
  window.zorblentShared = null;
  navigator.canShare = (data) => filesToo || !(data && data.files);
  navigator.share = async (data) => {
    const drawn = window.zorblentPixels.of(document.getElementById("canvas"));
    window.zorblentShared = { text: data.text, files: [...(data.files || [])], drawn };
  };
  navigator.clipboard.writeText = async (text) => { window.zorblentCopied = text; };
}

async function atStageSelect(context, url, filesToo) {
  await context.addInitScript((text) => { if (!localStorage.getItem("zorblent/progress.txt")) localStorage.setItem("zorblent/progress.txt", text); }, progress);
  await context.addInitScript(pixelTools);
  await context.addInitScript(stubShare, filesToo);
  const page = await openGame(context, url);
  await page.goto(url);
  const fingers = await Fingers.on(page);
  watch(page);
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
      const kept = (await query(page, "rect:stageSelectDifficultyText")).split(" ").map(Number);
      // What the canvas shows, with the buttons, kept in the page; rectangles in its device pixels.
      const scale = await page.evaluate(() => {
        const source = document.getElementById("canvas");
        window.zorblentShown = window.zorblentPixels.of(source);
        return source.width / source.clientWidth;
      });
      await fingers.tapElement(page, "stageSelectShareAndroid");
      await until("the share", () => page.evaluate(() => window.zorblentShared !== null), 20);
      const shared = await page.evaluate(async (rects) => {
        const { text, files, drawn } = window.zorblentShared;
        const file = files[0];
        const about = { text, files: files.map((f) => f.name + " " + f.type) };
        if (files.length !== 1) return about;
        const signature = Array.from(new Uint8Array(await file.slice(0, 8).arrayBuffer()));
        const picture = window.zorblentPixels.of(await createImageBitmap(file));
        const fits = picture.width === drawn.width && picture.height === drawn.height;
        return { ...about, signature, width: picture.width, height: picture.height, canvas: drawn.width + "x" + drawn.height,
          button: fits ? window.zorblentPixels.difference(picture, window.zorblentShown, rects.button) : NaN,
          same: fits ? window.zorblentPixels.difference(picture, drawn, rects.kept) : NaN,
          whole: fits ? window.zorblentPixels.difference(picture, drawn, [0, 0, drawn.width, drawn.height]) : NaN };
      }, { button: rect.map((v) => v * scale), kept: kept.map((v) => v * scale) });
      check(shared.files.length === 1 && shared.files[0] === "Zorblent.png image/png", "one file, Zorblent.png, is shared " + JSON.stringify(shared.files));
      check(/#zorblent/.test(shared.text || ""), "with the text " + JSON.stringify(shared.text));
      const signature = [137, 80, 78, 71, 13, 10, 26, 10];
      check(signature.every((v, i) => (shared.signature || [])[i] === v), "the file is a PNG");
      check(shared.width + "x" + shared.height === shared.canvas,
        "the picture is the canvas's size (" + shared.width + "x" + shared.height + " for " + shared.canvas + ")");
      check(shared.whole < 1, "the picture is the frame drawn for it (mean difference " + Number(shared.whole).toFixed(2) + ")");
      // The share button is gone from the picture; the stage's name, which stays, is as drawn.
      check(shared.button > 20, "the share button is hidden in the picture (mean difference " + Number(shared.button).toFixed(1) + ")");
      check(shared.same < 15, "the stage's name is as shown (mean difference " + Number(shared.same).toFixed(1) + ")");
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
