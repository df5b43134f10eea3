// The platform on Linux and its kin.

#include "platform/directories.h"
#include "platform/native.h"
#include "platform/paths.h"
#include "platform/process.h"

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
#include <ctime>
#include <fstream>
#include <span>
#include <thread>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;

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

int openFlags(native::Access access)
{
    switch (access) {
    case native::Access::Read: return O_RDONLY | O_NONBLOCK;
    case native::Access::Update: return O_WRONLY | O_NONBLOCK;
    case native::Access::CreateNew: return O_WRONLY | O_CREAT | O_EXCL;
    }
    std::unreachable();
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
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0)
        return nullptr;
    std::FILE* const file = fdopen(descriptor, (flags & O_WRONLY) != 0 ? "wb" : "rb");
    if (file == nullptr)
        close(descriptor);
    return file;
}

std::error_code native::remove(const fs::path& path)
{
    return std::remove(path.c_str()) == 0 || errno == ENOENT ? std::error_code() : lastError();
}

std::error_code native::replace(const fs::path& from, const fs::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}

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

std::error_code native::createPrivateDirectory(const fs::path& path)
{
    return mkdir(path.c_str(), S_IRWXU) == 0 ? std::error_code() : lastError();
}

native::DirectoryHold::DirectoryHold(const fs::path& directory, Purpose /*purpose*/)
{
    // The lock is the directory's own: it outlasts a rename, and goes with the last descriptor.
    const int descriptor =
        ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat held{};
    struct stat named{};
    // Should the directory have been removed before the lock was had, the name is no longer its.
    if (fstat(descriptor, &held) != 0 || held.st_uid != geteuid()
        || flock(descriptor, LOCK_EX | LOCK_NB) != 0 || lstat(directory.c_str(), &named) != 0
        || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        close(descriptor);
        return;
    }
    handle_ = descriptor;
}

native::DirectoryHold::~DirectoryHold()
{
    if (handle_ != none)
        close(static_cast<int>(handle_));
}

std::error_code native::DirectoryHold::removeEmpty(const fs::path& directory) const
{
    return rmdir(directory.c_str()) == 0 ? std::error_code() : lastError();
}

void native::removeIfMovedAside(const fs::path& /*path*/)
{
    // Here remove() and replace() move nothing aside.
}

PathSyntax nativePaths()
{
    return posixPaths;
}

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
    if (getentropy(bytes.data(), bytes.size()) != 0)
        throw std::system_error(lastError(), "cannot get random bytes");
}

bool EndRequest::isInterrupt() const
{
    return kind == SIGINT || kind == SIGQUIT;
}

/// A thread that waits for the first of the signals, which every thread holds back from the start.
struct EndRequests::Watch {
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

EndRequest EndRequests::await()
{
    watch_->kind.wait(Watch::noRequest);
    return {watch_->kind.load()};
}

void EndRequests::endAs(EndRequest request)
{
    std::signal(request.kind, SIG_DFL);
    const sigset_t one = setOf(std::array{request.kind});
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(request.kind);
    std::_Exit(128 + request.kind); // should the signal not end the process after all
}

void prepareListeningSocket(std::uintptr_t socket)
{
    const int on = 1;
    setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

} // namespace velmira::platform
