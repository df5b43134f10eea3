// The platform on Linux and its kin.

#include "platform/directories.h"
#include "platform/native_directories.h"
#include "platform/native_files.h"
#include "platform/native_memory.h"
#include "platform/native_paths.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <span>
#include <thread>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;

// Wraps the POSIX calls for files, directories, run marks, signals and process facts, turning
// errno into error codes, null files or empty optionals. Directory holds an open descriptor and
// works on names relative to it, after isPlainName() has refused what could lead elsewhere.
// RunMark creates or takes over a file in such a directory and tries to lock it. EndRequests
// blocks the end signals before its thread starts; that thread passes the first one on through a
// stop token and an atomic.
std::error_code lastError()
{
    return {errno, std::generic_category()};
}

constexpr std::array endSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP};

sigset_t setOf(std::span<const int> signals)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : signals)
        sigaddset(&set, signal);
    return set;
}

// Update leaves existing content in place, as it asks for no O_TRUNC; CreateNew fails if the name
// exists, even as a dangling link. O_NONBLOCK keeps an open from waiting for the other end of a
// FIFO.
int openFlags(native::Access access)
{
    switch (access) {
    case native::Access::Read: return O_RDONLY | O_NONBLOCK;
    case native::Access::Update: return O_WRONLY | O_NONBLOCK;
    case native::Access::CreateNew: return O_WRONLY | O_CREAT | O_EXCL;
    }
    std::unreachable();
}

/// A C runtime's file for a descriptor, which it then owns; null if there is none.
std::FILE* fileOf(int descriptor, bool writes)
{
    if (descriptor < 0)
        return nullptr;
    std::FILE* const file = fdopen(descriptor, writes ? "wb" : "rb");
    // fdopen takes the descriptor over only when it succeeds, so after a failure it would leak if
    // left open.
    if (file == nullptr)
        close(descriptor);
    return file;
}

} // namespace

fs::path native::toPath(std::string_view text)
{
    return text;
}

std::string native::fromPath(const fs::path& path)
{
    return path.native();
}

std::FILE* native::open(const fs::path& path, Access access)
{
    const int flags = openFlags(access);
    return fileOf(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666),
                  (flags & O_WRONLY) != 0);
}

// Pipes, devices and directories yield nothing, as does a failing fstat, so the 0 of an empty file
// stays distinct from having no size.
std::optional<std::uint64_t> native::regularFileSize(std::FILE* file)
{
    struct stat status{};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_size;
}

std::optional<FileIdentity> native::identityOf(const fs::path& path)
{
    struct stat status{};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity(status.st_dev, status.st_ino);
}

std::optional<FileIdentity> native::identityOf(std::FILE* file)
{
    struct stat status{};
    if (fstat(fileno(file), &status) != 0)
        return std::nullopt;
    return FileIdentity(status.st_dev, status.st_ino);
}

bool native::hasDotEntries(const fs::path& /*directory*/)
{
    return true;
}

// Refuses a link in a directory that everyone may write, unless the link belongs to the effective
// user or to the directory's owner. In a directory of mode 1777 owned by root, user 1000 may
// follow links of user 1000 and of root, but not one of user 1001. A link that cannot be examined
// counts as followable, a directory that cannot be examined does not.
bool native::mayFollow(const fs::path& link)
{
    // As the kernel's rule for opening through links in directories that everyone may write.
    struct stat linkStatus{};
    struct stat directoryStatus{};
    if (lstat(link.c_str(), &linkStatus) != 0)
        return true;
    const fs::path directory = link.has_parent_path() ? link.parent_path() : fs::path(".");
    if (stat(directory.c_str(), &directoryStatus) != 0)
        return false;
    return (directoryStatus.st_mode & S_IWOTH) == 0 || linkStatus.st_uid == geteuid()
           || linkStatus.st_uid == directoryStatus.st_uid;
}

void native::copyPermissions(std::FILE* from, std::FILE* to)
{
    struct stat status{};
    // st_mode holds the file type too; the mask leaves the permission, set-ID and sticky bits, so
    // 0100644 becomes 0644.
    if (fstat(fileno(from), &status) == 0)
        fchmod(fileno(to), status.st_mode & 07777);
}

namespace {

/// Whether a name is that of an entry of the directory itself.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && !name.contains('/')
           && !name.contains('\0');
}

// The system calls need a terminating null, which a string_view does not promise.
std::string nameText(std::string_view name)
{
    return std::string(name);
}

std::error_code failure(int error)
{
    return {error, std::generic_category()};
}

std::optional<FileIdentity> identityOfStatus(const struct stat& status)
{
    return FileIdentity(status.st_dev, status.st_ino);
}

} // namespace

