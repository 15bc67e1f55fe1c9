// Measures the web game in headless Chromium (not a test: figures to read):
//   - what a first visit downloads, gzip-compressed as the server sends it;
//   - when the loading screen and home show after the page opens;
//   - frame times over 30 s of the bot playing a level (median, p99), with
//     the page's own work per frame and the browser's CPU by process (and
//     the GPU process's by thread: SwiftShader's workers, the compositor);
//   - the CPU an idle board costs: the page in the browser (its whole process
//     tree), the desktop build in a window of the same size under Xvfb (both
//     with the pictures they draw a second), a paused level (nothing
//     changes), and the floor: pages that change nothing, or only a cleared
//     canvas or a word of text as often as the idle board draws, and 60 times
//     a second at both shapes (with their frame times); and what one changed
//     picture costs in each;
// and takes the screenshots of loading, home, map, a level and the win panel
// at a desktop's and a phone's shape (into SHOTS_DIR).
//   node measure.mjs [visit] [play] [idle] [floor]   (all without any; from
//   build/web-test/, as run.sh sets up)
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ask, locate, newContext, open, scene, shot, start, stop, tapAt, until } from "./browser.mjs";

const DESKTOP = process.env.PELMORA_DESKTOP || "build/release/pelmora";
const shapes = {
  desktop: { width: 540, height: 900, scale: 1, touch: false, mobile: false },
  phone: { width: 412, height: 915, scale: 2, touch: true, mobile: true },
};
const IDLE_SECONDS = 20;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length - 1) * p))];
}
const round = (x, digits = 1) => Number(x.toFixed(digits));

// A process and all its children.
function descendants(pid) {
  let out = [pid];
  try {
    const children = fs.readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim();
    for (const c of children ? children.split(/\s+/) : []) out = out.concat(descendants(Number(c)));
  } catch {}
  return out;
}

function processName(pid) {
  try {
    const raw = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    return raw.slice(raw.indexOf("(") + 1, raw.lastIndexOf(")"));
  } catch {
    return "";
  }
}

// CPU seconds so far of a process and all its children, by kind (for the
// browser: its main, GPU and renderer processes; for the desktop: Xvfb and
// the game).
function cpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const by = {};
  for (const pid of descendants(rootPid)) {
    if (pid === process.pid) continue;  // this script's own node, not the browser
    try {
      const raw = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const name = raw.slice(raw.indexOf("(") + 1, raw.lastIndexOf(")"));
      const f = raw.slice(raw.lastIndexOf(")") + 2).split(" ");
      const type = (fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/) || [])[1];
      const kind = type ? `chromium ${type}` : name;
      by[kind] = (by[kind] || 0) + (Number(f[11]) + Number(f[12])) / tick;
    } catch {}
  }
  return by;
}

