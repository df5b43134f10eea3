// Starts velmira-web and works its page as a user would.
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readFileSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout } from "node:timers/promises";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const project = fileURLToPath(new URL("../..", import.meta.url));
export const exampleTrack = readFileSync(join(project, "examples/LAKESIDE.TRK"));

export const scratchFolder = (prefix = "scratch-", within = tmpdir()) => mkdtempSync(join(within, prefix));

export function launchBrowser() {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  // In the C locale Chromium cannot save a file whose name is not ASCII.
  return chromium.launch({ executablePath, env: { ...process.env, LC_ALL: "C.UTF-8" } });
}

async function freePort() {
  const probe = createServer().listen(0, "127.0.0.1");
  await once(probe, "listening");
  const { port } = probe.address();
  await once(probe.close(), "close");
  return port;
}

function isListening(port) {
  const socket = connect(port, "127.0.0.1");
  return once(socket, "connect").then(() => !!socket.destroy(), () => false);
}

/** Gives the program's address, and a way to interrupt it and learn how it ended. */
export async function startProgram([command, ...words], options = {}) {
  const port = await freePort();
  const child = spawn(command, [...words, "-p", port], { stdio: ["ignore", "pipe", "inherit"], ...options });
  const exit = once(child, "exit");
  let output = "";
  child.stdout.on("data", (piece) => (output += piece));
  while (!(await isListening(port))) {
    if (child.exitCode !== null) throw new Error(`${command} ended with ${child.exitCode}`);
    await setTimeout(20);
  }
  return {
    url: `http://localhost:${port}/`,
    pid: child.pid,
    /** A program that hangs is killed after a minute, so that the tests go on and say so. */
    async ended() {
      const waiting = new AbortController();
      setTimeout(60_000, undefined, { signal: waiting.signal, ref: false })
        .then(() => child.kill("SIGKILL"), () => {});
      const [status, signal] = await exit;
      waiting.abort();
      if (signal === "SIGKILL") throw new Error(`${command} had not ended a minute after it was asked to`);
      return { status, output };
    },
    interrupt() {
      child.kill("SIGINT");
      return this.ended();
    },
    /** Ends it as SIGKILL does, which leaves it no time to clean up. */
    async kill() {
      child.kill("SIGKILL");
      await exit;
    },
  };
}

export class User {
  /** What the browser's console complained of. */
  problems = [];

  static async arrive(browser, url) {
    const user = new User();
    const context = await browser.newContext({
      viewport: { width: 1366, height: 657 }, // what a window of 1366 by 768 leaves
      permissions: ["clipboard-read", "clipboard-write"],
    });
    context.setDefaultTimeout(120_000);
    user.page = await context.newPage();
    user.page.on("pageerror", (error) => user.problems.push(error.message));
    user.page.on("console", (message) => user.problems.push(message.text()));
    await user.page.goto(url);
    await user.sees(User.box("Banking relative height:"), "0.5");
    return user;
  }

  static box(label) {
    return `xpath=(//span[.="${label}"]/following::input)[1]`;
  }

  /** Waits until a control holds the value. */
  async sees(selector, value) {
    const control = await this.page.locator(selector).elementHandle();
    await this.page.waitForFunction(([element, text]) => element.value === text, [control, value]);
  }

  async type(selector, text) {
    await this.page.focus(selector);
    await this.page.keyboard.press("Control+A");
    await this.page.keyboard.press("Backspace");
    await this.page.keyboard.type(text);
  }

  async paste(selector, text) {
    await this.page.evaluate((clip) => navigator.clipboard.writeText(clip), text);
    await this.type(selector, "");
    await this.page.keyboard.press("Control+V");
  }

  /** Clicks "Draw map" and gives the log of that run. */
  async draw() {
    await this.page.$eval("#log-text", (log) => (log.value = ""));
    await this.page.click(".go-button");
    await this.page.waitForFunction(() => document.querySelector("#log-text").value !== "");
    return this.page.inputValue("#log-text");
  }

  imageSize() {
    return this.page.$eval("#track-map", async (image) => {
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    });
  }

  /** Red, green, blue and alpha. */
  pixel(x, y) {
    return this.page.$eval("#track-map", async (image, [left, top]) => {
      await image.decode();
      const context = new OffscreenCanvas(1, 1).getContext("2d");
      context.drawImage(image, -left, -top, image.naturalWidth, image.naturalHeight);
      return [...context.getImageData(0, 0, 1, 1).data];
    }, [x, y]);
  }

  activeLinks() {
    return this.page.$$eval("a[id][href]", (links) => links.map((link) => link.textContent));
  }

  async download(selector) {
    const [download] = await Promise.all([this.page.waitForEvent("download"), this.page.click(selector)]);
    const path = await download.path();
    return { name: download.suggestedFilename(), path, bytes: readFileSync(path) };
  }
}
