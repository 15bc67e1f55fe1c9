// What the browser tests and the measurements share: the served game, Debian's
// headless Chromium through playwright-core, questions to the running game,
// touches, and pixels read from screenshots.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { decodePng } from "./png.mjs";
import { serve } from "./serve.mjs";  // copied beside the tests from web/

export const WEB_DIR = process.env.PELMORA_WEB_DIR || "build/web";
export const SHOTS_DIR = process.env.PELMORA_SHOTS_DIR || "build/web-test/shots";

// The browser on PATH (or PELMORA_CHROMIUM): never one downloaded for the tests.
export function chromiumPath() {
  if (process.env.PELMORA_CHROMIUM) return process.env.PELMORA_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (make test-web installs Debian's)");
}

// WebGL through SwiftShader (no GPU here); no calls home: this machine's
// network is closed; sound only after a gesture, as browsers do for pages.
const CHROMIUM_ARGS = [
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
  "--autoplay-policy=user-gesture-required",
];

// The served game (or another folder) and the browser; `extraArgs` are
// more switches for the browser (the measurements compare a few).
export async function start({ dir = WEB_DIR, extraArgs = [] } = {}) {
  const site = await serve(dir, 0);
  const browser = await chromium.launch({
    executablePath: chromiumPath(), headless: true, args: [...CHROMIUM_ARGS, ...extraArgs],
  });
  return { site, browser };
}

export async function stop({ site, browser }) {
  await browser.close();
  await new Promise((r) => site.server.close(r));
}

// A page of its own (its own IndexedDB) at a desktop's or a phone's shape.
export async function newContext(browser, { width = 540, height = 900, scale = 1, touch = true,
                                            mobile = false } = {}) {
  return browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch, isMobile: mobile,
  });
}

export async function open(context, url) {
  const page = await context.newPage();
  page.log = [];
  page.on("console", (m) => page.log.push(m.text()));
  page.on("pageerror", (e) => page.log.push("page error: " + e.message));
  await page.goto(url);
  return page;
}

export async function ask(page, question) {
  return page.evaluate((q) => {
    if (typeof Module === "undefined" || !Module.calledRun) return "";
    return Module.ccall("pelmora_probe", "string", ["string"], [q]);
  }, question);
}

// Waits until `check` (async, returns a truthy value) holds; fails naming `what`.
export async function until(what, check, timeoutMs = 20000, everyMs = 50) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

export async function scene(page) {
  return ask(page, "scene");
}

// Where an input-script target is, in the page's CSS pixels:
// "ui MapButton", "cell 3 4", "level 2".
export async function locate(page, target) {
  const answer = await ask(page, "locate press " + target);
  if (!answer) return null;
  const [x, y] = answer.split(" ").map(Number);
  const scale = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  return { x: x / scale, y: y / scale };
}

export async function tapAt(page, p) {
  await page.touchscreen.tap(p.x, p.y);
}

// A finger pressed at `from`, drawn to `to` over a few frames, lifted.
export async function touchDrag(page, from, to, steps = 6) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await page.waitForTimeout(20);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
  }
  await page.waitForTimeout(20);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// A finger swaps the bot's best pair of jewels, which makes a line and
// scores. A drag that lands while the board still refuses picks (a popup on
// its way out) is made again, at most twice more.
export async function swapThatScores(page) {
  for (let tries = 0; ; tries++) {
    const move = await until("a swap", async () => (await ask(page, "state")) === "0" && ask(page, "move"));
    const [ax, ay, bx, by] = move.split(" ").map(Number);
    await touchDrag(page, await locate(page, `cell ${ax} ${ay}`), await locate(page, `cell ${bx} ${by}`));
    const scored = await until("a score", async () => Number(await ask(page, "score")) > 0, 5000)
      .catch((e) => { if (tries >= 2) throw e; });
    if (scored) return;
  }
}

// The page's picture as the browser shows it, with its pixels readable
// (at(x, y) -> [r, g, b], in the picture's pixels); kept under SHOTS_DIR
// when named.
export async function shot(page, name) {
  const png = await page.screenshot();
  if (name) {
    fs.mkdirSync(SHOTS_DIR, { recursive: true });
    fs.writeFileSync(path.join(SHOTS_DIR, name + ".png"), png);
  }
  return picture(decodePng(png));
}

export function readPng(file) {
  return picture(decodePng(fs.readFileSync(file)));
}

function picture(p) {
  const at = (x, y) => {
    const i = (Math.round(y) * p.width + Math.round(x)) * 4;
    return [p.data[i], p.data[i + 1], p.data[i + 2]];
  };
  return { ...p, at };
}

export const isGreen = ([r, g, b]) => g > 140 && g > r + 40 && g > b + 30;
export const isOrange = ([r, g, b]) => r > 200 && g > 100 && g < 200 && b < 110;

// How far apart two pictures of one size are, block by block: the mean
// difference of the blocks' average brightness (0 to 255). Animation moves
// a few blocks; a different layout moves most of them.
export function layoutDistance(a, b, block = 16) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`pictures of different sizes: ${a.width}x${a.height}, ${b.width}x${b.height}`);
  let sum = 0, n = 0;
  for (let by = 0; by + block <= a.height; by += block) {
    for (let bx = 0; bx + block <= a.width; bx += block) {
      let sa = 0, sb = 0;
      for (let y = by; y < by + block; y += 2) {
        for (let x = bx; x < bx + block; x += 2) {
          const i = (y * a.width + x) * 4;
          sa += a.data[i] + a.data[i + 1] + a.data[i + 2];
          sb += b.data[i] + b.data[i + 1] + b.data[i + 2];
        }
      }
      sum += Math.abs(sa - sb) / ((block / 2) * (block / 2) * 3);
      n++;
    }
  }
  return sum / n;
}