// CPU seconds so far of the GPU process's threads by kind: SwiftShader's
// workers (rasterising WebGL and the compositor's frames on the CPU), the
// display compositor, and the rest.
function gpuThreadSeconds(rootPid) {
  const by = {};
  for (const pid of descendants(rootPid)) {
    try {
      if (!/--type=gpu-process/.test(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"))) continue;
      for (const t of fs.readdirSync(`/proc/${pid}/task`)) {
        const raw = fs.readFileSync(`/proc/${pid}/task/${t}/stat`, "utf8");
        const name = raw.slice(raw.indexOf("(") + 1, raw.lastIndexOf(")"));
        const f = raw.slice(raw.lastIndexOf(")") + 2).split(" ");
        const kind = /^Thread<\d+>$/.test(name) ? "SwiftShader workers"
          : name === "VizCompositorTh" ? "display compositor" : "other threads";
        by[kind] = (by[kind] || 0) + (Number(f[11]) + Number(f[12])) / 100;
      }
    } catch {}
  }
  return by;
}

// Percent of one core over `seconds`, in total and by kind, with what
// `during` (run while measuring) returns.
async function cpuOver(rootPid, seconds, during = null) {
  const a = cpuSeconds(rootPid), ga = gpuThreadSeconds(rootPid), t0 = Date.now();
  const extra = during ? await during() : await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = cpuSeconds(rootPid), gb = gpuThreadSeconds(rootPid), wall = (Date.now() - t0) / 1000;
  const share = (before, after) => {
    const by = {};
    let total = 0;
    for (const k of Object.keys(after)) {
      const d = (after[k] - (before[k] || 0)) / wall * 100;
      total += d;
      if (d >= 0.05) by[k] = round(d);
    }
    return [round(total), by];
  };
  const [percent, byProcess] = share(a, b);
  const gpuThreads = Object.keys(gb).length ? share(ga, gb)[1] : undefined;
  return { percent, byProcess, gpuThreads, seconds: round(wall), ...(extra || {}) };
}

async function firstVisit(env, name, shape) {
  const context = await newContext(env.browser, shape);
  const before = env.site.sent();
  const t0 = Date.now();
  const page = await open(context, env.site.url + "?seed=3&ads=off");
  await until("the loading screen", async () => (await scene(page)) === "Loading", 20000, 10);
  const loadingAt = Date.now() - t0;
  await page.waitForTimeout(300);
  await shot(page, `${name}-loading`);
  await until("home", async () => (await scene(page)) === "HomeScene", 20000, 10);
  const homeAt = Date.now() - t0;
  await page.waitForTimeout(1500);
  await shot(page, `${name}-home`);
  const bytes = env.site.sent() - before;
  const p = await locate(page, "ui MapButton");
  if (shape.touch) await tapAt(page, p);
  else await page.mouse.click(p.x, p.y);
  await until("the map", async () => (await scene(page)) === "MapScene");
  await until("level 1's popup", () => locate(page, "ui PlayButton"));
  await page.waitForTimeout(800);
  await shot(page, `${name}-map`);
  await context.close();
  return { loadingAt, homeAt, bytes };
}

// The page's frames: [start ms, steps, work ms, pictures drawn, frames slept before].
// A frame's time is the interval from the animation frame before it; frames
// that follow a sleep (an idle picture, looked at every 4th frame) are left
// out of the frame times and counted apart.
function frameFigures(frames, seconds) {
  const intervals = [];
  let afterSleep = 0;
  for (let i = 1; i < frames.length; i++) {
    if (frames[i][4] > 0) afterSleep++;
    else intervals.push(frames[i][0] - frames[i - 1][0]);
  }
  intervals.sort((a, b) => a - b);
  const work = frames.map((f) => f[2]).sort((a, b) => a - b);
  const steps = frames.reduce((n, f) => n + f[1], 0);
  const drawn = frames.reduce((n, f) => n + f[3], 0);
  return {
    animationFrames: frames.length, afterSleep, stepsPerSecond: round(steps / seconds),
    drawnPerSecond: round(drawn / seconds),
    frameMedian: round(percentile(intervals, 0.5)), frameP99: round(percentile(intervals, 0.99)),
    over20ms: intervals.filter((g) => g > 20).length, workMedian: round(percentile(work, 0.5)),
    workP99: round(percentile(work, 0.99)),
  };
}

async function playedLevel(env, name, shape) {
  const context = await newContext(env.browser, shape);
  // the bot plays level 3 (a boss level) at a player's pace: 30 s of play
  const page = await open(context, env.site.url + "?level=3&seed=4&ads=off&autoplay");
  await until("play", async () => (await ask(page, "state")) === "0", 20000);
  await page.waitForTimeout(4000);
  await shot(page, `${name}-level`);
  await page.evaluate(() => { Module.pelmoraFrames.length = 0; });
  const cpu = await cpuOver(process.pid, 30);
  const frames = await page.evaluate(() => Module.pelmoraFrames.slice());
  await context.close();
  return { ...frameFigures(frames, cpu.seconds), cpu };
}

async function won(env, name, shape) {
  const context = await newContext(env.browser, shape);
  const page = await open(context, env.site.url + "?level=1&seed=2&ads=off&autoplay");
  await until("the win", async () => (await ask(page, "state")) === "2", 120000, 200);
  await until("the win panel's save", async () => (await ask(page, "progress")).startsWith("1 "),
    30000, 200);
  await page.waitForTimeout(1500);
  await shot(page, `${name}-win`);
  await context.close();
}

// Level 1 on a first visit, its popup closed by a tap 3.5 s in; measured from
// 8 s after the tap, nobody touching it (paused: Escape first).
async function idlePage(env, shape, paused = false) {
  const context = await newContext(env.browser, shape);
  const page = await open(context, env.site.url + "?level=1&seed=5&ads=off");
  await until("level 1", async () => Number(await ask(page, "frame")) > 210, 20000);
  // the tap the desktop's input script gives (a click where the page has
  // no touch): the two idle in the same state
  const cell = await locate(page, "cell 3 4");
  if (shape.touch) await tapAt(page, cell);
  else await page.mouse.click(cell.x, cell.y);
  // Escape pauses once the board is at rest (a popup on its way out takes one)
  for (let tries = 0; paused && (await ask(page, "state")) !== "1" && tries < 5; tries++) {
    await page.waitForTimeout(1000);
    await page.keyboard.press("Escape");
    await until("the pause", async () => (await ask(page, "state")) === "1", 1500).catch(() => {});
  }
  await page.waitForTimeout(8000);
  const count = () => page.evaluate(() => [Module.pelmoraDrawn, Module.pelmoraRuns]);
  const before = await count();
  const cpu = await cpuOver(process.pid, IDLE_SECONDS);
  const after = await count();
  const state = await ask(page, "state");
  await context.close();
  return { ...cpu, state, drawnPerSecond: round((after[0] - before[0]) / cpu.seconds),
           animationFramesPerSecond: round((after[1] - before[1]) / cpu.seconds) };
}

// The desktop build in a 540x900 window under Xvfb, level 1 the same way
// (the tap through an input script), measured with its display server. Its
// pictures drawn in the window come from two runs (the game tells them when
// it is stopped): one stopped where the window begins, one where it ends.
async function idleDesktop() {
  if (!fs.existsSync(DESKTOP)) return { skipped: `no desktop build at ${DESKTOP}` };
  const run = async (measure) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-measure-"));
    const script = path.join(dir, "tap.txt");
    fs.writeFileSync(script, "210 press cell 3 4\n212 release cell 3 4\n");
    const frames = String(60 * (4 + 8 + IDLE_SECONDS + 10));
    const child = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", DESKTOP,
      "--level", "1", "--seed", "5", "--ads", "off", "--width", "540", "--height", "900",
      "--data-dir", dir, "--input", script, "--frames", frames, "--render-stats"],
    { env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, stdio: ["ignore", "pipe", "ignore"],
      detached: true });
    let said = "";
    child.stdout.on("data", (d) => { said += d; });
    const ended = new Promise((r) => child.on("close", r));
    let cpu = null;
    try {
      await new Promise((r) => setTimeout(r, (4 + 8) * 1000));
      if (measure) cpu = await cpuOver(child.pid, IDLE_SECONDS);
    } finally {
      // the game first (it tells its pictures drawn as it stops), then the
      // display server and xvfb-run
      const game = descendants(child.pid).find((pid) => processName(pid) === "pelmora");
      try { if (game) process.kill(game, "SIGTERM"); } catch {}
      await Promise.race([ended, new Promise((r) => setTimeout(r, 3000))]);
      try { process.kill(-child.pid, "SIGTERM"); } catch {}
    }
    await Promise.race([ended, new Promise((r) => setTimeout(r, 5000))]);
    const drawn = Number((said.match(/Frames drawn (\d+)/) || [])[1]);
    return { cpu, drawn };
  };
  const before = await run(false), after = await run(true);
  const drawnPerSecond = before.drawn >= 0 && after.drawn >= 0
    ? round((after.drawn - before.drawn) / after.cpu.seconds) : undefined;
  return { ...after.cpu, drawnPerSecond };
}

