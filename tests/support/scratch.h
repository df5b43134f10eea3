// A directory for one test, and the small things that many tests ask.
#pragma once

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/stop.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace velmira::support {

using Texts = std::vector<std::string>;

inline Texts sortedNames(const std::string& directory)
{
    Texts names = platform::listDirectory(directory);
    std::erase_if(names, [](const std::string& name) { return name == "." || name == ".."; });
    std::ranges::sort(names);
    return names;
}

class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch()
    {
        // What the program rightly leaves, such as a folder that bears the mark of a run that it
        // cannot tell has ended, is the test's own all the same.
        if (temporary_.remove(platform::fileName(path())))
            return;
        std::error_code ignored;
        for (const std::string& left : {path(), path() + "-removed"})
            std::filesystem::remove_all(left, ignored);
    }

    const std::string& path() const { return folder_.path(); }
    const platform::Folder& folder() const { return folder_; }
    std::string operator/(std::string_view name) const { return folder_.pathOf(name); }

    /// Gives the path of the file. A name may lead through folders, and links.
    std::string write(std::string_view name, std::string_view bytes) const
    {
        platform::OutputFile file(*this / name);
        file.write(bytes);
        file.commit();
        return *this / name;
    }

    std::string read(std::string_view name) const { return platform::readFile(*this / name); }
    Texts names() const { return sortedNames(path()); }

    /// Makes a device here that does what one of the machine's does, such as /dev/full, so that
    /// a program that wrongly writes over it replaces a file of this folder, not of the machine.
    /// False where devices cannot be made, as by a user other than root.
    bool makeDevice(std::string_view name, const char* like) const
    {
        struct stat device{};
        return stat(like, &device) == 0 && S_ISCHR(device.st_mode)
               && mknod((*this / name).c_str(), S_IFCHR | 0600, device.st_rdev) == 0;
    }

private:
    platform::Folder temporary_{platform::temporaryDirectory()};
    platform::Folder folder_ =
        temporary_.makeNumbered("scratch-" + std::to_string(platform::processId()) + '-', 1);
};

inline std::string examplePath(std::string_view name)
{
    return platform::joinPath(PROJECT_DIRECTORY "/examples", name);
}

/// The message of what the action throws.
std::string errorOf(auto action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    } catch (const platform::Stopped& stopped) {
        return stopped.what();
    }
    return "(no error)";
}

/// Waits for something that other threads or processes bring about.
bool eventually(auto condition)
{
    for (int tries = 0; tries < 12'000 && !condition(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

inline std::string repeated(std::string_view text, std::size_t count)
{
    std::string result;
    for (; count > 0; --count)
        result += text;
    return result;
}

} // namespace velmira::support
