/*
 * Starts the web program on a free port and speaks to it as a page would, by reading the
 * JavaScript statements it sends and answering with events and results. The page's state is known
 * only from attributes picked out of those statements while await() reads on to the one it wants.
 * Elements are then found by such an attribute, so a statement must have been read before its
 * element can be used.
 */
#include "support/remote_page.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace velmira::support {

// The directory and the port are declared before the process, and so are ready when its command is
// put together.
WebProgram::WebProgram(const Texts& command, const std::string& examples)
    : process(
          [&] {
              Texts words = command;
              words.insert(words.end(), {"-p", std::to_string(port), "-d", examples});
              return words;
          }(),
          temporary.path())
{}

std::string WebProgram::runDirectory() const
{
    return temporary / ("velmira-" + std::to_string(process.id()));
}

std::uint64_t draftBytes(const std::string& folder)
{
    // A draft that is not there yet counts as 0 bytes: file_size then gives the largest value
    // instead of throwing.
    std::error_code ignored;
    const std::uint64_t size = std::filesystem::file_size(folder + "/.velmira-draft-0", ignored);
    return size == static_cast<std::uintmax_t>(-1) ? 0 : size;
}

RemotePage::RemotePage(int port) : client_(port)
{
    client_.upgrade();
    // Reading up to this statement notes the attributes set before it, which the first events need
    // to find their elements.
    await("$(gui.elements[0]).append(");
}

void RemotePage::typeTileSize(const std::string& text)
{
    // Of the number boxes, this one is made first.
    client_.send("event " + elementWith("class", "bounded-input-value") + " value\n" + text);
}

void RemotePage::chooseFormat(std::string_view format)
{
    client_.send("event " + elementWith("id", "output-format-select") + " selectedIndex\n"
                 + (format == "SVG" ? "1" : "0"));
}

void RemotePage::startDrawing(const DrawTexts& texts)
{
    client_.send("event " + elementWith("class", "go-button") + " click\n");
    // Each text is sent only once it is asked for, and in this order, as an answer does not say
    // which text it is.
    for (const std::string& text : {texts.track, texts.annotations, texts.flipbook}) {
        await("gui.answer(");
        client_.send("result\n" + text);
    }
}

std::string RemotePage::awaitLog()
{
    const std::string start = "$(gui.elements[" + elementWith("id", "log-text") + "]).val(";
    const std::string statement = await(start);
    // Takes off the start and the closing bracket, so that ...val("done") gives "done" with its
    // quotes.
    return statement.substr(start.size(), statement.size() - start.size() - 1);
}

std::string RemotePage::draw(const DrawTexts& texts)
{
    startDrawing(texts);
    return awaitLog();
}

Texts RemotePage::statementsUntilClosed()
{
    Texts statements;
    while (std::optional<std::string> statement = client_.receive())
        statements.push_back(std::move(*statement));
    return statements;
}

std::string RemotePage::attribute(const std::string& id, const std::string& name) const
{
    return attributes_.at(std::stoi(elementWith("id", id))).at(name);
}

std::string RemotePage::await(std::string_view text)
{
    while (const std::optional<std::string> statement = client_.receive()) {
        int element = 0;
        std::array<char, 100> name{};
        std::array<char, 100> value{};
        // At most 99 characters are taken, which leaves room for the closing zero.
        if (std::sscanf(statement->c_str(), R"($(gui.elements[%d]).attr("%99[^"]","%99[^"])",
                        &element, name.data(), value.data())
            == 3)
            attributes_[element][name.data()] = value.data();
        if (statement->contains(text))
            return *statement;
    }
    throw std::runtime_error("the program hung up");
}

std::string RemotePage::elementWith(const std::string& attribute, const std::string& value) const
{
    // The map goes by element number, so of several matches the lowest number is found.
    for (const auto& [element, attributes] : attributes_) {
        if (attributes.contains(attribute) && attributes.at(attribute) == value)
            return std::to_string(element);
    }
    throw std::runtime_error("no element has the " + attribute + ' ' + value);
}

} // namespace velmira::support
