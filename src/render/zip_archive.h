// ZIP archives of deflated entries, written one entry at a time.
#pragma once

#include "platform/directories.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmira::render {

inline constexpr std::size_t mostZipEntries = 65535;

/// Writes under a draft name: whatever the name holds stays there until finish() has succeeded,
/// and a writer that goes unfinished leaves nothing. Throws if the entries or their 4 GiB would not
/// fit, and if it is used once it has finished.
class ZipWriter {
public:
    ZipWriter(const platform::Folder& folder, const std::string& name);
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    /// An entry that holds the bytes, dated now.
    void add(std::string name, std::string_view bytes);

    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace velmira::render
