// What the fuzzers share. Each defines fuzz(), which may throw nothing but a message for the user.
#pragma once

#include "render/render_run.h"
#include "support/scratch.h"

#include <filesystem>

namespace velmira::fuzzing {

void fuzz(std::string_view input);

/// A small map and an empty directory for it, with a short lap called "lap" in the base path.
class Trial {
public:
    drawing::RenderingParameters parameters{.xTileBounds = {9, 12},
                                            .yTileBounds = {2, 4},
                                            .tileSize = 8,
                                            .outputDirectory = scratch().folder(),
                                            .basePath =
                                                PROJECT_DIRECTORY "/tests/fuzz/seeds/trace_file"};
    drawing::RenderLog log;

    Trial() = default;
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;

    ~Trial()
    {
        for (const std::string& name : scratch().names())
            std::filesystem::remove_all(scratch() / name);
    }

    static const support::Scratch& scratch()
    {
        static const support::Scratch directory;
        return directory;
    }

    void render()
    {
        drawing::RenderingState state;
        try {
            render::renderTrackMap({"fuzz", std::string(1802, '\0')}, parameters, state, log, {});
        } catch (const std::runtime_error& error) {
            // An image may be too large to draw, but cairo must never be left to find that out.
            const std::string_view message = error.what();
            if (!message.contains("would be") && !message.contains("no finite"))
                throw;
        }
    }
};

} // namespace velmira::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmira::fuzzing::fuzz({reinterpret_cast<const char*>(data), size});
    return 0;
}
