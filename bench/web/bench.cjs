// The browser build's figures (run by bench/web.sh URL): first-load and returning-load time to
// the uncovered home screen in headless Chromium as a phone, and the home screen's frame rate
// with 50 drops. Prints one JSON object.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const url = process.argv[2];
const runs = Number(process.env.VELLUM_WEB_BENCH_RUNS || 3);
const PHONE = { width: 390, height: 844, deviceScaleFactor: Number(process.env.VELLUM_WEB_BENCH_DPR || 3), isMobile: true, hasTouch: true };
const UNCOVERED = 'Loading overlay "DefaultLoadingUI" closed';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function args() {
  const a = ["--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--mute-audio", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) a.push("--no-sandbox");
  return a;
}

async function started(page) {
  for (let i = 0; i < 600; ++i) {
    const ok = await page.evaluate(() => !!(window.Module && Module.calledRun && Module.vellumRequest &&
      !!Module.vellumRequest({}).dump)).catch(() => false);
    if (ok) return;
    await sleep(100);
  }
  throw new Error("the game did not start");
}

// Milliseconds from navigation to the home screen's loading overlay closing.
async function timeLoad(page, load) {
  let seen = null;
  const listener = (m) => { if (seen === null && m.text().includes(UNCOVERED)) seen = Date.now(); };
  page.on("console", listener);
  const t0 = Date.now();
  await load();
  for (let i = 0; i < 1200 && seen === null; ++i) await sleep(25);
  page.off("console", listener);
  if (seen === null) throw new Error("the home screen was not uncovered");
  return seen - t0;
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vellum-web-bench-"));
  const browser = await puppeteer.launch({ executablePath: process.env.VELLUM_CHROMIUM, userDataDir: profile, args: args() });
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  const cdp = await page.createCDPSession();
  await page.goto(url, { waitUntil: "load" });
  await started(page);
  // A player signed up once, past the tutorial, as cold-start.sh's returning player.
  const setup = await page.evaluate(() => Module.vellumRun([
    "wait-for AnonymousSignInButton 30", "click AnonymousSignInButton", "wait-for TOSPanel 30", "click AcceptToSButton",
    "wait-for ChooseNamePanel 10", 'type NameInputField "小貓咪"', "click ConfirmNameButton",
    "wait-for PlayerDisplayName 30", "finish-tutorial", "own-cat 30", "wait 2"].join("\n")));
  if (setup.status !== 0) throw new Error("setting the player up failed: " + setup.failure);
  await page.evaluate(() => navigator.serviceWorker.ready);
  for (let i = 0; i < 100; ++i) {
    const s = await page.evaluate(() => Module.vellumRequest({}).dump.webStorage);
    if (!s.pending) break;
    await sleep(100);
  }

  const first = [];
  const returning = [];
  for (let i = 0; i < runs; ++i) {
    // First load: nothing of the game's files kept (HTTP cache, service worker and its cache
    // gone); the player's data stays in IndexedDB.
    await page.evaluate(async () => {
      for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
      for (const k of await caches.keys()) await caches.delete(k);
    });
    await cdp.send("Network.clearBrowserCache");
    first.push(await timeLoad(page, () => page.goto(url + "?first=" + i, { waitUntil: "load" })));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(1500);  // the service worker has cached the files
    returning.push(await timeLoad(page, () => page.reload({ waitUntil: "load" })));
  }

  // 50 drops on the home screen: the cat tickled by touch until they lie there. (Not through
  // the runner: a script's frames are drawn in one call, and a software GPU then takes a long
  // time to show them all, which would stall the page's frames measured here.)
  await page.reload({ waitUntil: "load" });
  await started(page);
  for (let i = 0; i < 300; ++i) {
    const d = await page.evaluate(() => Module.vellumRequest({}).dump);
    if (d.screen === "GamePlay") break;
    await sleep(100);
  }
  await sleep(3000);
  let drops = 0;
  for (let i = 0; i < 200 && drops < 50; ++i) {
    const p = await page.evaluate(() => Module.vellumLocate(["Cat Renderer"]).points["Cat Renderer"]);
    if (p) await page.touchscreen.tap(p.x, p.y);
    await sleep(250);
    drops = (await page.evaluate(() => Module.vellumRequest({}).dump.loot)).length;
  }
  await sleep(5000);
  const framesAt = () => page.evaluate(() => ({ frames: Module.vellumRequest({}).dump.webFrames, t: performance.now() }));
  const a = await framesAt();
  await sleep(10000);
  const b = await framesAt();
  const frames = (b.frames - a.frames) / ((b.t - a.t) / 1000);
  drops = (await page.evaluate(() => Module.vellumRequest({}).dump.loot)).length;
  const canvas = await page.evaluate(() => { const c = document.querySelector("canvas"); return { w: c.width, h: c.height }; });
  const stepped = await page.evaluate(() => {
    const t0 = performance.now();
    Module.vellumRequest({ lines: "frames 300", paced: false });
    return (performance.now() - t0) / 300;
  });
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  console.log(JSON.stringify({
    firstLoadMs: median(first), returningLoadMs: median(returning), firstLoadRuns: first, returningLoadRuns: returning,
    drops, pixelRatio: PHONE.deviceScaleFactor, canvasWidth: canvas.w, canvasHeight: canvas.h, animationFramesPerSecond: frames, steppedFrameMs: stepped, steppedFramesPerSecond: 1000 / stepped,
  }));
}

main().catch((e) => { console.error(e); process.exit(1); });
