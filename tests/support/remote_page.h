// Plays the browser's part for a running velmira-web, where a real browser would be in the way.
#pragma once

#include "support/client.h"
#include "support/process.h"

#include <map>

namespace velmira::support {

/// velmira-web on the examples, with a temporary directory of its own; or another command that
/// runs it, such as Wine with the Windows program, with the examples' folder in its own spelling.
struct WebProgram {
    explicit WebProgram(const Texts& command = {webProgram},
                        const std::string& examples = examplePath(""));

    /// Where the program writes all that it makes, if it runs on this system.
    std::string runDirectory() const;

    Scratch temporary;
    int port = freePort();
    Process process;
};

struct DrawTexts {
    std::string track = "LAKESIDE.TRK";
    std::string annotations{};
    std::string flipbook{};
};

/// How far the archive of a flipbook under way in a window's folder has come, in bytes.
std::uint64_t draftBytes(const std::string& folder);

class RemotePage {
public:
    explicit RemotePage(int port);

    void typeTileSize(const std::string& text);

    /// "PNG" or "SVG".
    void chooseFormat(std::string_view format);

    /// Clicks, and answers for the three texts. The run must get as far as asking for them.
    void startDrawing(const DrawTexts& texts);

    /// Waits for the end of a run, and gives the log as a JavaScript literal.
    std::string awaitLog();

    std::string draw(const DrawTexts& texts);

    /// All that the program sends until it hangs up.
    Texts statementsUntilClosed();

    /// The last value of an attribute of the element with that id.
    std::string attribute(const std::string& id, const std::string& name) const;

private:
    /// Takes note of statements until one contains the text, and gives that one.
    std::string await(std::string_view text);
    std::string elementWith(const std::string& attribute, const std::string& value) const;

    Client client_;
    std::map<int, std::map<std::string, std::string>> attributes_; // by element
};

} // namespace velmira::support
