// Replaces and removes files that others hold open, as a download does, and removes what runs that
// have ended left; then looks at what stays, in its own folder and in a temporary directory of its
// own. Holds runs' directories where a hold fails or a directory is replaced meanwhile, and opens
// links that others plant. Prints each case that went wrong; its status is 0 if none did, and 1 if
// any did.
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/native_directories.h"
#include "platform/native_files.h"
#include "platform/native_paths.h"
#include "platform/process.h"

#include <windows.h> // must precede the other system headers

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <shellapi.h>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace native = velmira::platform::native;
using Names = std::vector<std::string>;

int failures = 0;

void expect(bool holds, const std::string& what)
{
    if (!holds) {
        std::printf("FAILED: %s\n", what.c_str());
        ++failures;
    }
}

/// What a folder holds. Wine lists no folder for a moment after a file that was moved into it and
/// marked deleted has gone; a folder that cannot be listed at all holds "(unlisted)".
Names namesIn(const fs::path& folder)
{
    for (int tries = 0; tries < 100; ++tries, Sleep(10)) {
        std::error_code error;
        Names names;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            names.push_back(native::fromPath(entry->path().filename()));
        if (!error) {
            std::ranges::sort(names);
            return names;
        }
    }
    return {"(unlisted)"};
}

std::string joined(const Names& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return "[" + text + "]";
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

/// What a file holds; "(none)" if it cannot be read.
std::string contentOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return file ? std::string(std::istreambuf_iterator<char>(file), {}) : "(none)";
}

/// A handle such as a download's, which lets others rename and delete the file meanwhile.
struct Reader {
    explicit Reader(const fs::path& path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, 0, nullptr))
    {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() { close(); }

    std::string read() const
    {
        std::string bytes(64, '\0');
        DWORD count = 0;
        SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
        if (!ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr))
            return "(unreadable)";
        bytes.resize(count);
        return bytes;
    }

    void close()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE));
    }

    HANDLE handle;
};

