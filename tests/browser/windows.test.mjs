// The Windows programs under Wine, from a copy of their folder below build/ whose name no one code
// page can spell. scripts/test-windows names the folder: the portable one, or its 64-bit twin where
// 32-bit code cannot run.
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { once } from "node:events";
import { copyFileSync, cpSync, existsSync, linkSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { get } from "node:http";
import { createServer } from "node:net";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { User, exampleTrack, launchBrowser, project, scratchFolder, startProgram } from "./harness.mjs";

const programs = process.env.VELMIRA_WINDOWS_PROGRAMS ?? join(project, "build/windows/velmira");
const checks = process.env.VELMIRA_WINDOWS_CHECKS ?? join(project, "build/windows/i686/tests/windows");
const wine = process.env.WINELOADER ?? "wine";

/** The fields of the program's COFF header that say what it runs on and what it can take. */
function coffHeaderOf(program) {
  const bytes = readFileSync(program);
  const header = bytes.readUInt32LE(0x3c) + 4;
  return { machine: bytes.readUInt16LE(header), characteristics: bytes.readUInt16LE(header + 18) };
}

/** 32 or 64. */
const bitsOf = (program) => ({ 0x14c: 32, 0x8664: 64 })[coffHeaderOf(program).machine];
const largeAddressAware = 0x20;

/** A dump of the player's poses, each [x, y, z, rotXZ, rotYZ, rotXY], amid bytes that do not matter. */
function dumpOf(poses) {
  const dump = Buffer.alloc(2 + 1120 * poses.length);
  dump.writeUInt16LE(poses.length, 0);
  for (let index = 0; index < poses.length; index++) {
    const record = 2 + 1120 * index;
    dump.fill(index % 251, record, record + 1120);
    poses[index].slice(0, 3).forEach((value, axis) => dump.writeUInt32LE(value, record + 338 + 4 * axis));
    poses[index].slice(3).forEach((value, axis) => dump.writeInt16LE(value, record + 362 + 2 * axis));
  }
  return dump;
}

const traceOf = (poses) => poses.map((pose) => `${pose.join("\t")}\r\n`).join("");

const entriesOf = (archive) => execFileSync("unzip", ["-Z1", archive]).toString().trim().split("\n");

const digestOf = (bytes) => createHash("sha256").update(bytes).digest("hex");

/** What a GET of the page's link, or of its image, answers. */
async function fetchOf(page, selector, attribute = "href") {
  const address = new URL(await page.getAttribute(selector, attribute), page.url());
  const response = await page.request.get(address.href);
  return { status: response.status(), digest: digestOf(await response.body()) };
}

const bits = bitsOf(join(programs, "velmira-web.exe"));

describe(`the ${bits}-bit Windows programs`, () => {
  // Below build/, not in the temporary folder, which may be mounted noexec.
  const folder = scratchFolder("Trkä-Карты-地図-", join(project, "build/windows"));
  const windowsFolder = `Z:${folder.replaceAll("/", "\\")}`;

  before(() => {
    cpSync(programs, folder, { recursive: true });
    cpSync(join(project, "examples"), join(folder, "примеры"), { recursive: true });
  });
  after(() => rmSync(folder, { recursive: true }));

  it("say that they can take 4 GiB of addresses", { skip: bits !== 32 && "64-bit programs have more" }, () => {
    for (const program of ["velmira-web.exe", "velmira-traceconv.exe"])
      assert.ok(coffHeaderOf(join(folder, program)).characteristics & largeAddressAware, program);
  });

  function convert(...paths) {
    const { status, stdout, stderr } = spawnSync(wine, ["velmira-traceconv.exe", ...paths], { cwd: folder, encoding: "utf8" });
    return { status, stdout, stderr };
  }

  it("convert a dump, with CR LF once", () => {
    const dump = dumpOf([[4294967295, 0, 0, -1, 0, 0]]);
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

  it("say in one line when they cannot hear of the session's end, and run on", () => {
    writeFileSync(join(folder, "alone.bin"), dumpOf([[1, 2, 3, 4, 5, 6]]));
    const { DISPLAY, ...withoutDisplay } = process.env; // where Wine makes no windows
    const { status, stdout, stderr } =
      spawnSync(wine, ["velmira-traceconv.exe", "alone.bin"], { cwd: folder, encoding: "utf8", env: withoutDisplay });
    assert.deepEqual({ status, stdout, stderr }, {
      status: 0, stdout: "", stderr: "velmira-traceconv.exe: cannot create the window that hears of log-off and "
        + "shut-down, which will leave files behind\r\n",
    });
    assert.equal(readFileSync(join(folder, "alone.dat"), "latin1"), "1\t2\t3\t4\t5\t6\r\n");
  });

  /** A display that is slow to answer: it tells of its first connection, and hangs up on each a while later. */
  async function stallingDisplay(onFirstConnection) {
    let connections = 0;
    for (let number = 20; ; number++) {
      const server = createServer((socket) => {
        if (connections++ === 0) onFirstConnection();
        setTimeout(() => socket.destroy(), 300);
      });
      try {
        await once(server.listen(6000 + number, "127.0.0.1"), "listening");
        return { name: `127.0.0.1:${number}`, close: () => server.close() };
      } catch (error) {
        if (error.code !== "EADDRINUSE" || number === 99) throw error;
      }
    }
  }

  it("end as Ctrl+C ends them, not with status 0, when it comes while their window is being made", async () => {
    writeFileSync(join(folder, "interrupted.bin"), dumpOf([[1, 2, 3, 4, 5, 6]]));
    // Wine's own programs start with the first program of a prefix, and take its display: started
    // by another program on the real display, they leave the stalling one to the converter.
    const server = await startProgram([wine, join(folder, "velmira-web.exe")]);
    let converter;
    const display = await stallingDisplay(() => converter.kill("SIGINT"));
    converter = spawn(wine, ["velmira-traceconv.exe", "interrupted.bin"],
      { cwd: folder, env: { ...process.env, DISPLAY: display.name }, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    converter.stderr.on("data", (piece) => (stderr += piece));
    const [status] = await once(converter, "close");
    display.close();
    await server.interrupt();
    assert.deepEqual({ status, stderr }, {
      status: 0xc000013a & 0xff, stderr: "velmira-traceconv.exe: cannot create the window that hears of log-off and "
        + "shut-down, which will leave files behind\r\n",
    });
    assert.ok(!existsSync(join(folder, "interrupted.dat")));
  });

  it("convert the largest dump exactly", () => {
    const poses = Array.from({ length: 65535 }, (_, index) => [
      Math.imul(index, 2654435761) >>> 0, index, 4294967295 - index,
      index - 32768, 32767 - index % 65536, (index * 7) % 65536 - 32768,
    ]);
    writeFileSync(join(folder, "largest.bin"), dumpOf(poses));

    assert.deepEqual(convert("largest.bin"), { status: 0, stdout: "", stderr: "" });
    assert.equal(readFileSync(join(folder, "largest.dat"), "latin1"), traceOf(poses));
  });

  it("hand back what their own code frees, as the last work ends and as a thread that worked ends, and align as asked", () => {
    const check = join(checks, "memory_check.exe");
    const { status, stdout } = spawnSync(wine, [check], { encoding: "utf8", timeout: 120_000 });
    assert.equal(status, 0, status === null ? `${stdout}and had not ended after two minutes` : stdout);
  });

  it("replace and remove files that are being read, and remove what ended runs left, leaving nothing behind", () => {
    const { status, stdout } = spawnSync(wine, [join(checks, "files_check.exe")], { encoding: "utf8", timeout: 120_000 });
    assert.equal(status, 0, status === null ? `${stdout}and had not ended after two minutes` : stdout);
  });

  describe("serve the page", () => {
    // Not into them: what a page removes meanwhile would leave find nothing to list.
    const runDirectories = () =>
      spawnSync("find", [process.env.WINEPREFIX, "-type", "d", "-name", "velmira-*", "-prune"], { encoding: "utf8" })
        .stdout.split("\n").sort().join("\n");
    const example = 'Car @1 1 #red "■" {*4}';
    let leftEarlier, program, browser, user;

    before(async () => {
      // The example lap again and again, as long as a lap trace can be.
      const rows = readFileSync(join(project, "examples/lap.dat"), "latin1").split(/(?<=\n)/);
      const lap = Array.from({ length: 65535 }, (_, index) => rows[index % rows.length]);
      writeFileSync(join(folder, "примеры/longest.dat"), lap.join(""));
      writeFileSync(join(folder, "примеры/forty-thousand.dat"), lap.slice(0, 40000).join(""));
      writeFileSync(join(folder, "примеры/six-thousand.dat"), lap.slice(0, 6000).join(""));
      writeFileSync(join(folder, "примеры/2400.dat"), lap.slice(0, 2400).join(""));
      writeFileSync(join(folder, "примеры/short.dat"), lap.slice(0, 30).join(""));
      const earlier = runDirectories().split("\n");
      program = await startProgram([wine, join(folder, "velmira-web.exe"), "-d", windowsFolder]);
      // Those of programs that have ended, its start removed.
      leftEarlier = earlier.filter((path) => !path || existsSync(path)).join("\n");
      browser = await launchBrowser();
      user = await User.arrive(browser, program.url);
    });
    after(() => Promise.all([browser.close(), program.interrupt()]));

    /** Sets all that a case depends on, whatever the one before it left. */
    async function choose({ track = "LAKESIDE.TRK", format = "PNG", tile = "32", annotations = example, flipbook = "" }) {
      await user.page.fill("#trk-input", track);
      await user.page.selectOption("#output-format-select", "PNG");
      await user.paste(User.box("Pixels per tile:"), tile);
      await user.page.selectOption("#output-format-select", format);
      await user.page.fill("#ann-input", annotations);
      await user.page.fill("#flipbook-input", flipbook);
    }

    it("complete names and draw the example", async () => {
      await user.type("#base-path-input", `${windowsFolder}\\п`);
      await user.page.click(".ui-menu-item >> text=примеры");
      await user.type("#trk-input", "lake");
      await user.page.click(".ui-menu-item >> text=LAKESIDE.TRK");
      await choose({});
      for (const round of ["first", "over the first one's files"]) {
        assert.match(await user.draw(), /^Rendering time/, round);
        assert.deepEqual(await user.imageSize(), [1024, 1024]);
      }
      assert.deepEqual(await user.pixel(9 * 32 + 16, 27 * 32 + 16), [105, 105, 105, 255], "the road");
      assert.deepEqual(await user.pixel(150, 890), [255, 0, 0, 255], "the caption");
    });

    it("draw at 128 pixels per tile", async () => {
      await choose({ tile: "128" });
      assert.match(await user.draw(), /^Rendering time/);
      assert.deepEqual(await user.imageSize(), [4096, 4096]);
      assert.deepEqual(await user.pixel(4 * (9 * 32 + 16), 4 * (27 * 32 + 16)), [105, 105, 105, 255], "the road");
      assert.deepEqual(await user.pixel(4 * 150, 4 * 890), [255, 0, 0, 255], "the caption");
    });

    it("make a flipbook", async () => {
      await choose({ flipbook: 'Trace :"lap.dat" ~0 0.05 {Car "{{GAMETIME}}"}' });
      assert.match(await user.draw(), /^Flipbook rendering complete/);
      const archive = await user.download("#save-flipbook");
      const entries = entriesOf(archive.path);
      assert.equal(entries.length, 1452, "a frame for each of 1,451 rows, and the backdrop");
      execFileSync("unzip", ["-tqq", archive.path]);
    });

    it("refuse a flipbook one entry longer than its archive holds", async () => {
      await choose({ flipbook: 'Trace :"longest.dat" ~0 0.05 {Car}' });
      assert.equal(await user.draw(),
        "The flipbook would have 65535 frames; its archive can hold 65534 beside the backdrop.\n");
    });

    it("make the archive that the Linux program makes, entry for entry", async () => {
      const linux = await startProgram([join(project, "build/release/bin/velmira-web")]);
      const listings = [];
      try {
        for (const [url, base] of [[program.url, `${windowsFolder}\\примеры`], [linux.url, join(folder, "примеры")]]) {
          const own = await User.arrive(browser, url); // a page of its own, so that this is its first draw
          await own.paste("#base-path-input", base);
          await own.page.fill("#trk-input", "LAKESIDE.TRK");
          await own.page.fill("#flipbook-input", 'Trace :"short.dat" ~0 0.05 {Car "{{GAMETIME}}"}');
          assert.match(await own.draw(), /^Flipbook rendering complete/, url);
          const archive = await own.download("#save-flipbook");
          listings.push({ name: archive.name, entries: entriesOf(archive.path) });
          assert.deepEqual(own.problems, []);
          await own.page.context().close();
        }
      } finally {
        await linux.interrupt();
      }
      const [windows, linuxListing] = listings;
      assert.deepEqual(windows, linuxListing);
      const inFolder = (name) => `${windows.name.replace(/\.zip$/, "")}/${name}`;
      const frames = Array.from({ length: 30 }, (_, index) => inFolder(`${String(index).padStart(5, "0")}.png`));
      assert.deepEqual(windows.entries, [...frames, inFolder("backdrop.png")]);
    });

    /** A page of its own, set to draw the example track with the choices given. */
    async function pageOfTheExample({ format = "PNG", annotations = "", flipbook = "" }) {
      const own = await User.arrive(browser, program.url);
      await own.paste("#base-path-input", `${windowsFolder}\\примеры`);
      await own.page.fill("#trk-input", "LAKESIDE.TRK");
      await own.page.selectOption("#output-format-select", format);
      await own.page.fill("#ann-input", annotations);
      await own.page.fill("#flipbook-input", flipbook);
      return own;
    }

    /** What a page drew: its flipbook's entries with their checksums, or its map's digest. */
    async function drawingOf(own) {
      if ((await own.page.inputValue("#flipbook-input")) === "")
        return (await fetchOf(own.page, "#track-map", "src")).digest;
      const listing = execFileSync("unzip", ["-v", (await own.download("#save-flipbook")).path]).toString();
      // Length, method, size, ratio, date, time, CRC-32 and name; the date, the time and the folder
      // of the entries are the draw's own.
      return [...listing.matchAll(/^ *(\d+) +\S+ +\d+ +\S+ +\S+ +\S+ +([0-9a-f]{8}) +[^/]+\/(\S+)$/gm)]
        .map(([, length, checksum, name]) => `${name} ${length} ${checksum}`);
    }

    it("draw in three windows at once what one draws alone, captions and all", async () => {
      const captioned = 'Trace :"lap.dat" ~0 0.05 {Car "{{GAMETIME}}"}';
      const choices = {
        flipbook: { flipbook: captioned },
        SVG: { format: "SVG", annotations: captioned.replace("~", "! ~") },
        PNG: { annotations: captioned.replace("~", "! ~") },
      };
      for (const [name, choice] of Object.entries(choices)) {
        const pages = [];
        for (let window = 0; window < 3; window++) pages.push(await pageOfTheExample(choice));
        assert.match(await pages[0].draw(), /^(Rendering time|Flipbook rendering complete)/, name);
        const alone = await drawingOf(pages[0]);
        for (let round = 0; round < 2; round++) {
          const logs = await Promise.all(pages.map((own) => own.draw()));
          for (const [window, own] of pages.entries()) {
            assert.match(logs[window], /^(Rendering time|Flipbook rendering complete)/, `${name} in window ${window}`);
            assert.deepEqual(await drawingOf(own), alone, `${name} in window ${window}, round ${round}`);
          }
        }
        for (const own of pages) {
          assert.deepEqual(own.problems, []);
          await own.page.context().close();
        }
      }
    });

    it("take a track under another case of its name for the same file", async () => {
      copyFileSync(join(project, "examples/LAKESIDE.TRK"), join(folder, "примеры/lap.trk"));
      await choose({ track: "lap.trk" });
      assert.match(await user.draw(), /^Rendering time/);
      const image = await fetchOf(user.page, "#track-map", "src");
      assert.equal(image.status, 200);

      await choose({ track: "LAP.TRK" });
      assert.match(await user.draw(), /^Rendering time/);
      assert.deepEqual([
        await fetchOf(user.page, "#save-trk-link"),
        await fetchOf(user.page, "#save-terrain-link"),
        await fetchOf(user.page, "#track-map", "src"),
      ], [
        { status: 200, digest: digestOf(exampleTrack) },
        { status: 200, digest: digestOf(Buffer.from(exampleTrack).fill(0, 0, 900)) },
        image,
      ]);
    });

    // On Linux an SVG of 160,000 cars takes 270 MB, as its PNG does: it is written as it is painted.
    const fortyThousandCars = 'Trace :"forty-thousand.dat" ! ~0 0.05 {Car}\n';

    it("draw an SVG of 400,000 cars", async () => {
      await choose({ format: "SVG", annotations: fortyThousandCars.repeat(10) });
      assert.match(await user.draw(), /^Rendering time/);
      assert.notEqual(await user.page.getAttribute("#track-map", "src"), "static/images/failure.png");
      assert.deepEqual(await user.imageSize(), [1365, 1365], "1,024 points a side, decoded whole");
    });

    /** A page of its own, ready to draw an SVG of 160,000 cars. */
    async function pageOfManyCars() {
      const own = await User.arrive(browser, program.url);
      await own.paste("#base-path-input", `${windowsFolder}\\примеры`);
      await own.page.fill("#trk-input", "LAKESIDE.TRK");
      await own.page.selectOption("#output-format-select", "SVG");
      await own.page.fill("#ann-input", fortyThousandCars.repeat(4));
      return own;
    }

    /** Pages that each start the SVG of 160,000 cars, and are reloaded 1.5 s later. */
    async function reloadDuringSvgs(count) {
      for (let reload = 0; reload < count; reload++) {
        const own = await pageOfManyCars();
        await own.page.click(".go-button");
        await sleep(1500);
        await own.page.context().close();
      }
    }

    it("stop the draws of pages reloaded during an SVG of 160,000 cars, and finish the last", async () => {
      await reloadDuringSvgs(6);
      const last = await pageOfManyCars();
      assert.match(await last.draw(), /^Rendering time/);
      assert.deepEqual(await last.imageSize(), [1365, 1365]);
      await last.page.context().close();
    });

    /** The program's resident memory once it has been at rest for 3 s, in MB. */
    async function memoryAtRest() {
      await sleep(3000);
      const status = readFileSync(`/proc/${program.pid}/status`, "latin1");
      return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
    }

    it("give back what an SVG of 160,000 cars took, finished or stopped, and all that a closed page held", async () => {
      const atStart = await memoryAtRest();
      const own = await pageOfManyCars();
      await own.page.fill("#ann-input", "");
      assert.match(await own.draw(), /^Rendering time/);
      const before = await memoryAtRest();
      await own.page.fill("#ann-input", fortyThousandCars.repeat(4));
      assert.match(await own.draw(), /^Rendering time/);
      const finished = (await memoryAtRest()) - before;

      await reloadDuringSvgs(2);
      await own.page.fill("#ann-input", "");
      assert.match(await own.draw(), /^Rendering time/);
      const stopped = (await memoryAtRest()) - before;
      await own.page.context().close();
      const closed = (await memoryAtRest()) - atStart;
      assert.ok(finished < 60 && stopped < 60 && closed < 20, `MB more: ${JSON.stringify({ finished, stopped, closed })}`);
    });

    it("end a draw that needs more memory than they can address with a message, and draw again",
      { skip: bits !== 32 && "64-bit programs have addresses for it" }, async () => {
        // Some 4,000,000 cars, which take more than 4 GiB.
        await choose({ annotations: 'Trace :"longest.dat" ! ~0 0.05 {Car}\n'.repeat(64) });
        assert.equal(await user.draw(), "There is not enough memory to draw this.\n");
        assert.equal(await user.page.getAttribute("#track-map", "src"), "static/images/failure.png");

        for (const format of ["SVG", "PNG"]) {
          await choose({ format });
          assert.match(await user.draw(), /^Rendering time/, format);
        }
        assert.deepEqual(await user.pixel(150, 890), [255, 0, 0, 255], "the caption");
      });

    /** Starts to download the link's file, and reads no more than its first piece for now. */
    async function startSlowDownload(page, selector, attribute) {
      const address = new URL(await page.getAttribute(selector, attribute), page.url());
      return new Promise((resolve, reject) => {
        get(address, (response) => {
          let received = 0;
          const digest = createHash("sha256");
          const closed = new Promise((done) => response.on("close", done));
          response.on("error", () => {}); // the end cut short, which is looked at below
          response.on("data", (piece) => {
            received += piece.length;
            digest.update(piece);
          });
          response.once("data", () => {
            response.pause();
            const length = Number(response.headers["content-length"]);
            resolve({ length, async finish() {
              response.resume();
              await closed;
              return { received, complete: response.complete, digest: digest.digest("hex") };
            }, abandon: () => response.destroy() });
          });
        }).on("error", reject);
      });
    }

    /** A page of the program's own that makes a flipbook, and starts to download its archive. */
    async function flipbookDownload(url) {
      const own = await User.arrive(browser, url);
      await own.paste("#base-path-input", `${windowsFolder}\\примеры`);
      await own.page.fill("#trk-input", "LAKESIDE.TRK");
      await own.page.fill("#flipbook-input", 'Trace :"six-thousand.dat" ~0 0.05 {Car "{{GAMETIME}}"}');
      assert.match(await own.draw(), /^Flipbook rendering complete/);
      assert.deepEqual(own.problems, []);
      return { ...(await startSlowDownload(own.page, "#save-flipbook", "href")), page: own.page };
    }

    async function assertCutShort(downloads) {
      for (const download of downloads) {
        const { received, complete } = await download.finish();
        assert.ok(!complete && received < download.length, `${received} of ${download.length} bytes`);
      }
    }

    /** What the program's run directory holds: a folder for each page that has drawn. */
    function runDirectory() {
      const earlier = leftEarlier.split("\n");
      return runDirectories().split("\n").find((path) => path && !earlier.includes(path));
    }

    /** The pages' folders, without the run's mark and what waits for downloads. */
    const runDirectoryNames = (directory = runDirectory()) =>
      readdirSync(directory).filter((name) => !name.startsWith(".")).sort();

    /** What downloads of files that have been replaced or removed since keep in the run directory. */
    const movedAside = () => readdirSync(runDirectory()).filter((name) => name.startsWith(".velmira-removed-"));

    /** Waits up to a second for the test to hold. */
    async function withinASecond(test) {
      const start = Date.now();
      while (!test() && Date.now() - start < 1000) await sleep(10);
      return test();
    }

    const startAnother = () => startProgram([wine, join(folder, "velmira-web.exe"), "-d", windowsFolder]);

    /** Starts another program and kills it, as a forced end would: gives the folder that it left. */
    async function leftByAKilledProgram() {
      const temporary = dirname(runDirectory());
      const before = readdirSync(temporary);
      await (await startAnother()).kill();
      const [left] = readdirSync(temporary).filter((name) => !before.includes(name));
      return { temporary, left };
    }

    /** Waits for the test to hold, as long as a start may take to remove what it finds. */
    async function eventually(test) {
      const start = Date.now();
      while (!test() && Date.now() - start < 60_000) await sleep(20);
      return test();
    }

    it("remove a closed page's files at once, while a download of one of them goes on to its end", async () => {
      const before = runDirectoryNames();
      const download = await flipbookDownload(program.url);
      await download.page.context().close();
      assert.ok(await withinASecond(() => runDirectoryNames().length === before.length), runDirectoryNames().join());

      const { received, complete } = await download.finish();
      assert.ok(complete && received === download.length, `${received} of ${download.length} bytes`);
      assert.deepEqual(runDirectoryNames(), before);
      assert.ok(await withinASecond(() => movedAside().length === 0), movedAside().join());
    });

    it("draw over a map that is being downloaded, whose download ends whole with the bytes it began with", async () => {
      await user.paste("#base-path-input", `${windowsFolder}\\примеры`);
      await choose({ format: "SVG", annotations: fortyThousandCars.repeat(4) });
      assert.match(await user.draw(), /^Rendering time/);
      const first = await fetchOf(user.page, "#track-map", "src");
      const download = await startSlowDownload(user.page, "#track-map", "src");

      await choose({ format: "SVG", annotations: fortyThousandCars.repeat(4) + example });
      assert.match(await user.draw(), /^Rendering time/);
      assert.notDeepEqual(await fetchOf(user.page, "#track-map", "src"), first, "the new map");
      const { received, complete, digest } = await download.finish();
      assert.ok(complete && received === download.length, `${received} of ${download.length} bytes`);
      assert.equal(digest, first.digest);
      assert.ok(await withinASecond(() => movedAside().length === 0), movedAside().join());
    });

    it("remove a closed page's folder within a second, however soon after its map appears", async () => {
      for (let attempt = 0; attempt < 20; attempt++) {
        const before = runDirectoryNames();
        const own = await User.arrive(browser, program.url);
        await own.paste("#base-path-input", `${windowsFolder}\\примеры`);
        await own.page.fill("#trk-input", "LAKESIDE.TRK");
        await own.page.fill("#ann-input", 'Trace :"2400.dat" ! ~0 0.05 {Car}');
        await own.page.click(".go-button");
        const hasMap = (name) => !before.includes(name) && existsSync(join(runDirectory(), name, "velmira-map.png"));
        while (!runDirectoryNames().some(hasMap)) await sleep(1);
        const window = runDirectoryNames().find(hasMap);
        await sleep(5 * attempt); // 0 to 95 ms after the map's file has appeared
        await own.page.context().close();
        assert.ok(await withinASecond(() => !runDirectoryNames().some((name) => name === window || name === `${window}-removed`)),
          `${window}, closed ${5 * attempt} ms after its map appeared: ${runDirectoryNames().join()}`);
      }
    });

    it("remove at start what a program killed during a download left, and keep what a running one has", async () => {
      // Found while the program is the only one running: runDirectory() takes the first new
      // directory by name, which once the others have started may be theirs.
      const own = runDirectory();
      const ownNames = runDirectoryNames(own);
      const temporary = dirname(own);
      const entries = () => readdirSync(temporary).sort();
      const before = entries();
      const added = () => entries().filter((name) => !before.includes(name));

      const killed = await startAnother();
      const download = await flipbookDownload(killed.url);
      await killed.kill();
      // Wine may keep a killed program's sockets open, and the download with them.
      download.abandon();
      const [left] = added();
      assert.deepEqual(readdirSync(join(temporary, left)).filter((name) => !name.startsWith(".velmira-removed-")).sort(),
        [".velmira-run", "window-1"], "what the killed program left");

      // Its process id may come again, and name the next one's directory.
      const next = await startAnother();
      try {
        // What ended runs left goes while the page is served.
        assert.ok(await eventually(() => added().length === 1), added().join());
        assert.deepEqual(readdirSync(join(temporary, added()[0])), [".velmira-run"], "the next program's directory");
        assert.deepEqual(runDirectoryNames(own), ownNames, "the running program's directory");
        await user.paste("#base-path-input", `${windowsFolder}\\примеры`);
        await choose({});
        assert.match(await user.draw(), /^Rendering time/);
      } finally {
        await next.interrupt();
        await download.page.context().close();
      }
      assert.deepEqual(entries(), before);
    });

    it("serve at once while a start removes what a killed program left, and stop that at Ctrl+C", async () => {
      const { temporary, left } = await leftByAKilledProgram();
      const mark = join(temporary, left, ".velmira-run");
      // Many files, and chains of folders deeper than Wine can tell the whole paths of, which stay.
      for (let file = 0; file < 20_000; ++file) writeFileSync(join(temporary, left, `${file}`), "");
      for (let chain = 0; chain < 4; ++chain)
        mkdirSync(join(temporary, left, `chain-${chain}`, ...Array(120).fill("d")), { recursive: true });
      try {
        const next = await startAnother();
        assert.ok(existsSync(mark), "the page was served before the removal ended");
        assert.equal((await next.interrupt()).status, 252);
        assert.ok(existsSync(mark), "what the start has not removed stays marked");
        assert.ok(readdirSync(join(temporary, left)).length > 4, "the removal stopped at Ctrl+C");

        const last = await startAnother();
        assert.ok(await eventually(() => readdirSync(join(temporary, left)).length === 5),
          readdirSync(join(temporary, left)).length);
        assert.equal((await last.interrupt()).status, 252);
        assert.deepEqual(readdirSync(join(temporary, left)).sort(),
          [".velmira-run", "chain-0", "chain-1", "chain-2", "chain-3"], "what Wine cannot check stays, marked");
      } finally {
        rmSync(join(temporary, left), { recursive: true, force: true });
      }
    });

    it("leave at start all that links in a killed program's folder lead to, and what only bears a run's name", async () => {
      const { temporary, left } = await leftByAKilledProgram();
      mkdirSync(join(temporary, left, "window-1"));
      writeFileSync(join(temporary, left, "window-1", "map.png"), ""); // which tells that a start has been here
      // Links to the test's own files, in the killed program's folders and beside them, and
      // folders that only bear a run's name: none of what they lead to may go.
      const outside = mkdtempSync(join(tmpdir(), "outside-"));
      try {
        mkdirSync(join(outside, "photos"));
        writeFileSync(join(outside, "photos", "1.jpg"), "photo");
        writeFileSync(join(outside, "notes"), "notes");
        const plant = (where) => {
          symlinkSync(join(outside, "photos"), join(where, "sub"));
          symlinkSync(join(outside, "notes"), join(where, "f"));
        };
        plant(join(temporary, left));
        plant(join(temporary, left, "window-1"));
        mkdirSync(join(temporary, "velmira-2024"));
        writeFileSync(join(temporary, "velmira-2024", "photo.jpg"), "photo");
        symlinkSync(join(outside, "photos"), join(temporary, "velmira-99990"));
        symlinkSync(join(outside, "photos"), join(temporary, "velmira-99991-removed"));
        symlinkSync(join(outside, "notes"), join(temporary, ".velmira-removed-x"));
        const odd = join(temporary, left, "window-1", "..\\..");
        mkdirSync(odd);
        writeFileSync(join(odd, "kept"), "");
        const intact = () => readFileSync(join(outside, "photos", "1.jpg"), "utf8") === "photo"
          && readFileSync(join(outside, "notes"), "utf8") === "notes"
          && readFileSync(join(temporary, "velmira-2024", "photo.jpg"), "utf8") === "photo";

        const other = await startAnother();
        assert.ok(await eventually(() => !existsSync(join(temporary, left, "window-1", "map.png"))));
        await other.interrupt();
        assert.ok(intact(), "the files that the links lead to, and the folder of the same name");
        assert.deepEqual(readdirSync(join(outside, "photos")), ["1.jpg"]);
      } finally {
        for (const name of ["velmira-2024", "velmira-99990", "velmira-99991-removed", ".velmira-removed-x", left])
          rmSync(join(temporary, name), { recursive: true, force: true });
        rmSync(outside, { recursive: true, force: true });
      }
    });

    it("clean up at Ctrl+C, even with downloads under way", async () => {
      // Each is more than the sockets between can hold.
      await user.paste("#base-path-input", `${windowsFolder}\\примеры`);
      await choose({ format: "SVG", annotations: fortyThousandCars });
      assert.match(await user.draw(), /^Rendering time/);
      const downloads = [
        await startSlowDownload(user.page, "#track-map", "src"),
        await flipbookDownload(program.url),
      ];
      assert.deepEqual(user.problems, []);
      assert.notEqual(runDirectories(), leftEarlier);

      const { status, output } = await program.interrupt();
      assert.equal(status, 252);
      assert.match(output, /^Welcome to Velmira 0\.4\.0\.0\.\r\n([^\r\n]*\r\n){6}$/);
      assert.equal(runDirectories(), leftEarlier);
      await assertCutShort(downloads);
    });

    it("clean up when the session ends, even with a download under way", async () => {
      const ending = await startProgram([wine, join(folder, "velmira-web.exe"), "-d", windowsFolder]);
      const downloads = [await flipbookDownload(ending.url)];
      assert.notEqual(runDirectories(), leftEarlier);

      execFileSync(wine, ["wineboot", "--end-session"]);
      const { status } = await ending.ended();
      assert.equal(status, 0xc000013a & 0xff, "STATUS_CONTROL_C_EXIT, as Wine passes it on");
      assert.equal(runDirectories(), leftEarlier);
      await assertCutShort(downloads);
    });
  });
});
