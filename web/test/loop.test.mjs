// The page's loop and the browser around it: the browser's back button is
// the game's back key, and an idle picture lets the page sleep (nothing
// drawn, few animation frames run) while the game's steps go on, until a key
// or a touch wakes it at once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { ask, locate, newContext, open, scene, start, stop, tapAt, until } from "./browser.mjs";

let env;
before(async () => {
  env = await start();
});
after(async () => {
  if (env) await stop(env);
});

// Level 1 in play, its first-level popup closed by a tap on the board (the
// page's first touch).
async function levelInPlay(context, seed) {
  const page = await open(context, env.site.url + `?level=1&seed=${seed}&ads=off`);
  await until("level 1", async () => Number(await ask(page, "frame")) > 200, 30000);
  await tapAt(page, await locate(page, "cell 3 4"));
  await until("play", async () => (await ask(page, "state")) === "0" && (await ask(page, "move")) !== "");
  return page;
}

// The level paused by `press` (back or Escape): a back press first closes
// whatever is still over the board (a popup on its way out), so it may take two.
async function pauseBy(page, what, press) {
  for (let tries = 0; (await ask(page, "state")) !== "1"; tries++) {
    assert.ok(tries < 3, `${what} pauses the level`);
    await press();
    await until("the pause", async () => (await ask(page, "state")) === "1", 1500).catch(() => {});
  }
}

// The game's steps, the page's animation frames run and the pictures drawn so far.
function counts(page) {
  return page.evaluate(() => ({
    steps: Number(Module.ccall("pelmora_probe", "string", ["string"], ["frame"])),
    runs: Module.pelmoraRuns, drawn: Module.pelmoraDrawn, at: performance.now(),
  }));
}
async function over(page, ms) {
  const a = await counts(page);
  await page.waitForTimeout(ms);
  const b = await counts(page);
  return { steps: b.steps - a.steps, runs: b.runs - a.runs, drawn: b.drawn - a.drawn,
           seconds: (b.at - a.at) / 1000 };
}

test("the browser's back button pauses and resumes a level, closes the map's popup, leaves the map", async () => {
  const context = await newContext(env.browser);
  const page = await levelInPlay(context, 7);
  const address = page.url();
  await pauseBy(page, "back", () => page.goBack());
  assert.equal(page.url(), address, "back stays on the game's page");
  // the paused board is idle: back works however long the loop sleeps
  await page.waitForTimeout(1500);
  for (const want of ["0", "1"]) {
    await page.goBack();
    await until(`state ${want} after back`, async () => (await ask(page, "state")) === want, 5000);
    assert.equal(page.url(), address, "back stays on the game's page");
    await page.waitForTimeout(300);
  }
  assert.ok(await locate(page, "ui PauseUI"), "the pause panel shows");

  // the map of a first visit opens level 1's popup: back closes it, then
  // leaves the map for home
  await page.goto(env.site.url + "?scene=MapScene&ads=off&seed=3");
  await until("level 1's popup", () => locate(page, "ui PlayButton"), 20000);
  await page.keyboard.press("Shift");  // a key no screen uses: the page's first gesture
  await page.goBack();
  await until("the popup closed", async () => !(await locate(page, "ui PlayButton")), 5000);
  assert.equal(await scene(page), "MapScene");
  await page.goBack();
  await until("home", async () => (await scene(page)) === "HomeScene", 5000);
  const errors = page.log.filter((l) => l.startsWith("page error"));
  assert.deepEqual(errors, []);
  await context.close();
});

test("a paused level draws nothing and the page sleeps, the game's time going on; a key wakes it", async () => {
  const context = await newContext(env.browser);
  const page = await levelInPlay(context, 5);
  await pauseBy(page, "Escape", () => page.keyboard.press("Escape"));
  await page.waitForTimeout(1500);  // the panel has come in

  const idle = await over(page, 2000);
  const stepsPerSecond = idle.steps / idle.seconds;
  assert.ok(stepsPerSecond > 45 && stepsPerSecond < 70, `60 steps a second (${JSON.stringify(idle)})`);
  assert.ok(idle.drawn <= 1, `nothing drawn while paused (${JSON.stringify(idle)})`);
  assert.ok(idle.runs * 2 <= idle.steps, `the page sleeps between looks (${JSON.stringify(idle)})`);

  // A key right after the loop has gone to sleep: the next animation frame
  // runs within about a frame, not when the sleep (4 frames) would end.
  const delays = [];
  await page.evaluate(() => {
    window.addEventListener("keydown", () => { window.keyAt = performance.now(); }, true);
  });
  for (let i = 0; i < 3; i++) {
    // the frame that has just looked at the picture, after which the loop sleeps
    await page.evaluate(() => new Promise((resolve, reject) => {
      const frame = Module.pelmoraFrame;
      const late = setTimeout(() => reject(new Error("no animation frame for a second")), 1000);
      Module.pelmoraFrame = function (...a) {
        Module.pelmoraFrame = frame;
        frame(...a);
        clearTimeout(late);
        resolve();
      };
    }));
    await page.evaluate(() => { window.keyAt = 0; });
    await page.keyboard.press("Shift");
    const at = await until("the key", () => page.evaluate(() => window.keyAt), 2000, 5);
    const next = await until("the next frame", () =>
      page.evaluate((t) => Module.pelmoraFrames.find((f) => f[0] > t), at), 2000, 20);
    delays.push(next[0] - at);
    await page.waitForTimeout(300);
  }
  delays.sort((a, b) => a - b);
  assert.ok(delays[1] < 40, `woken by a key (delays ${delays.map((d) => d.toFixed(1))} ms)`);

  // Escape resumes: the board is drawn again at once
  await page.keyboard.press("Escape");
  await until("play", async () => (await ask(page, "state")) === "0", 5000);
  const resumed = await over(page, 500);
  assert.ok(resumed.drawn >= 3, `the board drawn again (${JSON.stringify(resumed)})`);
  await context.close();
});
