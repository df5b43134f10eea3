// JavaScript made from templates. No argument can become code, or a placeholder for a later one.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmira::gui {

/// Code, as opposed to text.
struct JavaScript {
    std::string code;
};

/// A string literal. What is not UTF-8 in the text becomes U+FFFD.
JavaScript toJavaScript(std::string_view text);
JavaScript toJavaScript(int number);
JavaScript toJavaScript(const std::vector<std::string>& texts);

inline JavaScript toJavaScript(JavaScript script)
{
    return script;
}

/// Puts the arguments in place of "%1", "%2" and so on.
JavaScript fillTemplate(std::string_view pattern, std::span<const JavaScript> arguments);

JavaScript js(std::string_view pattern, const auto&... arguments)
{
    return fillTemplate(pattern, std::vector<JavaScript>{toJavaScript(arguments)...});
}

/// An array literal.
JavaScript arrayOf(std::span<const JavaScript> items);

} // namespace velmira::gui
