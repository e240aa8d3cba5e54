// The page's own messages in the player's language (run by scripts/test-web.sh):
//   node page-language-test.mjs [SITE_DIR]
// The page is served without the isolation headers, so the game cannot start and the page says
// why; the language of that message is the saved choice, else the browser's, else English.
import path from "node:path";
import { chromium } from "playwright-core";
import { root, startServer, phone, checks } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build-web"));
const { check, run } = checks("page language test");

// What the page shows for a browser of `locale` with `progress` saved, on a touch screen of `size`.
async function shown(browser, url, locale, progress, size = phone) {
  const context = await browser.newContext({ locale, viewport: { width: size.width, height: size.height },
    hasTouch: true, isMobile: true, serviceWorkers: "block" });
  try {
    // Every answer loses the headers that isolate the page: no threads, so no game.
    await context.route("**/*", async (route) => {
      const response = await route.fetch();
      const headers = { ...response.headers() };
      delete headers["cross-origin-opener-policy"];
      delete headers["cross-origin-embedder-policy"];
      await route.fulfill({ response, headers });
    });
    if (progress) await context.addInitScript((text) => localStorage.setItem("zorblent/progress.txt", text), progress);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById("status").classList.contains("error"), null, { timeout: 15000 });
    return await page.evaluate(() => {
      const turn = document.getElementById("turn");
      return { lang: document.documentElement.lang, text: document.getElementById("message").textContent,
        turn: getComputedStyle(turn).display !== "none" ? turn.textContent : null };
    });
  } finally {
    await context.unrouteAll({ behavior: "ignoreErrors" });
    await context.close();
  }
}

const server = await startServer(site);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args: ["--no-sandbox"] });
await run(async () => {
  const cases = [
    { locale: "ja-JP", progress: null, lang: "ja", starts: "このページでゲームを開始できませんでした" },
    { locale: "de-DE", progress: null, lang: "de", starts: "DAS SPIEL KONNTE AUF DIESER SEITE NICHT STARTEN" },
    { locale: "zh-TW", progress: null, lang: "zh-tw", starts: "遊戲無法在此頁面上啟動" },
    { locale: "nl-NL", progress: null, lang: "en", starts: "THE GAME COULD NOT START ON THIS PAGE" },
    // The saved choice wins over the browser's language, as in the game.
    { locale: "de-DE", progress: "# Zorblent saved progress, format 1\nint Language = 14\n", lang: "fr", starts: "LE JEU N'A PAS PU" },
  ];
  for (const c of cases) {
    const got = await shown(browser, server.url, c.locale, c.progress);
    check(got.lang === c.lang && got.text.startsWith(c.starts) && got.turn === null,
      c.locale + (c.progress ? " with French saved" : "") + " shows " + JSON.stringify(got));
  }
  // A phone on its side is asked, in its language, to turn upright; a tablet on its side is not.
  const sideways = [
    { size: { width: 844, height: 390 }, locale: "ko-KR", turn: "휴대폰을 세로로 돌려 플레이하세요." },
    { size: { width: 568, height: 320 }, locale: "en-US", turn: "TURN YOUR PHONE UPRIGHT TO PLAY." },
    { size: { width: 1180, height: 820 }, locale: "en-US", turn: null },
  ];
  for (const c of sideways) {
    const got = await shown(browser, server.url, c.locale, null, c.size);
    check(got.turn === c.turn, c.size.width + "x" + c.size.height + " " + c.locale + " asks to turn: " + JSON.stringify(got.turn));
  }
}, async () => {
  await browser.close();
  await server.stop();
});
