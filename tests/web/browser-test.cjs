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

  // Where NAME shows on the page and why a player could not press it now ("" when they could).
  async locate(name) {
    return this.page.evaluate((n) => {
      if (!window.Module || !Module.calledRun || !Module.vellumLocate) return null;
      const answer = Module.vellumLocate([n]);
      return answer.points[n] ? { point: answer.points[n], why: answer.ready[n] } : null;
    }, name);
  }

  // The page points of the drops on the home screen.
  async drops() {
    return this.page.evaluate(() => Module.vellumLocate([], "LittleThing").tagged);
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
    let found = null;
    await this.waitUntil(`an object named ${name}`, async () => (found = await this.locate(name)) !== null, timeout);
    return found.point;
  }

  // Until a player could press NAME: it shows, is enabled, nothing covers it, and it is not
  // in its first moments on the screen.
  async waitReady(name, timeout = 30000) {
    let found = null;
    await this.waitUntil(`${name} to take a press (${found ? found.why : "not shown"})`,
      async () => (found = await this.locate(name)) !== null && found.why === "", timeout);
    return found.point;
  }

  logCount(text) {
    return this.log.filter((line) => line.includes(text)).length;
  }

  async waitLog(text, timeout = 30000) {
    await this.waitUntil(`the log line "${text}"`, async () => this.logCount(text) > 0, timeout);
  }

  // A finger on the object once a player could press it (a touch began and ended).
  async tap(name, timeout = 30000) {
    const p = await this.waitReady(name, timeout);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // Taps NAME until `done()` holds, as a player taps again what did not answer: a lesson
  // listens only after its text has shown a moment, which takes longer on a loaded machine.
  async tapUntil(name, what, done, timeout = 30000) {
    const end = Date.now() + timeout;
    let why = "not shown";
    while (!(await done())) {
      if (Date.now() > end) throw new Error(`${this.name}: tapping ${name} did not bring ${what} (${why})`);
      const found = await this.locate(name);
      why = found ? found.why : "not shown";
      if (!found || found.why !== "") {
        await sleep(100);
        continue;
      }
      await this.page.touchscreen.tap(found.point.x, found.point.y);
      const answered = Date.now() + 1500;
      while (Date.now() < answered && !(await done())) await sleep(100);
    }
  }

  // A finger drawn across the page at the height of a page point, from one edge to the other.
  async sweepAt(y, seconds) {
    const left = await this.page.evaluate(() => Module.vellumPagePoint(10, 0).x);
    const right = await this.page.evaluate(() => Module.vellumPagePoint(530, 0).x);
    const steps = Math.max(2, Math.round(seconds * 30));
    await this.page.touchscreen.touchStart(left, y);
    for (let i = 1; i <= steps; ++i) {
      await this.page.touchscreen.touchMove(left + ((right - left) * i) / steps, y);
      await sleep((seconds * 1000) / steps);
    }
    await this.page.touchscreen.touchEnd();
  }

  async screenshot(file) {
    await this.page.screenshot({ path: path.join(out, file) });
  }

  // The copies into IndexedDB wait (as on a slow phone's storage) until releaseStorage().
  async holdStorage() {
    await this.page.evaluate(() => {
      const copy = Module.FS.syncfs.bind(Module.FS);
      window.vellumHeldCopies = [];
      Module.FS.syncfs = (populate, done) => {
        if (window.vellumHeldCopies) window.vellumHeldCopies.push(() => copy(populate, done));
        else copy(populate, done);
      };
    });
  }

  async releaseStorage() {
    await this.page.evaluate(() => {
      const held = window.vellumHeldCopies || [];
      window.vellumHeldCopies = null;
      held.forEach((copy) => copy());
    });
  }

  saveLog() {
    fs.writeFileSync(path.join(out, `${this.name}.log`), this.log.join("\n") + "\n");
  }

  async close() {
    this.saveLog();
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

// The dumped texts of the screen: name to text.
function textOf(dump, name) {
  const entry = (dump.texts || []).find((t) => t.name === name);
  return entry ? entry.text : null;
}

async function newPlayer(profile) {
  const game = await Game.open(profile, "new-player");
  try {
    await game.waitReady("AnonymousSignInButton", 60000);
    await game.screenshot("web-sign-in.png");
    await game.tap("AnonymousSignInButton");
    await game.tap("AcceptToSButton");
    await game.tap("NameInputField");
    // The browser's keyboard types into the page; the game takes it as typed text.
    await game.page.keyboard.type("小貓咪");
    await game.waitUntil("the typed name in the field", async () => {
      const dump = await game.dump();
      return JSON.stringify(dump.texts || []).includes("小貓咪");
    }, 10000);
    await game.tap("ConfirmNameButton");
    await game.tapUntil("SkipBackstoryButton", "the teacher", async () => (await game.locate("TeacherDialog")) !== null, 60000);
    // The greeting, then the summoning stone that gives 小滴.
    await game.tapUntil("TeacherCard", "the summoning stone", async () => game.logCount("Summon and give new cat") > 0);
    await game.waitLog("Change cat to", 30000);
    await game.tapUntil("TeacherCard", "the tickle lesson", async () => game.logCount("Tickle Cat for") > 0);
    // Three tickles: the cat listens once the hand has shown how.
    for (let i = 1; i <= 3; ++i) {
      await game.tapUntil("Cat Renderer", `tickle ${i}`, async () => game.logCount("Tickled Cat.") >= i);
    }
    await game.waitLog("Fetch Cat's thingy", 30000);
    await game.tapUntil("TeacherCard", "the sweep lesson", async () => (await game.locate("TeacherDialog")) === null);
    // From here the storage holds every copy: the game may show the lesson's 1000 cookies
    // only once they are stored, which a killed browser would otherwise lose.
    await game.holdStorage();
    // Sweep across each drop until the lesson has its three. A drop a tickle's tap caught
    // before the lesson began does not count: a tickle makes another, as a player would find.
    const end = Date.now() + 90000;
    while ((await game.locate("RewardPanel")) === null) {
      if (Date.now() > end) throw new Error("the sweep lesson did not end (no RewardPanel)");
      const drops = await game.drops();
      if (drops.length === 0) {
        console.log("  (no drop left before the lesson had its three: one more tickle)");
        const before = game.logCount("Tickled Cat.");
        await game.tapUntil("Cat Renderer", "a new drop", async () => game.logCount("Tickled Cat.") > before);
      }
      for (const drop of drops) await game.sweepAt(drop.y, 0.5);
      await sleep(300);
    }
    await game.waitReady("RewardConfirmButton", 10000);
    const unstored = (await game.dump()).serviceBalances.COOKIES;
    check(unstored < 1000, `the game showed ${unstored} cookies before the browser's storage had them`);
    await game.releaseStorage();
    await game.screenshot("web-reward.png");
    await game.tap("RewardConfirmButton");
    await game.waitLog("Tutorial: Goto CatMarket", 10000);
    let dump = null;
    await game.waitUntil("the lesson's cookies on the counter", async () => {
      dump = await game.dump();
      return dump.serviceBalances && dump.serviceBalances.COOKIES >= 1000;
    });
    check(dump.displayName === "小貓咪", `the name typed is "${dump.displayName}"`);
    const cookies = dump.serviceBalances.COOKIES;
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
    // What the game has shown is stored: a completion reaches the game only once its writes
    // are in IndexedDB, so the browser is killed at once, with no wait for the storage.
    await run("the browser killed while the game runs keeps every write the game showed", async () => {
      game.saveLog();
      const browserProcess = game.browser.process();
      const ended = new Promise((resolve) => browserProcess.once("exit", resolve));
      browserProcess.kill("SIGKILL");
      await ended;
      game = await Game.open(profile, "after-kill");
      await expectHome(game, player, cookies);
    });
    await run("a reload finds the same player with the lesson's cookies", async () => {
      game.log = [];
      await game.page.reload({ waitUntil: "load" });
      await game.waitUntil("the game starts again", () => game.request({}).then((a) => !!a.dump), 60000);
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
  console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 && results.length === 4 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
