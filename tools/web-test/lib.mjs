// What the browser test, the benchmark and the screenshots share: the static server on 127.0.0.1,
// Debian's headless Chromium on a phone-sized touch viewport, the game's own answers about itself,
// and touches sent as the browser's real touch events.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const phone = { width: 390, height: 844, deviceScaleFactor: 2 };

// Starts scripts/serve-web.py on a free port of 127.0.0.1; resolves to { url, stop }.
export function startServer(site = path.join(root, "build-web"), port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn("/usr/bin/python3", [path.join(root, "scripts/serve-web.py"), "--port", String(port), "--root", site],
      { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, ZORBLENT_SERVE_QUIET: "1" } });
    const timer = setTimeout(() => { child.kill(); reject(new Error("the server did not start in 10 s")); }, 10000);
    child.on("error", reject);
    child.on("exit", (code) => reject(new Error("the server stopped (" + code + ")")));
    createInterface({ input: child.stdout }).once("line", (url) => {
      clearTimeout(timer);
      resolve({
        url, stop: () => new Promise((done) => {
          if (child.exitCode !== null || child.signalCode !== null) return done();
          child.removeAllListeners("exit");
          child.once("exit", done);
          child.kill();
        }),
      });
    });
  });
}

export async function launch() {
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-sandbox"],
  });
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.deviceScaleFactor,
    hasTouch: true, isMobile: true, serviceWorkers: "allow",
  });
  return { browser, context };
}

export async function openGame(context, url, log = () => {}) {
  const page = await context.newPage();
  page.on("console", (m) => log("page: " + m.text()));
  page.on("pageerror", (e) => log("page error: " + e.message));
  return page;
}

export function query(page, what) {
  return page.evaluate((w) => (window.zorblentShell ? window.zorblentShell.query(w) : ""), what);
}

// Waits, a bounded time, until the check answers true; `context` tells what the page was doing.
export async function until(what, check, seconds, context = async () => "") {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  const more = await context().catch(() => "");
  throw new Error("timed out after " + seconds + " s waiting for " + what + (more ? " (" + more + ")" : ""));
}

export async function waitState(page, states, seconds) {
  const wanted = [].concat(states);
  let state = "";
  try {
    await until("state " + wanted.join(" or "), async () => wanted.includes((state = await query(page, "state"))), seconds);
  } catch (e) {
    throw new Error(e.message + " (the game is in " + (state || "no state: it has not started") + ")");
  }
  return state;
}

// A new page of the game at `url`, once it shows the welcome screen.
export async function gameAtWelcome(context, url, seconds = 60) {
  const page = await openGame(context, url);
  await page.goto(url);
  await waitState(page, "Welcome", seconds);
  return page;
}

// Taps a button until the game reaches one of `states`: a screen may still ignore taps while it
// comes in (its buttons answer once they are shown whole).
export async function tapUntil(page, fingers, element, states, seconds) {
  const wanted = [].concat(states);
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    await fingers.tapElement(page, element).catch(() => {});
    try {
      return await waitState(page, wanted, 0.5);
    } catch (e) {
      if (Date.now() >= deadline) throw e;
    }
  }
  return waitState(page, wanted, 1);
}

// Touches through the DevTools protocol: the page gets trusted touchstart/move/end events with as
// many fingers as listed.
export class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map();
  }
  static async on(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }
  points() {
    return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
  }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: this.points() });
  }
  // A finger lifted while others stay: the protocol releases the points a move no longer lists.
  async release(id) {
    this.down.delete(id);
    await this.session.send("Input.dispatchTouchEvent",
      this.down.size ? { type: "touchMove", touchPoints: this.points() } : { type: "touchEnd", touchPoints: [] });
  }
  async tap(x, y) {
    await this.press(99, x, y);
    await new Promise((r) => setTimeout(r, 60));
    await this.release(99);
  }
  // Taps an element of the scene by name, at its middle.
  async tapElement(page, name) {
    let rect = "";
    await until("element " + name + " shown", async () => (rect = await query(page, "rect:" + name)) !== "", 10,
      async () => "the game is in " + (await query(page, "state")));
    const [x0, y0, x1, y1] = rect.split(" ").map(Number);
    await this.tap((x0 + x1) / 2, (y0 + y1) / 2);
  }
}

// Share of the rays from the canvas's centre along which the player shows as it is drawn: its
// black body, then farther out its white rim.
export function playerRimShare(page) {
  return page.evaluate(() => {
    const source = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = source.width;
    copy.height = source.height;
    const g = copy.getContext("2d");
    g.drawImage(source, 0, 0);
    const pixels = g.getImageData(0, 0, copy.width, copy.height).data;
    const rays = 48, reach = copy.width / 4;
    let found = 0;
    for (let i = 0; i < rays; ++i) {
      const a = (2 * Math.PI * i) / rays;
      let body = false, rim = false;
      for (let r = 0; r < reach && !rim; ++r) {
        const x = Math.round(copy.width / 2 + r * Math.cos(a)), y = Math.round(copy.height / 2 + r * Math.sin(a));
        const k = (y * copy.width + x) * 4;
        const low = Math.min(pixels[k], pixels[k + 1], pixels[k + 2]), high = Math.max(pixels[k], pixels[k + 1], pixels[k + 2]);
        body = body || high < 40;
        rim = body && low > 200;
      }
      found += rim ? 1 : 0;
    }
    return found / rays;
  });
}

// A test's checks: each printed as it is made; `run` runs the body, counts a throw as a failure,
// always runs `cleanup`, and exits with the verdict. The verdict is the last line and names every
// failed check with the time it failed at and the game's state then on the pages given to `watch`,
// so that the tail of a long log says why.
export function checks(name) {
  const failures = [];
  const started = Date.now();
  const since = () => ((Date.now() - started) / 1000).toFixed(1) + " s";
  let watched = [];
  const watch = (...pages) => { watched = pages; };
  // A closed page has no state to tell; one that no longer answers is said to.
  const stateOf = (page) => (page.isClosed() ? Promise.resolve("") : Promise.race([
    query(page, "state").then((s) => s || "no state (it has not started)"),
    new Promise((r) => setTimeout(() => r("no answer"), 5000))]).catch(() => ""));
  const failed = (what) => {
    const at = since();
    failures.push(Promise.all(watched.map(stateOf)).then((states) => {
      const shown = states.filter((s) => s !== "");
      return what + " (at " + at + (shown.length ? ", the game in " + shown.join(" and ") : "") + ")";
    }));
  };
  const check = (ok, what) => {
    console.log((ok ? "ok: " : "FAILED: ") + what);
    if (!ok) failed(what);
  };
  const run = async (body, cleanup) => {
    try {
      await body();
    } catch (e) {
      console.log(String(e && e.stack ? e.stack : e));
      failed(String(e && e.message ? e.message : e));
    }
    const lines = await Promise.all(failures);
    try {
      await cleanup();
    } catch (e) {
      lines.push("the clean-up: " + String(e && e.message ? e.message : e));
    }
    console.log(lines.length ? "FAILED: the " + name + ", " + lines.length + " check(s) in " + since() + ": " + lines.join("; ")
      : "the " + name + " passed in " + since());
    process.exit(lines.length ? 1 : 0);
  };
  return { check, run, watch };
}
