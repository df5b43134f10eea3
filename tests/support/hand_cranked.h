// A window without a browser: the test says what the page reports, and reads what it is sent.
#pragma once

#include "gui/element.h"
#include "support/scratch.h"

#include <sstream>

namespace velmira::support {

class HandCranked : gui::Connection {
public:
    Scratch files;
    gui::Publications publications;
    gui::Window window{*this, publications, files.folder()};
    std::deque<std::string> incoming;
    Texts errors;
    std::stop_source pageGoes; // asked once the test says that the page has gone

    /// Handles the messages, and gives the statements sent since the last time.
    Texts crank(const Texts& messages = {})
    {
        window.network().perform([] {});
        incoming.insert(incoming.end(), messages.begin(), messages.end());
        window.handleEvents([&](const std::string& error) { errors.push_back(error); });
        return std::exchange(sent_, {});
    }

private:
    std::stop_token pageGone() const override { return pageGoes.get_token(); }

    void send(std::string message) override
    {
        std::istringstream statements(message);
        for (std::string statement; std::getline(statements, statement, gui::endOfStatement);)
            sent_.push_back(statement);
    }

    std::optional<std::string> receive() override
    {
        if (incoming.empty())
            return std::nullopt;
        std::string message = incoming.front();
        incoming.pop_front();
        return message;
    }

    Texts sent_;
};

} // namespace velmira::support