std::expected<native::Directory, std::error_code> native::Directory::open(const fs::path& path)
{
    // O_DIRECTORY makes anything but a directory fail. Links in the path are followed here,
    // whereas openDirectory() refuses a name that is one.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(lastError());
    return Directory(descriptor, fromPath(path));
}

native::Directory::~Directory()
{
    if (handle_ != none)
        close(static_cast<int>(handle_));
}

std::vector<native::Listed> native::Directory::list() const
{
    std::vector<Listed> entries;
    // closedir also closes the descriptor under the listing, so it gets a duplicate and handle_
    // stays open for later calls.
    const int descriptor = dup(static_cast<int>(handle_));
    if (descriptor < 0)
        return entries;
    DIR* const listing = fdopendir(descriptor);
    if (listing == nullptr) {
        close(descriptor);
        return entries;
    }
    rewinddir(listing); // the descriptor shares its place with the one it copies
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the listing is this call's alone
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!isPlainName(name))
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        // Some file systems leave the type unknown; then kindOf() asks for it, at the cost of one
        // more call per entry.
        if (entry->d_type == DT_UNKNOWN)
            isDirectory = kindOf(name) == Kind::Directory;
        entries.push_back({nameText(name), isDirectory});
    }
    closedir(listing);
    return entries;
}

std::error_code native::Directory::makeDirectory(std::string_view name) const
{
    if (!isPlainName(name))
        return failure(EINVAL);
    return mkdirat(static_cast<int>(handle_), nameText(name).c_str(), S_IRWXU) == 0
               ? std::error_code()
               : lastError();
}

