/*
 * Runs the real converter on files in a scratch folder and compares its exit status, output and
 * errors with what is expected, then looks at the files it leaves. The cases go from plain
 * conversion through refused inputs and outputs to writes that fail or are interrupted.
 * Throughout, an earlier trace must stay whole unless a complete new one takes its place, and no
 * draft may be left behind.
 */
#include "support/dumps.h"
#include "support/process.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

namespace velmira::support {
namespace {

namespace fs = std::filesystem;

// Each test gets a new scratch folder, where the converter also runs, so names can be given
// without a path. The dump has two records and the trace is its expected text: three unsigned
// numbers of 32 bits, then three signed ones of 16, with tabs between and CR LF at the end.
struct Converter : testing::Test {
    Scratch scratch;
    std::string dump =
        dumpOf({{{0, 4294967295, 65536}, {-1, 0, 32767}}, {{1, 2, 3}, {-32768, 5, 6}}});
    std::string trace = "0\t4294967295\t65536\t-1\t0\t32767\r\n1\t2\t3\t-32768\t5\t6\r\n";

    Outcome convert(Texts arguments) const
    {
        arguments.insert(arguments.begin(), converterProgram);
        return run(arguments, scratch.path());
    }

    static Outcome failure(const std::string& text)
    {
        return {1, "", "velmira-traceconv: " + text + "\r\n"};
    }
};

TEST_F(Converter, WritesOneLineForEachRecordAndIgnoresTrailingBytes)
{
    // The leading dash must be taken as part of a name, not as an option. Only the last extension
    // gives way, so this becomes -lap.final.dat, while a name without one gains .dat.
    scratch.write("-lap.final.bin", dump + "trailing");
    scratch.write("none", dumpOf({}) + "trailing");

    // An empty Outcome means status 0 and not a word printed.
    EXPECT_EQ(convert({"-lap.final.bin", "none"}), Outcome{});
    EXPECT_EQ(scratch.read("-lap.final.dat"), trace);
    EXPECT_EQ(scratch.read("none.dat"), "");
}

TEST_F(Converter, MissingFilesAreToldButAreNoFailure)
{
    // A folder with a fitting name is told of as if it did not exist.
    fs::create_directory(scratch / "runs.bin");
    EXPECT_EQ(convert({}), (Outcome{0, "Please specify at least one file.\r\n"}));
    EXPECT_EQ(convert({"missing.bin", "runs.bin"}),
              (Outcome{0, "missing.bin does not exist.\r\nruns.bin does not exist.\r\n"}));
}

TEST_F(Converter, AShortDumpEndsTheRunAndLeavesItsOutputAsItWas)
{
    for (const char* name : {"first.bin", "last.bin"})
        scratch.write(name, dump);
    // The count takes 2 bytes and the first record 1120, so the cut falls just where the second
    // record begins. One good record must not be enough to leave a trace.
    scratch.write("short.bin", dump.substr(0, 1122));
    const Outcome expected = failure("short.bin: cannot decode: not enough bytes at position 1122");

    EXPECT_EQ(convert({"first.bin", "short.bin", "last.bin"}), expected);
    // There is no last.dat, as the run ends at the short dump, but first.dat was finished before
    // and stays.
    EXPECT_EQ(scratch.names(), (Texts{"first.bin", "first.dat", "last.bin", "short.bin"}));

    scratch.write("short.dat", "earlier");
    EXPECT_EQ(convert({"short.bin"}), expected);
    EXPECT_EQ(scratch.read("short.dat"), "earlier");
}

TEST_F(Converter, RefusesToWriteOverItsInputUnderAnyName)
{
    scratch.write("self.dat", dump);
    // Both names lead to one file, so comparing names alone would not show that the output is the
    // input.
    fs::create_hard_link(scratch.write("hard.bin", dump), scratch / "hard.dat");
    fs::create_symlink(scratch.write("soft.bin", dump), scratch / "soft.dat");

    for (const std::string name : {"self.dat", "hard.bin", "soft.bin"}) {
        EXPECT_EQ(convert({name}),
                  failure(name.substr(0, 4)
                          + ".dat: cannot open for writing: resource busy (file is locked as the "
                            "input)"));
        EXPECT_EQ(scratch.read(name), dump);
    }
}

constexpr const char* noDevices =
    "no device can be made here, which takes root: its cases are left out";

// What is refused is the test's own, so that a converter that writes over it anyway replaces a
// file of the scratch folder, and fails the test, rather than a device of the machine.
TEST_F(Converter, ReportsOutputsThatCannotBeWritten)
{
    fs::create_directory(scratch / "folder.dat");
    ASSERT_EQ(mkfifo((scratch / "pipe.dat").c_str(), 0600), 0);
    fs::create_symlink("pipe.dat", scratch / "linked.dat");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"folder", "Is a directory"},
        {"pipe", "not a regular file"},
        {"linked", "not a regular file"},
    };
    // Without root, the device case is left out but the others still run; the test is marked as
    // skipped only after they have been checked.
    const bool devices = scratch.makeDevice("full.dat", "/dev/full");
    if (devices)
        cases.emplace_back("full", "not a regular file");