// The browser's own cost: floor.html changing nothing, or a canvas or a word
// of text `rate` times a second, at a shape; with its animation frames'
// times (median, p99) as the play figures have them.
async function floor(env, shape, rate, changes = ["none", "canvas", "text"]) {
  const out = {};
  for (const change of changes) {
    const context = await newContext(env.browser, shape);
    const page = await open(context, `${env.site.url}floor.html?change=${change}&rate=${rate}`);
    await page.waitForTimeout(2000);
    await page.evaluate(() => { window.times.length = 0; });
    const cpu = await cpuOver(process.pid, 10);
    const times = await page.evaluate(() => window.times.slice());
    const intervals = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    out[change === "none" ? "nothing" : `${change} ${rate}/s`] = {
      ...cpu, changesPerSecond: change === "none" ? 0 : rate, frameMedian: round(percentile(intervals, 0.5)),
      frameP99: round(percentile(intervals, 0.99)), over20ms: intervals.filter((g) => g > 20).length,
    };
    await context.close();
  }
  return out;
}

const parts = process.argv.slice(2);
const want = (p) => parts.length === 0 || parts.includes(p);
const out = {};
const env = await start();
try {
  for (const [name, shape] of Object.entries(shapes)) {
    if (want("visit")) out[`${name} visit`] = await firstVisit(env, name, shape);
    if (want("play")) out[`${name} play`] = await playedLevel(env, name, shape);
    if (want("visit")) await won(env, name, shape);
  }
  if (want("idle")) {
    out["idle board, page 540x900"] = await idlePage(env, shapes.desktop);
    out["idle board, desktop 540x900"] = await idleDesktop();
    out["paused level, page 540x900"] = await idlePage(env, shapes.desktop, true);
  }
} finally {
  await stop(env);
}
if (want("idle")) {
  // the same board with the browser compositing in software, as it does on
  // a machine whose graphics it cannot use
  const soft = await start({ extraArgs: ["--disable-gpu-compositing"] });
  try {
    out["idle board, page 540x900, software compositing"] = await idlePage(soft, shapes.desktop);
  } finally {
    await stop(soft);
  }
}
if (want("floor")) {
  const env = await start({ dir: "." });  // floor.html beside this script
  try {
    // as often as the idle board draws, and at 60 frames a second at both shapes
    const rate = Math.max(1, Math.round(out["idle board, page 540x900"]?.drawnPerSecond ?? 12));
    out.floor = await floor(env, shapes.desktop, rate);
    for (const [name, shape] of Object.entries(shapes))
      out[`floor, ${name} 60/s`] = await floor(env, shape, 60, ["canvas", "text"]);
  } finally {
    await stop(env);
  }
}
const web = out["idle board, page 540x900"], desk = out["idle board, desktop 540x900"];
if (web && desk && desk.percent) out["idle board, page / desktop"] = round(web.percent / desk.percent);
// what one changed picture costs (percent of a core per picture a second)
const each = (m, rate) => (m && m.percent && rate ? round(m.percent / rate, 2) : undefined);
const canvasFloor = Object.entries(out.floor || {}).find(([k]) => k.startsWith("canvas"))?.[1];
out["per changed picture"] = {
  page: each(web, web?.drawnPerSecond), desktop: each(desk, desk?.drawnPerSecond),
  "floor canvas": each(canvasFloor, canvasFloor?.changesPerSecond),
};
console.log(JSON.stringify(out, null, 2));
