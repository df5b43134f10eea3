/*
 * Builds JavaScript source by plain concatenation of literals and templates, with text entering
 * only as an escaped string literal.
 */
#include "gui/javascript.h"

#include "text/unicode.h"

#include <nlohmann/json.hpp>

namespace velmira::gui {

JavaScript toJavaScript(std::string_view text)
{
    constexpr bool asciiOnly = true;
    // The dump would throw on malformed UTF-8, so the text is mended first.
    return {nlohmann::json(text::validUtf8(text)).dump(-1, ' ', asciiOnly)};
}

JavaScript toJavaScript(int number)
{
    return {std::to_string(number)};
}

JavaScript toJavaScript(const std::vector<std::string>& texts)
{
    std::vector<JavaScript> literals;
    literals.reserve(texts.size());
    for (const std::string& text : texts)
        literals.push_back(toJavaScript(text));
    return arrayOf(literals);
}

JavaScript fillTemplate(std::string_view pattern, std::span<const JavaScript> arguments)
{
    std::string code;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool mayBePlaceholder = pattern[i] == '%' && i + 1 < pattern.size();
        // "%1" gives index 0. "%0" gives -1, which wraps to a huge index and so stays as it is.
        // Only one digit counts: "%10" is the first argument followed by "0".
        const auto index =
            mayBePlaceholder ? static_cast<std::size_t>(pattern[i + 1] - '1') : SIZE_MAX;
        if (index < arguments.size()) {
            code += arguments[index].code;
            ++i;
        } else {
            code += pattern[i];
        }
    }
    return {code};
}

JavaScript arrayOf(std::span<const JavaScript> items)
{
    std::string code = "[";
    // The separator is empty before the first item and a comma from then on.
    for (std::string_view separator; const JavaScript& item : items)
        code.append(std::exchange(separator, ",")).append(item.code);
    return {code + ']'};
}

} // namespace velmira::gui