void setReadOnly(const fs::path& path, bool readOnly)
{
    SetFileAttributesW(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

std::string described(std::error_code error)
{
    return error ? error.message() + " (" + std::to_string(error.value()) + ")" : "no error";
}

/// A folder of the check's own and a temporary directory of its own, both emptied before each
/// case.
struct Folders {
    fs::path folder;
    fs::path temporary;

    void setTemporary(const std::wstring& path) const
    {
        SetEnvironmentVariableW(L"TMP", path.c_str()); // which GetTempPathW reads first
    }

    void empty() const
    {
        for (const fs::path& below : {folder, temporary}) {
            for (const std::string& name : namesIn(below))
                setReadOnly(below / native::toPath(name), false);
            fs::remove_all(below);
            fs::create_directory(below);
        }
    }
};

native::Directory opened(const fs::path& path)
{
    auto directory = native::Directory::open(path);
    if (!directory) {
        std::printf("cannot open %s: %s\n", path.string().c_str(),
                    directory.error().message().c_str());
        std::exit(1);
    }
    return std::move(*directory);
}

void checkReplacing(const Folders& at, const std::wstring& prefix)
{
    const std::string spelling = prefix.empty() ? "" : " spelt with \\\\?\\";
    const fs::path to = at.folder / L"map.png";

    at.empty();
    const native::Directory folder = opened(prefix + at.folder.native());
    const native::Directory aside = opened(at.temporary);
    write(to, "old");
    write(at.folder / L".draft", "new");
    {
        Reader download(to);
        const std::error_code error = folder.replace(".draft", "map.png", &aside);
        expect(!error && contentOf(to) == "new" && download.read() == "old",
               "replacing a file that is being read" + spelling + ": " + described(error));
        download.close();
        expect(namesIn(at.temporary).empty(),
               "the file replaced" + spelling
                   + " stays where it waited once closed: " + joined(namesIn(at.temporary)));
    }

    // A folder can neither replace a file nor move into itself.
    at.empty();
    const native::Directory again = opened(prefix + at.folder.native());
    write(to, "old");
    fs::create_directory(at.folder / L"sub");
    {
        Reader download(to);
        const std::error_code error = again.replace("sub", "map.png", &aside);
        expect(error && contentOf(to) == "old" && download.read() == "old",
               "the file that a folder could not replace" + spelling + " holds " + contentOf(to)
                   + ", after " + described(error));
        download.close();
        expect(contentOf(to) == "old",
               "the file that a folder could not replace" + spelling + " is gone once closed");
        expect(namesIn(at.temporary).empty(),
               "a folder that could not replace a file" + spelling
                   + " leaves where files wait: " + joined(namesIn(at.temporary)));
    }
}

/// Windows deletes no read-only file, nor does it replace one that is open.
void checkReadOnly(const Folders& at)
{
    const fs::path path = at.folder / L"map.png";
    for (const bool isOpen : {false, true}) {
        const std::string how = isOpen ? " while it is read" : "";
        at.empty();
        const native::Directory folder = opened(at.folder);
        const native::Directory aside = opened(at.temporary);
        write(path, "old");
        write(at.folder / L".draft", "new");
        setReadOnly(path, true);
        Reader download(isOpen ? path : fs::path());
        const std::error_code replaced =
            isOpen ? folder.replace(".draft", "map.png", &aside) : std::error_code();
        const std::error_code removed = folder.removeFile("map.png", &aside);
        expect(!isOpen || replaced == std::errc::permission_denied,
               "replacing a read-only file" + how + ": " + described(replaced));
        expect(removed == std::errc::permission_denied,
               "removing a read-only file" + how + ": " + described(removed));
        expect(contentOf(path) == "old", "the read-only file" + how + " holds " + contentOf(path));
        download.close();
        expect(namesIn(at.temporary).empty(),
               "a read-only file" + how
                   + " leaves where files wait: " + joined(namesIn(at.temporary)));
    }
}

void checkRemoving(const Folders& at)
{
    at.empty();
    const fs::path path = at.folder / L"window-1" / L"map.png";
    fs::create_directory(path.parent_path());
    write(path, "old");
    const native::Directory folder = opened(at.folder);
    const native::Directory window = opened(path.parent_path());
    const native::Directory aside = opened(at.temporary);
    Reader download(path);
    const std::error_code error = window.removeFile("map.png", &aside);
    expect(!error && !fs::exists(path) && download.read() == "old",
           "removing a file that is being read: " + described(error));
    expect(!folder.removeDirectory("window-1", window), "its folder could not be removed at once");
    download.close();
    expect(namesIn(at.temporary).empty(),
           "a removed file stays where it waited once closed: " + joined(namesIn(at.temporary)));

    expect(!folder.removeFile("none", &aside), "removing what is not there");
}

/// As a page's folder goes when the page closes, with or without a download under way.
void checkRemovingAFolder(const Folders& at)
{
    for (const bool isRead : {false, true}) {
        const std::string how = isRead ? " while a file in it is read" : "";
        at.empty();
        const velmira::platform::RunDirectory run(
            velmira::platform::Folder(native::fromPath(at.folder)), "velmira-", 1);
        const fs::path runPath = native::toPath(run.folder().path());
        std::optional window(run.folder().makeNumbered("window-", 1));
        velmira::platform::writeFile(*window, "map.png", "map");
        Reader download(isRead ? native::toPath(window->pathOf("map.png")) : fs::path());
        window.reset(); // as a page's folder is, as the page goes
        const bool isRemoved = run.folder().remove("window-1");
        expect(isRemoved && !fs::exists(runPath / L"window-1")
                   && !fs::exists(runPath / L"window-1-removed"),
               "removing a folder" + how + " leaves " + joined(namesIn(runPath)));
        expect(!isRead || download.read() == "map", "the download" + how + " reads on");
        download.close();
        expect(namesIn(runPath) == Names{".velmira-run"},
               "the run directory holds " + joined(namesIn(runPath)) + " once the download" + how
                   + " is closed");
    }
}

/// The C runtime's numbers, as native::open() leaves them in errno and the others give them.
void checkErrorNumbers(const Folders& at)
{
    at.empty();
    const fs::path file = at.folder / L"file";
    write(file, "");
    write(at.temporary / L"file", "");
    const native::Directory folder = opened(at.folder);
    const native::Directory root = opened(at.folder.parent_path());
    const native::Directory temporary = opened(at.temporary);
    const HANDLE alone =
        CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const auto errnoOfOpening = [](const fs::path& path, native::Access access) {
        errno = 0;
        std::FILE* const opened = native::open(path, access);
        if (opened != nullptr)
            std::fclose(opened);
        return errno;
    };
    struct Case {
        const char* what;
        int number;
        int expected;
    };
    const Case cases[] = {
        {"a missing file", errnoOfOpening(at.folder / L"none", native::Access::Read), ENOENT},
        {"a missing folder", errnoOfOpening(at.folder / L"none" / L"none", native::Access::Read),
         ENOENT},
        {"a file that exists", errnoOfOpening(file, native::Access::CreateNew), EEXIST},
        {"a file that another holds", errnoOfOpening(file, native::Access::Update), EACCES},
        {"a folder", errnoOfOpening(at.folder, native::Access::Update), EACCES},
        {"moving a missing file", folder.replace("none", "file", nullptr).value(), ENOENT},
        {"a folder that is not empty", root.removeDirectory("temporary", temporary).value(),
         ENOTEMPTY},
    };
    CloseHandle(alone);
    for (const Case& each : cases)
        expect(each.number == each.expected, std::string("the error number of ") + each.what + ": "
                                                 + std::to_string(each.number) + " for "
                                                 + std::to_string(each.expected));
}

/// Makes a run's directory in the folder as a run of the programs does, and ends as a killed one
/// does, with nothing removed.
void leaveARun(const std::wstring& folder)
{
    const velmira::platform::RunDirectory run(velmira::platform::Folder(native::fromPath(folder)),
                                              "velmira-", 1);
    write(native::toPath(run.folder().path()) / L"map.png", "left");
    TerminateProcess(GetCurrentProcess(), 0);
}

/// A run of this check that ends as a killed program does.
void runAndEnd(const fs::path& folder)
{
    std::wstring command = L"\"" + native::toPath(velmira::platform::executablePath()).native()
                           + L"\" --leave-a-run \"" + folder.native() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return expect(false, "the run that leaves its directory did not start");
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

void checkSweeping(const Folders& at)
{
    at.empty();
    const fs::path& folder = at.folder;
    runAndEnd(folder);
    expect(contentOf(folder / L"velmira-1" / L"map.png") == "left",
           "the killed run left " + joined(namesIn(folder)));
    for (const wchar_t* name :
         {L"velmira-2", L"velmira-2\\window-1", L"velmira-3-removed", L"velmira-x", L"other-3"})
        fs::create_directory(folder / name);
    write(folder / L"velmira-2" / L"window-1" / L"map.png", "the user's");
    write(folder / L"velmira-3-removed" / L".velmira-run", "posix 0 lock\n");
    write(folder / L".velmira-removed-0123456789abcdef", "left");
    write(folder / L".velmira-removed-fedcba9876543210", "left");
    setReadOnly(folder / L".velmira-removed-fedcba9876543210", true);
    write(folder / L".velmira-kept", "kept");
    velmira::platform::Folder within(native::fromPath(folder));
    velmira::platform::RunDirectory running(within, "velmira-", 4);
    write(folder / L"velmira-4" / L"map.png", "in use");

    velmira::platform::removeAbandonedDirectories(within, "velmira-", {});
    const Names kept{".velmira-kept",
                     ".velmira-removed-0123456789abcdef",
                     ".velmira-removed-fedcba9876543210",
                     "other-3",
                     "velmira-2",
                     "velmira-3-removed",
                     "velmira-4",
                     "velmira-x"};
    expect(namesIn(folder) == kept, "what a start keeps: " + joined(namesIn(folder)));
    expect(contentOf(folder / L"velmira-4" / L"map.png") == "in use",
           "the running program's map holds " + contentOf(folder / L"velmira-4" / L"map.png"));
    expect(contentOf(folder / L"velmira-2" / L"window-1" / L"map.png") == "the user's",
           "a folder that merely bears the name holds "
               + contentOf(folder / L"velmira-2" / L"window-1" / L"map.png"));
    expect((GetFileAttributesW((folder / L".velmira-removed-fedcba9876543210").c_str())
            & FILE_ATTRIBUTE_READONLY)
               != 0,
           "a read-only file that the program did not move aside has turned writable");
    running.remove();
    expect(!fs::exists(folder / L"velmira-4"), "the run directory is there after its removal");
}

/// The programs' own code calls CreateFileW through this program's imports, in which
/// createFileOrHold takes its place. At the next hold of a run's directory, atHold is called
/// first: an error that it gives fails the hold.
using Opening = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
const auto realCreateFile = reinterpret_cast<Opening>(
    reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateFileW")));
std::function<DWORD()> atHold;

HANDLE WINAPI createFileOrHold(LPCWSTR path, DWORD access, DWORD sharing,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                               HANDLE model)
{
    // What a run asks of its directory's hold, which lets others add to it; the hold of a start
    // that removes the directory shares it otherwise.
    constexpr DWORD holdAccess = FILE_ADD_FILE | FILE_READ_ATTRIBUTES;
    if (atHold && access == holdAccess && sharing == (FILE_SHARE_READ | FILE_SHARE_WRITE)) {
        if (const DWORD error = std::exchange(atHold, nullptr)(); error != ERROR_SUCCESS) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    return realCreateFile(path, access, sharing, security, disposition, flags, model);
}

/// Whether createFileOrHold has taken the place of CreateFileW.
bool standInForCreateFile()
{
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* const headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    bool isPlaced = false;
    for (auto* library =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        for (auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
             entry->u1.Function != 0; ++entry) {
            if (entry->u1.Function != reinterpret_cast<ULONG_PTR>(realCreateFile))
                continue;
            DWORD protection = 0;
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, PAGE_READWRITE,
                           &protection);
            entry->u1.Function = reinterpret_cast<ULONG_PTR>(&createFileOrHold);
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, protection, &protection);
            isPlaced = true;
        }
    }
    return isPlaced;
}

/// A hold that fails for any reason but another's hold leaves the run working, with a mark that
/// says that nothing tells whether it still runs, which no start takes for an ended run's.
void checkHoldsThatFail(const Folders& at)
{
    at.empty();
    const velmira::platform::Folder within(native::fromPath(at.folder));
    const fs::path first = at.folder / L"velmira-1";
    std::string unheld;
    {
        const velmira::platform::RunDirectory held(within, "velmira-", 1);
        unheld = contentOf(first / L".velmira-run");
    }
    expect(unheld.ends_with(" handle\n"), "a held run's mark holds " + unheld);
    unheld.replace(unheld.rfind(" handle\n"), std::string::npos, " none\n");

    for (const DWORD error : {ERROR_ACCESS_DENIED, ERROR_NOT_SUPPORTED, ERROR_INVALID_PARAMETER}) {
        const std::string how = ", when the hold fails with error " + std::to_string(error);
        atHold = [=] { return error; };
        std::optional<velmira::platform::RunDirectory> run;
        try {
            run.emplace(within, "velmira-", 1);
        } catch (const std::exception& failure) {
            expect(false, "the run does not start" + how + ": " + failure.what());
            continue;
        }
        expect(!atHold, "the run held nothing" + how);
        atHold = nullptr;
        expect(native::toPath(run->folder().path()) == first,
               "the run's directory is " + run->folder().path() + how);
        expect(contentOf(first / L".velmira-run") == unheld,
               "the mark holds " + contentOf(first / L".velmira-run") + how);
        velmira::platform::writeFile(run->folder(), "map.png", "map");
        velmira::platform::removeAbandonedDirectories(within, "velmira-", {});
        expect(contentOf(native::toPath(run->folder().pathOf("map.png"))) == "map",
               "a start removed the run's map" + how);
        run.reset();
        expect(namesIn(at.folder).empty(), "the run left " + joined(namesIn(at.folder)) + how);
    }
}

/// A run's directory that another renames away and puts another folder in the place of, between
/// its making and its hold, makes way for the next number, and the other's folder stays.
void checkHoldsOfAReplacedDirectory(const Folders& at)
{
    at.empty();
    const fs::path first = at.folder / L"velmira-1";
    atHold = [&] {
        fs::rename(first, at.folder / L"elsewhere");
        fs::create_directory(first);
        write(first / L"theirs", "theirs");
        return DWORD{ERROR_SUCCESS};
    };
    {
        const velmira::platform::RunDirectory run(
            velmira::platform::Folder(native::fromPath(at.folder)), "velmira-", 1);
        expect(!atHold, "the replaced directory was not held");
        atHold = nullptr;
        expect(native::toPath(run.folder().path()) == at.folder / L"velmira-2",
               "the run in the place of a replaced directory is " + run.folder().path());
        velmira::platform::writeFile(run.folder(), "map.png", "map");
        expect(contentOf(native::toPath(run.folder().pathOf("map.png"))) == "map",
               "what the run writes is not where its directory's path leads");
    }
    expect(!fs::exists(at.folder / L"velmira-2"), "the run's directory stays after its end");
    expect(contentOf(first / L"theirs") == "theirs" && namesIn(first).size() == 1,
           "the folder put in the run's place holds " + joined(namesIn(first)));
}

/// Runs a Unix program in the folder, which Wine starts as it starts its own but with no handle
/// that tells of its end; so waits until the test holds, for up to ten seconds.
bool runUnix(std::wstring command, const fs::path& folder, const std::function<bool()>& test)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    for (int tries = 0; tries < 1000 && !test(); ++tries)
        Sleep(10);
    return test();
}

/// A link that another plants in a folder of the programs' is not opened as what it names. Wine
/// has no call that makes links, nor removes one whose file has gone; a Unix program does both.
void checkOpeningALink(const Folders& at)
{
    at.empty();
    write(at.folder / L"mine", "mine");
    // Under Wine a link opens as what it names.
    if (!runUnix(L"/bin/ln -s mine link", at.folder,
                 [&] { return contentOf(at.folder / L"link") == "mine"; }))
        return expect(false, "no link could be planted: " + joined(namesIn(at.folder)));
    {
        const native::Directory folder = opened(at.folder);
        for (const native::Access access : {native::Access::Update, native::Access::Read}) {
            if (std::FILE* const file = folder.openFile("link", access)) {
                std::fclose(file);
                expect(false, std::string("a link was opened for ")
                                  + (access == native::Access::Read ? "reading" : "writing"));
            }
        }
    }
    expect(contentOf(at.folder / L"mine") == "mine",
           "what the link names holds " + contentOf(at.folder / L"mine"));
    expect(runUnix(L"/bin/rm link", at.folder, [&] { return namesIn(at.folder) == Names{"mine"}; }),
           "the link could not be removed: " + joined(namesIn(at.folder)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--leave-a-run") {
        int count = 0;
        wchar_t** const words = CommandLineToArgvW(GetCommandLineW(), &count);
        leaveARun(words[2]);
    }
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, base);
    const fs::path root =
        fs::path(base) / (L"files-check-" + std::to_wstring(GetCurrentProcessId()));
    const Folders at{root / L"folder", root / L"temporary"};
    fs::create_directories(at.folder);
    fs::create_directories(at.temporary);

    at.setTemporary(at.temporary.native());
    checkReplacing(at, L"");
    checkReplacing(at, L"\\\\?\\");
    checkReadOnly(at);
    checkRemoving(at);
    checkRemovingAFolder(at);
    checkErrorNumbers(at);
    checkSweeping(at);
    if (standInForCreateFile()) {
        checkHoldsThatFail(at);
        checkHoldsOfAReplacedDirectory(at);
    } else {
        expect(false, "CreateFileW is not among this program's imports");
    }
    checkOpeningALink(at);
    at.setTemporary(L"\\\\?\\" + at.temporary.native());
    checkReplacing(at, L"\\\\?\\");
    checkRemoving(at);

    at.empty();
    fs::remove_all(root);
    std::printf("%s\n", failures == 0 ? "all went as it should" : "some went wrong");
    return failures == 0 ? 0 : 1;
}