std::expected<native::Directory, std::error_code>
native::Directory::openDirectory(std::string_view name) const
{
    if (!isPlainName(name))
        return std::unexpected(failure(EINVAL));
    const int descriptor = openat(static_cast<int>(handle_), nameText(name).c_str(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(lastError());
    // Owns the descriptor from here on, so the refusal below closes it too.
    Directory opened(descriptor, path_ + '/' + nameText(name));
    // Nor one of another file system that is mounted there.
    struct stat outer{};
    struct stat inner{};
    if (fstat(static_cast<int>(handle_), &outer) != 0 || fstat(descriptor, &inner) != 0
        || outer.st_dev != inner.st_dev)
        return std::unexpected(failure(EXDEV));
    return opened;
}

std::FILE* native::Directory::createFile(std::string_view name) const
{
    if (!isPlainName(name)) {
        errno = EINVAL;
        return nullptr;
    }
    return fileOf(openat(static_cast<int>(handle_), nameText(name).c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666),
                  true);
}

std::FILE* native::Directory::openFile(std::string_view name, Access access) const
{
    if (!isPlainName(name)) {
        errno = EINVAL;
        return nullptr;
    }
    const int flags = openFlags(access);
    return fileOf(openat(static_cast<int>(handle_), nameText(name).c_str(),
                         flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666),
                  (flags & O_WRONLY) != 0);
}

// A name that is already gone counts as removed, so a repeated call succeeds. errno is looked at
// only after unlinkat has failed, since success may leave an old value in it.
std::error_code native::Directory::removeFile(std::string_view name,
                                              const Directory* /*aside*/) const
{
    if (!isPlainName(name))
        return failure(EINVAL);
    // Unlinking a link removes the link, and an open file goes once it is closed.
    return unlinkat(static_cast<int>(handle_), nameText(name).c_str(), 0) == 0 || errno == ENOENT
               ? std::error_code()
               : lastError();
}

std::error_code native::Directory::removeDirectory(std::string_view name,
                                                   const Directory& which) const
{
    if (!isPlainName(name))
        return failure(EINVAL);
    // Two empty optionals compare equal, so the directory must first prove to have an identity;
    // otherwise a missing name would match one that cannot be examined. Another directory now
    // standing under the name is reported as ENOENT.
    if (!which.identity() || identityOf(name) != which.identity())
        return failure(ENOENT);
    return unlinkat(static_cast<int>(handle_), nameText(name).c_str(), AT_REMOVEDIR) == 0
               ? std::error_code()
               : lastError();
}

// RENAME_NOREPLACE has the kernel check and rename in one step, so an existing target fails with
// EEXIST and keeps its content. A file system without support for the flag gives EINVAL.
std::error_code native::Directory::rename(std::string_view from, std::string_view to) const
{
    if (!isPlainName(from) || !isPlainName(to))
        return failure(EINVAL);
    const int descriptor = static_cast<int>(handle_);
    return renameat2(descriptor, nameText(from).c_str(), descriptor, nameText(to).c_str(),
                     RENAME_NOREPLACE)
                   == 0
               ? std::error_code()
               : lastError();
}

// An existing target is replaced in one step: whoever opens it finds the old file or the new one,
// not a gap.
std::error_code native::Directory::replace(std::string_view from, std::string_view to,
                                           const Directory* /*aside*/) const
{
    if (!isPlainName(from) || !isPlainName(to))
        return failure(EINVAL);
    const int descriptor = static_cast<int>(handle_);
    return renameat(descriptor, nameText(from).c_str(), descriptor, nameText(to).c_str()) == 0
               ? std::error_code()
               : lastError();
}

// A link is reported as Link whatever it points to, since the call does not follow it. None stands
// for a refused name and a failed look-up as well as for a missing entry.
native::Kind native::Directory::kindOf(std::string_view name) const
{
    struct stat status{};
    if (!isPlainName(name)
        || fstatat(static_cast<int>(handle_), nameText(name).c_str(), &status, AT_SYMLINK_NOFOLLOW)
               != 0)
        return Kind::None;
    if (S_ISREG(status.st_mode))
        return Kind::File;
    if (S_ISDIR(status.st_mode))
        return Kind::Directory;
    return S_ISLNK(status.st_mode) ? Kind::Link : Kind::Other;
}

std::optional<FileIdentity> native::Directory::identityOf(std::string_view name) const
{
    struct stat status{};
    if (!isPlainName(name)
        || fstatat(static_cast<int>(handle_), nameText(name).c_str(), &status, AT_SYMLINK_NOFOLLOW)
               != 0)
        return std::nullopt;
    return identityOfStatus(status);
}

std::optional<FileIdentity> native::Directory::identity() const
{
    struct stat status{};
    if (fstat(static_cast<int>(handle_), &status) != 0)
        return std::nullopt;
    return identityOfStatus(status);
}

bool native::Directory::isOwn() const
{
    struct stat status{};
    return fstat(static_cast<int>(handle_), &status) == 0 && status.st_uid == geteuid();
}

namespace {

/// Whose hold counts for a run, and whether there is one.
std::string markText(bool isHeld)
{
    // For user 1000 with a hold this gives "posix 1000 lock" and a line feed, 16 bytes. takeOver()
    // compares all of them, so writer and reader must share this text.
    return "posix " + std::to_string(geteuid()) + (isHeld ? " lock\n" : " none\n");
}

} // namespace

// Has three outcomes: a mark that is held; a mark without a hold, where the file cannot be
// created, locked, shown to be the user's own or written in full; and nothing, where someone else
// has the lock already. O_EXCL refuses a mark file that exists, so a second call for the same
// directory gets one without a hold.
std::optional<native::RunMark> native::RunMark::take(const Directory& run)
{
    const int descriptor =
        openat(static_cast<int>(run.handle_), nameText(name).c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (descriptor < 0)
        return RunMark(none, false); // unmarked, it is nobody's to remove
    RunMark mark(descriptor, false);
    // Some file systems lock nothing, or lock only what is open for writing, and on some the
    // files show another owner. A run there still runs, but is marked as one without a hold.
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        struct stat status{};
        mark.isHeld_ = run.isOwn() && fstat(descriptor, &status) == 0 && status.st_uid == geteuid();
    } else if (errno == EWOULDBLOCK) {
        return std::nullopt;
    }
    const std::string text = markText(mark.isHeld_);
    if (::write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        mark.isHeld_ = false;
    return mark;
}

std::optional<native::RunMark> native::RunMark::takeOver(const Directory& run)
{
    const int descriptor = openat(static_cast<int>(run.handle_), nameText(name).c_str(),
                                  O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    RunMark mark(descriptor, false);
    struct stat status{};
    std::array<char, 64> text{};
    const std::string expected = markText(true);
    // pread asks for up to 64 bytes though fewer are expected, so that a file with more after the
    // text gives a larger count and is refused. The lock comes last, so a file that fails an
    // earlier check is not locked even briefly; LOCK_NB returns at once if a run still holds it.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()
        || pread(descriptor, text.data(), text.size(), 0) != static_cast<ssize_t>(expected.size())
        || std::string_view(text.data(), expected.size()) != expected
        || flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    mark.isHeld_ = true;
    return mark;
}

// The lock belongs to the open file, so closing its last descriptor releases it.
native::RunMark::~RunMark()
{
    if (handle_ != none)
        close(static_cast<int>(handle_));
}

PathSyntax nativePaths()
{
    return posixPaths;
}

// The first variable that is set and not empty wins, even if it names no directory; then this
// throws rather than try the next. With TMPDIR empty and TMP set to /var/tmp, the result is
// /var/tmp.
std::string temporaryDirectory()
{
    // As elsewhere, a variable that is set but empty counts as not set.
    std::string path = "/tmp";
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe): nobody sets any
        if (value != nullptr && *value != '\0') {
            path = value;
            break;
        }
    }
    std::error_code error;
    if (!fs::is_directory(path, error))
        throw std::system_error(error ? error : std::make_error_code(std::errc::not_a_directory),
                                "cannot find the temporary directory " + path);
    return path;
}

CommandLine startProcess(int argc, char** argv)
{
    // With these signals ignored, a write to a closed pipe fails with EPIPE and one past the file
    // size limit with EFBIG. Programs started by exec inherit this.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    native::prepareAllocator();
    if (argc == 0)
        return {};
    return {std::string(fileName(argv[0])), {argv + 1, argv + argc}};
}

bool print(Stream stream, std::string_view text)
{
    std::FILE* const file = stream == Stream::Output ? stdout : stderr;
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

std::string executablePath()
{
    return fs::read_symlink("/proc/self/exe").native();
}

std::int64_t processId()
{
    return getpid();
}

std::chrono::nanoseconds processCpuTime()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// Counts the resident pages that belong to no file: 1200 in memory, 800 of them of files, at 4096
// bytes each give 400 * 4096 = 1638400. Unreadable figures give 0, as does a file share above the
// total, which would wrap round in the unsigned subtraction.
std::uint64_t native::residentBytes()
{
    std::ifstream statm("/proc/self/statm"); // in pages: all, those in memory, those of files
    std::uint64_t pages = 0;
    std::uint64_t resident = 0;
    std::uint64_t ofFiles = 0;
    if (!(statm >> pages >> resident >> ofFiles) || ofFiles > resident)
        return 0;
    return (resident - ofFiles) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

void fillRandomly(std::span<std::byte> bytes)
{
    // getentropy fills at most 256 bytes per call and fails for more, so a longer buffer throws.
    if (getentropy(bytes.data(), bytes.size()) != 0)
        throw std::system_error(lastError(), "cannot get random bytes");
}

bool EndRequest::isInterrupt() const
{
    return kind == SIGINT || kind == SIGQUIT;
}

/// A thread that waits for the first of the signals, which every thread holds back from the start.
struct EndRequests::Watch {
    // Blocks first and starts the thread second: a new thread inherits the mask, so those made
    // from here on leave these signals to sigwait. A thread that existed earlier could still be
    // ended by one.
    Watch()
    {
        const sigset_t signals = setOf(endSignals);
        pthread_sigmask(SIG_BLOCK, &signals, &heldBefore);
        thread = std::thread([this] { awaitTheFirst(); });
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    ~Watch()
    {
        // A signal of our own wakes the thread, unless one has come already and it has ended.
        isEnding = true;
        // isEnding is set before the signal goes out, so the thread can tell this wake-up from a
        // real request. pthread_kill reaches that thread alone.
        if (kind.load() == noRequest)
            pthread_kill(thread.native_handle(), endSignals.front());
        thread.join();
        // One that has come meanwhile now ends the program, as it would have done without us.
        pthread_sigmask(SIG_SETMASK, &heldBefore, nullptr);
    }

    void awaitTheFirst()
    {
        const sigset_t signals = setOf(endSignals);
        int received = 0;
        sigwait(&signals, &received);
        if (isEnding)
            return;
        // kind is set before the stop is requested, so that whoever sees the token stopped finds
        // the request there. Stop callbacks run on this thread inside request_stop(), before
        // await() is notified.
        kind = received;
        stop.request_stop();
        kind.notify_all();
    }

    static constexpr int noRequest = 0; // no signal has the number 0

    sigset_t heldBefore{};
    std::atomic<bool> isEnding = false;
    std::atomic<int> kind = noRequest;
    std::stop_source stop;
    std::thread thread; // last, so that it starts once the rest is ready
};

EndRequests::EndRequests() : watch_(std::make_unique<Watch>()) {}

EndRequests::~EndRequests() = default;

std::stop_token EndRequests::stopToken() const
{
    return watch_->stop.get_token();
}

// Returns at once if a request has come already, and gives the same one at each call, since kind
// is not reset.
EndRequest EndRequests::await()
{
    watch_->kind.wait(Watch::noRequest);
    return {watch_->kind.load()};
}

// The order matters: default action first, then unblock, then raise. raise() reaches the calling
// thread, so that thread's mask is the one to open; a signal already pending takes effect at the
// unblocking. The parent then sees a death by signal or, failing that, an exit status such as 143
// for SIGTERM, which is 128 + 15.
void EndRequests::endAs(EndRequest request)
{
    std::signal(request.kind, SIG_DFL);
    const sigset_t one = setOf(std::array{request.kind});
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(request.kind);
    std::_Exit(128 + request.kind); // should the signal not end the process after all
}

// On Linux the option lets bind() succeed while connections of a former run linger in TIME_WAIT,
// yet not while another socket listens on the port. It must be set before bind().
void prepareListeningSocket(std::uintptr_t socket)
{
    const int on = 1;
    setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

} // namespace velmira::platform
