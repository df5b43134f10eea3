import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, cpSync, mkdirSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { User, exampleTrack, launchBrowser, project, scratchFolder, startProgram } from "./harness.mjs";

// The sanitized build's program, unless scripts/test names another, such as the one scripts/run serves.
const webProgram = process.env.VELMIRA_WEB_PROGRAM || join(project, "build/test/bin/velmira-web");
const timingLine = /^Rendering time \(core \+ output writing\): \d+ms\.\n\n$/;
const oddName = `é "%1 %2<img src=x onerror=alert(1)>'`;
const roadGrey = [105, 105, 105, 255];

// Root can read anything, unless it gives that up.
const withoutPrivileges = process.getuid() === 0 ? ["setpriv", "--bounding-set=-dac_override,-dac_read_search"] : [];

describe("the page", () => {
  const folder = scratchFolder();
  let browser, program;

  before(async () => {
    cpSync(join(project, "examples"), folder, { recursive: true });
    mkdirSync(join(folder, "desert"));
    writeFileSync(join(folder, "desert/EMPTY.trk"), Buffer.alloc(1802));
    writeFileSync(join(folder, "short.TRK"), Buffer.alloc(1801));
    writeFileSync(join(folder, "short.rpl"), Buffer.alloc(100));
    writeFileSync(join(folder, `${oddName}.TRK`), exampleTrack);
    writeFileSync(Buffer.concat([Buffer.from(folder), Buffer.from("/\xff.TRK", "latin1")]), "");
    mkdirSync(join(folder, "locked"), { mode: 0 });
    for (const name of ["locked.TRK", "locked.RPL"]) writeFileSync(join(folder, name), exampleTrack, { mode: 0 });
    execFileSync("mkfifo", [join(folder, "pipe.TRK"), join(folder, "pipe.rpl")]);
    browser = await launchBrowser();
    program = await startProgram([...withoutPrivileges, webProgram, "-d", folder]);
  });

  after(async () => {
    await browser.close();
    await program.interrupt();
    chmodSync(join(folder, "locked"), 0o700);
    rmSync(folder, { recursive: true });
  });

  /** A test in a window of its own, with the example chosen, that must leave the console silent. */
  function userCan(name, steps) {
    it(name, async () => {
      const user = await User.arrive(browser, program.url);
      await user.page.fill("#trk-input", "LAKESIDE.TRK");
      await steps(user, user.page);
      assert.deepEqual(user.problems, []);
      await user.page.context().close();
    });
  }

  userCan("starts with its defaults, all in view", async (user, page) => {
    assert.equal(await page.title(), "Velmira - Mapdeck");
    assert.equal(await page.inputValue("#log-text"), "Program version: 0.4.0.0\n");
    assert.deepEqual(await page.$$eval(".bounded-input-value", (boxes) => boxes.map((box) => box.value)),
      ["0.2", "0.0", "2.0", "0.5", "0", "29", "0", "29", "32.0"]);
    assert.deepEqual(await page.locator("#left-bar > p").allTextContents(), [
      "Draw map as PNGSVG",
      "Base path:TRK / RPL relative path:",
      "Save generated files: track - terrain - flipbook",
      "Style presets:DefaultWider trackSloping rampsTraditionalSetRoad width: (0.1 - 0.5)Bridge height: " +
        "(0.0 - 0.5)Bridge relative width: (1.0 - 3.0)Banking relative height: (0.25 - 1.0)",
      "Grid? Indices?Map bounds (0 - 29):x from   to  y from   to  Pixels per tile: (8.0 - 128.0)",
      "Annotations (help)",
      "Flipbook (help)",
    ]);
    assert.deepEqual(await user.activeLinks(), []);
    assert.deepEqual(await user.imageSize(), [640, 440]);
    assert.ok(await page.$eval("#left-bar", (bar) => bar.scrollHeight <= window.innerHeight));
  });

  userCan("draws a replay and saves its track and terrain", async (user, page) => {
    await user.type("#trk-input", "SUNDAY.RPL");
    assert.match(await user.draw(), timingLine);
    assert.deepEqual(await user.imageSize(), [1024, 1024]);
    assert.equal(await page.getAttribute("body", "class"), "country-horizon");

    const track = await user.download("#save-trk-link");
    assert.deepEqual([track.name, track.bytes], ["_LAKESIDE.TRK", exampleTrack]);
    const terrain = await user.download("#save-terrain-link");
    assert.deepEqual([terrain.name, terrain.bytes], ["_LAKESI-T.TRK", Buffer.from(exampleTrack).fill(0, 0, 900)]);
  });

  userCan("uses completions chosen with the mouse", async (user, page) => {
    await user.type("#base-path-input", `${folder}/d`);
    await page.click(".ui-menu-item >> text=desert");
    await user.type("#trk-input", "e");
    await page.click(".ui-menu-item >> text=EMPTY.trk");
    assert.match(await user.draw(), timingLine);
    assert.equal(await page.getAttribute("body", "class"), "desert-horizon");
  });

  userCan("follows the base path into a folder that it cannot list", async (user) => {
    await user.paste("#base-path-input", `${folder}/locked`);
    assert.equal(await user.draw(), "File does not exist.\n");
  });

  userCan("uses the last key, pasted text and options chosen by keyboard", async (user, page) => {
    await user.type(User.box("x from "), "40");
    await user.type(User.box("y from "), "20");
    await page.locator("#grid-indices-chk").press("Space");
    await user.paste(User.box("Pixels per tile:"), "12");
    await user.draw();
    assert.deepEqual(await user.imageSize(), [12, 120]);
    assert.equal(await page.inputValue(User.box("x from ")), "29");

    await page.locator("#output-format-select").press("ArrowDown");
    await user.draw();
    assert.deepEqual(await user.imageSize(), [16, 160], "12 by 120 points");
    assert.equal(await page.inputValue(User.box("Points per tile:")), "12.0");
  });

  userCan("applies a preset at Set, and redraws in the new style", async (user, page) => {
    const besideTheRoad = () => user.pixel(9 * 32 + 16, 27 * 32 + 20);
    await page.locator("#style-preset-select").press("End");
    await user.draw();
    assert.notDeepEqual(await besideTheRoad(), roadGrey);

    await page.click(".button");
    await user.sees(User.box("Bridge height:"), "0.267");
    await user.draw();
    assert.deepEqual(await besideTheRoad(), roadGrey);
  });

  userCan("shows every failure and carries on", async (user, page) => {
    await page.fill("#flipbook-input", "T");
    for (const [file, annotations, message] of [
      ["", "", "File does not exist."],
      ["lap.dat", "", "Bad file extension (should be .TRK or .RPL, in upper or lower case)."],
      ["short.TRK", "", "Bad file size (.TRK files must have 1802 bytes)."],
      ["locked.TRK", "", "Bad file size (.TRK files must have 1802 bytes)."],
      ["locked.RPL", "", `${folder}/locked.RPL: cannot open: Permission denied`],
      ["pipe.TRK", "", `${folder}/pipe.TRK: cannot open: not a regular file`],
      ["pipe.rpl", "", `${folder}/pipe.rpl: cannot open: not a regular file`],
      ["short.rpl", "x", "No track data in RPL file."],
      ["LAKESIDE.TRK", "Car @1e999 0", "The image cannot be drawn: something in it has no finite position or size."],
    ]) {
      await page.fill("#trk-input", "LAKESIDE.TRK");
      await page.fill("#ann-input", "x");
      assert.match(await user.draw(), /^Error in defining the annotations .*Error in defining the animation .*ms\./s);
      assert.deepEqual(await user.activeLinks(), ["track", "terrain"]);

      await page.fill("#trk-input", file);
      await page.fill("#ann-input", annotations);
      assert.equal(await user.draw(), `${message}\n`);
      assert.equal(await page.getAttribute("#track-map", "src"), "static/images/failure.png");
      assert.equal(await page.getAttribute("body", "class"), "blank-horizon");
      assert.deepEqual(await user.activeLinks(), []);
    }
  });

  userCan("makes a flipbook, busy meanwhile, and drops its link afterwards", async (user, page) => {
    await page.selectOption("#output-format-select", "SVG");
    await page.fill("#flipbook-input", 'Trace :"lap.dat" ~0 0.05 {Car}');
    const [log] = await Promise.all([
      user.draw(),
      page.waitForSelector(".go-button:disabled"),
      page.waitForSelector("text=Flipbook rendering usually takes a few minutes."),
    ]);
    assert.match(log, /^Flipbook rendering complete\.\n/);
    await page.waitForSelector("text=Flipbook ready!");
    assert.deepEqual(await user.imageSize(), [1024, 1024]);

    const archive = await user.download("#save-flipbook");
    assert.equal(archive.name, "flipbook-1.zip");
    execFileSync("unzip", ["-tqq", archive.path]);

    await page.fill("#flipbook-input", "");
    await user.draw();
    assert.deepEqual(await user.activeLinks(), ["track", "terrain"]);
  });

  userCan("takes odd names for text, never for code", async (user, page) => {
    page.on("dialog", () => user.problems.push("a script ran"));
    await user.type("#trk-input", "%1");
    await page.click(".ui-menu-item:visible");
    assert.equal(await page.inputValue("#trk-input"), `${oddName}.TRK`);

    await page.fill("#ann-input", `Trace :${JSON.stringify(`${oddName}.TRK`)}`);
    assert.ok((await user.draw()).includes(`"${folder}/${oddName}.TRK" (line 1, column 1)`));
    assert.equal((await user.download("#save-terrain-link")).name, "_é _%1 -T.TRK");
  });

  userCan("draws every example of its help", async (user, page) => {
    const [help] = await Promise.all([page.waitForEvent("popup"), page.click("a[href$='#creating-flipbooks']")]);
    await help.waitForSelector("h2:target");
    await help.$$eval("img", (images) => Promise.all(images.map((image) => image.decode())));
    const examples = await help.$$eval("pre", (all) => all.map((pre) => [pre.className, pre.textContent]));
    assert.ok(examples.length >= 7);
    await help.close();

    for (const [kind, text] of examples) {
      await user.paste(kind === "flipbook" ? "#flipbook-input" : "#ann-input", text);
      assert.match(await user.draw(), kind === "flipbook" ? /^Flipbook rendering complete/ : timingLine);
    }
  });

  userCan("can be reloaded in the middle of a run", async (user, page) => {
    await page.fill("#flipbook-input", 'Trace :"lap.dat" ~0 0.05 {Car}');
    await page.click(".go-button");
    await page.waitForSelector(".alertify-log");
    await page.reload();
    await user.type("#trk-input", "LAKESIDE.TRK");
    assert.match(await user.draw(), timingLine);
  });

  it("says so when the program has ended at Ctrl+C, which leaves nothing behind", async () => {
    const temporary = scratchFolder();
    const brief = await startProgram([webProgram, "-d", folder], { env: { ...process.env, TMPDIR: temporary } });
    const user = await User.arrive(browser, brief.url);
    await user.page.fill("#trk-input", "LAKESIDE.TRK");
    assert.match(await user.draw(), timingLine);
    assert.notDeepEqual(readdirSync(temporary), []);
    assert.equal(await user.page.isVisible("#disconnected"), false);
    assert.equal((await brief.interrupt()).status, 252);
    await user.page.waitForSelector("#disconnected");
    assert.deepEqual(readdirSync(temporary), []);
    rmSync(temporary, { recursive: true });
  });
});
