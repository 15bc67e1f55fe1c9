// Measures the web game in headless Chromium (not a test: figures to read):
//   - what a first visit downloads, gzip-compressed as the server sends it;
//   - when the loading screen and home show after the page opens;
//   - frame times over 30 s of the bot playing a level (median, p99);
//   - the CPU the browser uses over an idle board, for comparing with the desktop;
// and takes the screenshots of loading, home, map, a level and the win panel
// at a desktop's and a phone's shape (into SHOTS_DIR).
//   node measure.mjs            (from build/web-test/, as run.sh sets up)
import fs from "node:fs";
import { ask, locate, newContext, open, scene, shot, start, stop, tapAt, until } from "./browser.mjs";

const shapes = {
  desktop: { width: 540, height: 900, scale: 1, touch: false, mobile: false },
  phone: { width: 412, height: 915, scale: 2, touch: true, mobile: true },
};

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length - 1) * p))];
}

// CPU seconds of a process and all its children so far (for the browser:
// its main, GPU and renderer processes).
function browserCpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const kids = (pid) => {
    let out = [pid];
    try {
      const children = fs.readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim();
      for (const c of children ? children.split(/\s+/) : []) out = out.concat(kids(Number(c)));
    } catch {}
    return out;
  };
  let total = 0;
  for (const pid of kids(rootPid)) {
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      total += (Number(f[11]) + Number(f[12])) / tick;
    } catch {}
  }
  return total;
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

async function playedLevel(env, name, shape) {
  const context = await newContext(env.browser, shape);
  // the bot plays level 3 (a boss level) at a player's pace: 30 s of play
  const page = await open(context, env.site.url + "?level=3&seed=4&ads=off&autoplay");
  await until("play", async () => (await ask(page, "state")) === "0", 20000);
  await page.waitForTimeout(4000);
  await shot(page, `${name}-level`);
  await page.evaluate(() => { Module.pelmoraFrames.length = 0; });
  await page.waitForTimeout(30000);
  const frames = await page.evaluate(() => Module.pelmoraFrames.slice());
  const gaps = [];
  for (let i = 1; i < frames.length; i++) gaps.push(frames[i][0] - frames[i - 1][0]);
  const work = frames.map((f) => f[2]).sort((a, b) => a - b);
  gaps.sort((a, b) => a - b);
  const steps = frames.reduce((n, f) => n + f[1], 0);
  await context.close();
  return {
    frames: frames.length, steps, seconds: 30,
    intervalMedian: percentile(gaps, 0.5), intervalP99: percentile(gaps, 0.99),
    workMedian: percentile(work, 0.5), workP99: percentile(work, 0.99),
  };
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

async function idleCpu(env, shape) {
  const context = await newContext(env.browser, shape);
  const page = await open(context, env.site.url + "?level=1&seed=5&ads=off");
  await until("level 1", async () => Number(await ask(page, "frame")) > 200, 20000);
  await tapAt(page, await locate(page, "cell 3 4")).catch(() => {});
  await page.waitForTimeout(8000);  // the board settles; the hint comes and goes
  // the browser runs as a child of this process
  const c0 = browserCpuSeconds(process.pid), t0 = Date.now();
  await page.waitForTimeout(20000);
  const cpu = (browserCpuSeconds(process.pid) - c0) / ((Date.now() - t0) / 1000);
  await context.close();
  return cpu;
}

const env = await start();
try {
  const out = {};
  for (const [name, shape] of Object.entries(shapes)) {
    out[name] = { visit: await firstVisit(env, name, shape) };
    out[name].play = await playedLevel(env, name, shape);
    await won(env, name, shape);
  }
  out.idleCpuDesktopShape = await idleCpu(env, shapes.desktop);
  console.log(JSON.stringify(out, null, 2));
} finally {
  await stop(env);
}
