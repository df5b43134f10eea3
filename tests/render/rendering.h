// A render of the example track into a scratch directory.
#pragma once

#include "annotation_language/readers.h"
#include "render/render_run.h"
#include "support/images.h"
#include "support/process.h"

#include <gmock/gmock.h>

namespace velmira::render {

// GoogleTest makes a new one for each test, so changes to the members do not reach the next test.
// The scratch directory has to be declared before the parameters, whose initializer asks for its
// folder.
struct Rendering : testing::Test {
    support::Scratch scratch;
    NamedTrack track{"LAKESIDE", platform::readFile(support::examplePath("LAKESIDE.TRK"))};
    drawing::RenderingParameters parameters{.outputDirectory = scratch.folder(),
                                            .basePath = support::examplePath("")};
    drawing::RenderingState state;
    drawing::RenderLog log;
    std::stop_source stop;

    drawing::PostRenderInfo render(const std::string& annotations = "",
                                   const std::string& flipbook = "")
    {
        using namespace annotation_language;
        log.clear();
        parameters.annotations = readAnnotationDefinitions(annotations, parameters, log, {});
        parameters.flipbookDefinitions = readAnimationDefinitions(flipbook, parameters, log, {});
        // Readers report problems in the log, so it must still be empty here, before the render
        // adds its own line.
        EXPECT_EQ(log, "");
        return renderTrackMap(track, parameters, state, log, stop.get_token());
    }

    support::Bitmap image(const std::string& annotations = "")
    {
        // Needs the output type to be PNG, since the file is decoded as one.
        return support::readPng(render(annotations).postRenderImagePath);
    }
};

} // namespace velmira::render