    for (const auto& [name, reason] : cases) {
        scratch.write(name + ".bin", dump);
        EXPECT_EQ(convert({name + ".bin"}),
                  failure(name + ".dat: cannot open for writing: " + reason));
    }
    EXPECT_TRUE(fs::is_directory(scratch / "folder.dat"));
    EXPECT_TRUE(fs::is_fifo(scratch / "pipe.dat"));
    EXPECT_TRUE(fs::is_symlink(scratch / "linked.dat"));
    // Each case has its .bin and its .dat, so three cases make six names, and a draft would be one
    // more.
    EXPECT_EQ(scratch.names().size(), 2 * cases.size()) << "no draft";
    if (!devices)
        GTEST_SKIP() << noDevices;
    EXPECT_TRUE(fs::is_character_file(scratch / "full.dat"));
}

TEST_F(Converter, ReadsNoPipeOrDevice)
{
    // Opening a pipe to read normally waits for a writer, and none ever comes here, so a converter
    // that did so would hang.
    ASSERT_EQ(mkfifo((scratch / "pipe.bin").c_str(), 0600), 0);
    Texts inputs{"pipe.bin"};
    const bool devices = scratch.makeDevice("zero", "/dev/zero");
    if (devices) {
        fs::create_symlink("zero", scratch / "zero.bin");
        inputs.emplace_back("zero.bin");
    }
    for (const std::string& name : inputs)
        EXPECT_EQ(convert({name}), failure(name + ": cannot open: not a regular file"));
    EXPECT_EQ(scratch.names(), (devices ? Texts{"pipe.bin", "zero", "zero.bin"} : inputs));
    if (!devices)
        GTEST_SKIP() << noDevices;
}

TEST_F(Converter, LeavesAProtectedTraceAlone)
{
    scratch.write("lap.bin", dump);
    // The folder stays writable, so a new file could still be moved over the trace. The refusal
    // has to come from the permissions of the trace itself.
    fs::permissions(scratch.write("lap.dat", "earlier"), fs::perms::owner_read);
    Texts command{converterProgram, "lap.bin"};
    if (geteuid() == 0) // root can write anything, unless it gives that up
        command.insert(command.begin(), {"setpriv", "--bounding-set=-dac_override"});

    EXPECT_EQ(run(command, scratch.path()),
              failure("lap.dat: cannot open for writing: Permission denied"));
    EXPECT_EQ(scratch.read("lap.dat"), "earlier");
}

TEST_F(Converter, AWriteThatFailsHalfWayKeepsTheEarlierTrace)
{
    // A record of zeros takes 13 bytes, so the trace would be 13000 bytes, well past the limit of
    // 5000. Passing it raises SIGXFSZ, which ends a process by default; the message can appear
    // only if the converter outlives that signal.
    scratch.write("lap.bin", dumpOf(std::vector<PlayerPose>(1000)));
    scratch.write("lap.dat", "earlier");

    EXPECT_EQ(run({"prlimit", "--fsize=5000", converterProgram, "lap.bin"}, scratch.path()),
              failure("lap.dat: cannot write: File too large"));
    EXPECT_EQ(scratch.names(), (Texts{"lap.bin", "lap.dat"}));
    EXPECT_EQ(scratch.read("lap.dat"), "earlier");
}

TEST_F(Converter, AskedToEndRemovesItsDraftAndKeepsWhatItHasFinished)
{
    // This is the largest count that two bytes can hold, which makes each conversion long enough
    // to be interrupted.
    std::vector<PlayerPose> poses(65535);
    std::string trace;
    for (std::uint32_t index = 0; PlayerPose & pose : poses) {
        // Values in braces are worked out from left to right, so the first pose gets 4000000000
        // and 1, the second 3999999999 and 2.
        pose.position = {4'000'000'000U - index, ++index, 3'000'000'000U};
        trace += fmt::format("{}\t{}\t3000000000\t0\t0\t0\r\n", pose.position[0], index);
    }
    const std::string large = dumpOf(poses);
    constexpr int files = 20;
    const auto traceOf = [&](int file) { return scratch.read(std::to_string(file) + ".dat"); };
    Texts command{converterProgram};
    for (int file = 0; file < files; ++file)
        command.push_back(scratch.write(std::to_string(file) + ".bin", large));

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (int file = 0; file < files; ++file)
            scratch.write(std::to_string(file) + ".dat", "earlier");
        Process converter(command, scratch.path());
        // Once the first trace is replaced and a draft is there, the converter is at work on a
        // later file, which is when the signal should reach it.
        ASSERT_TRUE(eventually([&] {
            return traceOf(0) != "earlier" && platform::isFile(scratch / ".velmira-draft-0");
        }));
        kill(converter.id(), signal);
        EXPECT_EQ(converter.wait().status, 128 + signal);

        EXPECT_EQ(scratch.names().size(), 2 * files) << "no draft";
        int finished = 0;
        // Counts the complete traces from the front. A half-written one would end the count and
        // then fail below, where all the rest must still be the earlier text.
        while (finished < files && traceOf(finished) == trace)
            ++finished;
        EXPECT_GT(finished, 0);
        for (int file = finished; file < files; ++file)
            EXPECT_EQ(traceOf(file), "earlier") << file;
    }
}

} // namespace
} // namespace velmira::support
