// The browser tests of the WebAssembly build (run by tests/web/run URL).
//
// Chromium plays the game as a phone: 390 x 844 CSS pixels at pixel ratio 3, touch only. A new
// player signs up by touch, skips the back story and plays the first lesson (three tickles,
// the drops swept up: 1000 cookies); then the same player, with those cookies, is found again
// on the home screen after a reload, after a start with no network (the service worker), and
// after the browser process was killed while the game ran. The page's runner bridge
// (Module.vellumRequest) locates what to touch and dumps the state as the desktop runner does.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const url = process.argv[2];
const out = process.env.VELLUM_WEB_TEST_OUT || os.tmpdir();
const chromium = process.env.VELLUM_CHROMIUM;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_AGENT =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function browserArgs() {
  const args = [
    "--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--mute-audio", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=user-gesture-required",
  ];
  // Chromium refuses to start as root with its sandbox; a player's browser keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

class Game {
  constructor(browser, page, name) {
    this.browser = browser;
    this.page = page;
    this.name = name;
    this.log = [];
    page.on("console", (message) => this.log.push(message.text()));
    page.on("pageerror", (error) => this.log.push("page error: " + error.message));
  }

  static async open(profile, name, { offline = false } = {}) {
    const browser = await puppeteer.launch({ executablePath: chromium, userDataDir: profile, args: browserArgs() });
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
    const game = new Game(browser, page, name);
    if (offline) await page.setOfflineMode(true);
    game.openedAt = Date.now();
    await page.goto(url, { waitUntil: "load" });
    await game.waitUntil("the game starts", () => game.request({}).then((a) => !!a.dump), 60000);
    return game;
  }

  request(request) {
    return this.page.evaluate((r) => {
      if (!window.Module || !Module.calledRun || !Module.vellumRequest) return { status: 1, dump: null, points: {} };
      return Module.vellumRequest(r);
    }, request);
  }

  async dump() {
    return (await this.request({})).dump;
  }

  async locate(name) {
    return this.page.evaluate((n) => {
      if (!window.Module || !Module.calledRun || !Module.vellumLocate) return null;
      return Module.vellumLocate([n]).points[n];
    }, name);
  }

  async waitUntil(what, check, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      try {
        if (await check()) return;
      } catch (e) {
        if (Date.now() > end) throw e;
      }
      if (Date.now() > end) throw new Error(`${this.name}: timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  async waitFor(name, timeout = 30000) {
    let point = null;
    await this.waitUntil(`an object named ${name}`, async () => (point = await this.locate(name)) !== null, timeout);
    return point;
  }

  async waitLog(text, timeout = 30000) {
    await this.waitUntil(`the log line "${text}"`, async () => this.log.some((line) => line.includes(text)), timeout);
  }

  // A finger on the object, as a player taps it (a touch began and ended).
  async tap(name, timeout = 30000) {
    const p = await this.waitFor(name, timeout);
    await this.page.touchscreen.tap(p.x, p.y);
    await sleep(100);
  }

  // A finger drawn across the screen between two logical points (origin bottom left).
  async swipe(x1, y1, x2, y2, seconds) {
    const from = await this.page.evaluate((x, y) => Module.vellumPagePoint(x, y), x1, y1);
    const to = await this.page.evaluate((x, y) => Module.vellumPagePoint(x, y), x2, y2);
    const steps = Math.max(2, Math.round(seconds * 30));
    await this.page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= steps; ++i) {
      await this.page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
      await sleep((seconds * 1000) / steps);
    }
    await this.page.touchscreen.touchEnd();
    await sleep(100);
  }

  async screenshot(file) {
    await this.page.screenshot({ path: path.join(out, file) });
  }

  // Every write has reached IndexedDB (the page's copy of the data directory).
  async waitStored() {
    await this.waitUntil("the writes to reach the browser's storage", async () => {
      const s = (await this.dump()).webStorage;
      return s && s.loaded && !s.pending && s.copies > 0;
    });
  }

  async close() {
    fs.writeFileSync(path.join(out, `${this.name}.log`), this.log.join("\n") + "\n");
    await this.browser.close();
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The home screen shows the signed-in player, uncovered.
async function expectHome(game, player, cookies) {
  await game.waitFor("PlayerDisplayName", 60000);
  await game.waitLog('Loading overlay "DefaultLoadingUI" closed', 60000);
  await game.waitUntil("the home screen with the balances", async () => {
    const d = await game.dump();
    return d.screen === "GamePlay" && d.serviceBalances && typeof d.serviceBalances.COOKIES === "number";
  }, 30000);
  const dump = await game.dump();
  check(dump.playerId === player, `${game.name}: player ${dump.playerId}, expected ${player}`);
  const balance = dump.serviceBalances && dump.serviceBalances.COOKIES;
  check(balance === cookies, `${game.name}: ${balance} cookies, expected ${cookies}`);
  return dump;
}

async function newPlayer(profile) {
  const game = await Game.open(profile, "new-player");
  try {
    await game.tap("AnonymousSignInButton", 60000);
    await game.screenshot("web-sign-in.png");
    await game.tap("AcceptToSButton");
    await game.tap("NameInputField");
    // The browser's keyboard types into the page; the game takes it as typed text.
    await game.page.keyboard.type("小貓咪");
    await sleep(300);
    await game.tap("ConfirmNameButton");
    await game.waitFor("BackstoryPanel");
    await sleep(2000);
    await game.tap("SkipBackstoryButton");
    await game.waitFor("TeacherDialog");
    await sleep(2200);
    await game.tap("TeacherCard");
    await game.waitLog("Summon and give new cat", 10000);
    await game.waitLog("Change cat to", 15000);
    await sleep(1500);
    await game.tap("TeacherCard");
    await game.waitLog("Tickle Cat for", 10000);
    await sleep(2600);
    for (let i = 0; i < 3; ++i) {
      await game.tap("Cat Renderer");
      await sleep(400);
    }
    await game.waitLog("Fetch Cat's thingy", 10000);
    await sleep(2200);
    await game.tap("TeacherCard");
    await sleep(2500);
    for (const [x1, x2, y] of [[10, 530, 310], [530, 10, 270], [10, 530, 230], [530, 10, 190], [10, 530, 150]]) {
      await game.swipe(x1, y, x2, y, 0.5);
    }
    await game.waitFor("RewardPanel", 10000);
    await sleep(500);
    await game.screenshot("web-reward.png");
    await game.tap("RewardConfirmButton");
    await game.waitLog("Tutorial: Goto CatMarket", 10000);
    const dump = await game.dump();
    check(dump.displayName === "小貓咪", `the name typed is "${dump.displayName}"`);
    const cookies = dump.serviceBalances.COOKIES;
    check(cookies >= 1000, `the first lesson credited ${cookies} cookies, not 1000`);
    await game.waitStored();
    await game.screenshot("web-home.png");
    return { player: dump.playerId, cookies, game };
  } catch (e) {
    await game.screenshot("web-new-player-failed.png").catch(() => {});
    await game.close();
    throw e;
  }
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vellum-web-profile-"));
  const results = [];
  const run = async (name, body) => {
    const started = Date.now();
    try {
      await body();
      results.push(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      results.push(`FAIL ${name}: ${e.message}`);
    }
    console.log(results[results.length - 1]);
  };
  let player = null;
  let cookies = null;
  let game = null;
  await run("a new player signs up by touch and plays the first lesson", async () => {
    ({ player, cookies, game } = await newPlayer(profile));
  });
  if (game) {
    await run("a reload finds the same player with the lesson's cookies", async () => {
      game.log = [];
      await game.page.reload({ waitUntil: "load" });
      await game.waitUntil("the game starts again", () => game.request({}).then((a) => !!a.dump), 60000);
      await expectHome(game, player, cookies);
    });
    await run("the browser killed while the game runs keeps every write", async () => {
      // The page is controlled by the service worker once it has loaded twice.
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      await game.waitStored();
      game.browser.process().kill("SIGKILL");
      await sleep(500);
      game = await Game.open(profile, "after-kill");
      await expectHome(game, player, cookies);
    });
    await run("with no network the game starts from the service worker's copy", async () => {
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      await game.page.setOfflineMode(true);
      game.log = [];
      await game.page.reload({ waitUntil: "load" });
      await game.waitUntil("the game starts offline", () => game.request({}).then((a) => !!a.dump), 60000);
      await expectHome(game, player, cookies);
      await game.screenshot("web-offline-home.png");
    });
    await game.close().catch(() => {});
  }
  fs.rmSync(profile, { recursive: true, force: true });
  const failed = results.filter((r) => r.startsWith("FAIL")).length;
  console.log(failed === 0 ? `browser tests: all ${results.length} passed` : `browser tests: ${failed} failed`);
  process.exit(failed === 0 && results.length === 4 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
