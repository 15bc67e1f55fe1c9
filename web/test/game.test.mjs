// The web game in Debian's headless Chromium, played as a player would: the
// page loads, the loading screen and home show, the map opens, level 1
// starts, a finger swaps two jewels, Escape pauses, a won level survives a
// reload, and a phone-shaped page lays the game out as the desktop does.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  ask, isGreen, isOrange, layoutDistance, locate, newContext, open, readPng, scene, shot, start,
  stop, swapThatScores, tapAt, until,
} from "./browser.mjs";

const DESKTOP = process.env.PELMORA_DESKTOP || "build/release/pelmora";
let env;

before(async () => {
  env = await start();
});
after(async () => {
  if (env) await stop(env);
});

// The colour of a button beside its label: a fifth of the page's width left
// of the button's centre.
async function colourAt(page, target) {
  const p = await locate(page, target);
  assert.ok(p, `${target} is on the screen`);
  const s = await shot(page);
  const scale = s.width / (await page.evaluate(() => window.innerWidth));
  return s.at((p.x - s.width / scale / 5) * scale, p.y * scale);
}

test("a first visit: loading screen, home, map, level 1, a swap that scores, Escape", async () => {
  const context = await newContext(env.browser);
  const page = await open(context, env.site.url + "?seed=7&ads=off");

  await until("the loading screen", async () => (await scene(page)) === "Loading", 15000, 20);
  // the bar fills over 120 frames: by frame 50 it is past a third
  await until("the bar filling", async () => Number(await ask(page, "frame")) >= 50, 5000, 10);
  const loading = await shot(page, "desktop-loading");
  // the loading bar fills from the left, green, near the bottom; home's green
  // button is not there yet
  const bar = [0.2, 0.25].map((fx) => loading.at(loading.width * fx, loading.height * 0.775));
  assert.ok(bar.some(isGreen), `the loading bar shows (${JSON.stringify(bar)})`);

  await until("home", async () => (await scene(page)) === "HomeScene", 15000);
  // the menu slides in: Level Map is a green button, Classic an orange one
  await until("a green Level Map", async () => isGreen(await colourAt(page, "ui MapButton")),
    10000, 200);
  await until("an orange Classic", async () => isOrange(await colourAt(page, "ui ClassicButton")),
    10000, 200);
  await shot(page, "desktop-home");

  // a mouse click on Level Map
  const mapButton = await locate(page, "ui MapButton");
  await page.mouse.click(mapButton.x, mapButton.y);
  await until("the map", async () => (await scene(page)) === "MapScene");
  // the game's sound plays after the first gesture
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "running");
  // a first visit opens level 1's popup; its Play starts the level
  const play = await until("level 1's Play", () => locate(page, "ui PlayButton"));
  await until("a green Play", async () => isGreen(await colourAt(page, "ui PlayButton")),
    10000, 200);
  await shot(page, "desktop-map");
  await page.mouse.click(play.x, play.y);
  await until("level 1", async () => (await scene(page)) === "PlayScene");

  // the first-level popup comes up 1.5 s in; a tap on the board closes it
  await page.waitForTimeout(2500);
  const middle = await locate(page, "cell 3 4");
  await tapAt(page, middle);
  await until("play", async () => (await ask(page, "state")) === "0" && (await ask(page, "move")) !== "");
  await page.waitForTimeout(500);
  await shot(page, "desktop-level");
  assert.equal(await ask(page, "score"), "0");

  // a finger drags one jewel onto its neighbour: the swap makes a line, which scores
  await swapThatScores(page);

  // Escape pauses, and again resumes
  await until("the board at rest", async () => (await ask(page, "state")) === "0");
  await page.keyboard.press("Escape");
  await until("the pause", async () => (await ask(page, "state")) === "1", 5000);
  assert.ok(await locate(page, "ui PauseUI"), "the pause panel shows");
  await page.waitForTimeout(400);
  await shot(page, "desktop-paused");
  await page.keyboard.press("Escape");
  await until("play again", async () => (await ask(page, "state")) === "0", 5000);

  const errors = page.log.filter((l) => l.startsWith("page error"));
  assert.deepEqual(errors, []);
  await context.close();
});

