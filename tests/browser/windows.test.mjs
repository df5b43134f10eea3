// The Windows programs under Wine, run from a folder whose name no one code page can spell.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, linkSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { User, launchBrowser, project, scratchFolder, startProgram } from "./harness.mjs";

describe("the Windows programs", () => {
  const folder = scratchFolder("Trkä-Карты-地図-");
  const windowsFolder = `Z:${folder.replaceAll("/", "\\")}`;

  before(() => {
    cpSync(join(project, "build/windows/x86_64/bin"), folder, { recursive: true });
    cpSync(join(project, "examples"), join(folder, "примеры"), { recursive: true });
  });
  after(() => rmSync(folder, { recursive: true }));

  function convert(...paths) {
    const { status, stdout, stderr } = spawnSync("wine", ["velmira-traceconv.exe", ...paths], { cwd: folder, encoding: "utf8" });
    return { status, stdout, stderr };
  }

  it("convert a dump, with CR LF once", () => {
    const dump = Buffer.alloc(1122);
    dump.writeUInt16LE(1, 0);
    dump.writeUInt32LE(4294967295, 340);
    dump.writeInt16LE(-1, 364);
    writeFileSync(join(folder, "круг.bin"), dump);
    writeFileSync(join(folder, "круг.dat"), "earlier");

    const { status, stdout } = convert("нет.bin", `${windowsFolder}/круг.bin`);
    assert.deepEqual([status, stdout], [0, "нет.bin does not exist.\r\n"]);
    assert.equal(readFileSync(join(folder, "круг.dat"), "latin1"), "4294967295\t0\t0\t-1\t0\t0\r\n");

    linkSync(join(folder, "круг.bin"), join(folder, "SELF.DAT"));
    const refused = convert("SELF.DAT");
    assert.equal(refused.status, 1);
    assert.match(refused.stderr, /velmira-traceconv\.exe: SELF\.dat: [^\r]*locked[^\r]*\r\n$/);
    assert.deepEqual(readFileSync(join(folder, "SELF.DAT")), dump);
  });

  it("serve the page, draw the example and clean up at Ctrl+C", async (test) => {
    const runDirectories = () =>
      execFileSync("find", [process.env.WINEPREFIX, "-type", "d", "-name", "velmira-*"]).toString();
    const leftEarlier = runDirectories();
    const program = await startProgram(["wine", join(folder, "velmira-web.exe"), "-d", windowsFolder]);
    const browser = await launchBrowser();
    test.after(() => Promise.all([browser.close(), program.interrupt()]));
    const user = await User.arrive(browser, program.url);

    await user.type("#base-path-input", `${windowsFolder}\\п`);
    await user.page.click(".ui-menu-item >> text=примеры");
    await user.type("#trk-input", "lake");
    await user.page.click(".ui-menu-item >> text=LAKESIDE.TRK");
    await user.page.fill("#ann-input", 'Car @1 1 #red "■" {*4}');
    for (const round of ["first", "over the first one's files"]) {
      assert.match(await user.draw(), /^Rendering time/, round);
      assert.deepEqual(await user.imageSize(), [1024, 1024]);
    }
    assert.deepEqual(await user.pixel(9 * 32 + 16, 27 * 32 + 16), [105, 105, 105, 255], "the road");
    assert.deepEqual(await user.pixel(150, 890), [255, 0, 0, 255], "the caption");

    await user.page.fill("#flipbook-input", 'Trace :"../примеры/lap.dat" ~0 1 {Car "{{GAMETIME}}"}');
    assert.match(await user.draw(), /^Flipbook rendering complete/);
    execFileSync("unzip", ["-tqq", (await user.download("#save-flipbook")).path]);
    assert.deepEqual(user.problems, []);

    assert.notEqual(runDirectories(), leftEarlier);
    const { status, output } = await program.interrupt();
    assert.equal(status, 252);
    assert.match(output, /^Welcome to Velmira 0\.4\.0\.0\.\r\n([^\r\n]*\r\n){6}$/);
    assert.equal(runDirectories(), leftEarlier);
  });
});