test("a won level keeps its stars and opens the next level after a reload", async () => {
  const context = await newContext(env.browser);
  // the bot plays level 1 in the page, as a player's finger would
  const page = await open(context, env.site.url + "?level=1&seed=2&ads=off&autoplay");
  await until("the win", async () => (await ask(page, "state")) === "2", 90000, 200);
  // the win panel saves the progress; the page writes it to IndexedDB
  const progress = await until("the saved win", async () => {
    const p = await ask(page, "progress");
    return p.startsWith("1 ") ? p : "";
  }, 30000, 200);
  await until("the saves written", () =>
    page.evaluate(() => Module.pelmoraSavesWritten > 0 && !Module.pelmoraSavesPending()));
  await page.waitForTimeout(800);
  await shot(page, "desktop-win");
  const stars = Number(progress.split(" ")[1].split(",")[1]);
  assert.ok(stars >= 1 && stars <= 3, progress);

  await page.goto(env.site.url + "?scene=MapScene&ads=off");
  await until("the map after the reload", async () => (await scene(page)) === "MapScene");
  await page.waitForTimeout(1500);
  const records = (await ask(page, "progress")).split(" ")[1].split(",");
  assert.equal((await ask(page, "progress")).split(" ")[0], "1", "the last level won is 1");
  assert.deepEqual(records.slice(0, 2), ["False", String(stars)], "level 1 keeps its stars");
  assert.equal(records[4], "False", "level 2 is open");
  assert.ok(await locate(page, "level 2"), "level 2's button is on the map");
  await shot(page, "desktop-map-after-win");
  await context.close();
});

// The desktop game's picture of a scene at a size, for comparing layouts.
function desktopShot(args, width, height, name) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-web-test-"));
  const file = path.join(data, name + ".png");
  execFileSync(DESKTOP, ["--headless", "--ads", "off", "--cache-dir", "off", "--data-dir", data,
    "--width", String(width), "--height", String(height), "--screenshot", file, ...args],
  { env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, stdio: "ignore" });
  return readPng(file);
}

test("a phone-shaped page lays out the map and a level as the desktop does", async (t) => {
  if (!fs.existsSync(DESKTOP)) {
    t.skip(`no desktop build at ${DESKTOP} to compare with`);
    return;
  }
  const phone = { width: 412, height: 915, scale: 2, touch: true, mobile: true };
  const W = phone.width * phone.scale, H = phone.height * phone.scale;
  const context = await newContext(env.browser, phone);

  // The map of a first visit, with level 1's popup, 4 s in.
  let page = await open(context, env.site.url + "?scene=MapScene&ads=off&seed=5");
  await until("the map", async () => (await scene(page)) === "MapScene");
  await until("4 s of the map", async () => Number(await ask(page, "frame")) >= 240, 20000);
  const webMap = await shot(page, "phone-map");
  const deskMap = desktopShot(["--scene", "MapScene", "--seed", "5", "--frames", "240"], W, H, "map");
  const mapDistance = layoutDistance(webMap, deskMap);
  t.diagnostic(`map: ${mapDistance.toFixed(2)} from the desktop's picture`);
  assert.ok(mapDistance < 12, `the map as on the desktop (distance ${mapDistance.toFixed(1)})`);
  await page.close();

  // Level 1, 3 s in: the same seed fills the same board.
  page = await open(context, env.site.url + "?level=1&ads=off&seed=5");
  await until("3 s of level 1", async () => Number(await ask(page, "frame")) >= 180, 20000);
  const webLevel = await shot(page, "phone-level");
  const deskLevel = desktopShot(["--level", "1", "--seed", "5", "--frames", "180"], W, H, "level");
  const levelDistance = layoutDistance(webLevel, deskLevel);
  t.diagnostic(`level: ${levelDistance.toFixed(2)} from the desktop's picture`);
  assert.ok(levelDistance < 12, `the level as on the desktop (distance ${levelDistance.toFixed(1)})`);
  // and a finger plays it: the popup closes, a drag scores
  await tapAt(page, await locate(page, "cell 3 4"));
  await until("play", async () => (await ask(page, "state")) === "0" && (await ask(page, "move")) !== "");
  await swapThatScores(page);

  // Turned on its side and back: the canvas follows at the device's pixels,
  // and the board stays whole on the screen.
  for (const [w, h] of [[915, 412], [412, 915]]) {
    await page.setViewportSize({ width: w, height: h });
    await until(`a ${w}x${h} canvas`, () => page.evaluate(([cw, ch]) =>
      Module.canvas.width === cw && Module.canvas.height === ch, [w * 2, h * 2]), 5000);
    await page.waitForTimeout(300);
    for (const cell of ["cell 0 0", "cell 6 8"]) {
      const p = await locate(page, cell);
      assert.ok(p && p.x > 0 && p.x < w && p.y > 0 && p.y < h, `${cell} on a ${w}x${h} page`);
    }
  }
  await shot(page, "phone-level-turned-back");
  await context.close();
});
