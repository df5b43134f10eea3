// Lists of elements that may stand in any order.
#pragma once

#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace velmira::parsing {

enum class Occurrence { Required, Optional, Repeatable };

/// An element of a list: its parser, and its value so far.
template <Occurrence occurrence, class Parser, class Value>
struct Element {
    Parser parser;
    Value value{};
    bool isTaken = false;

    /// Tells whether the element stood at the current place.
    bool offer(auto& in)
    {
        return in.optionally([&] {
            auto read = parser(in);
            if (in.failed())
                return;
            if constexpr (occurrence == Occurrence::Repeatable)
                value.push_back(std::move(read));
            else if (!std::exchange(isTaken, true))
                value = std::move(read);
            else if (occurrence == Occurrence::Required)
                in.reject("duplicate occurrence. Expected only one occurrence.");
            else
                in.reject("duplicate optional occurrence. Expected at most one occurrence.");
        });
    }

    bool isMissing() const { return occurrence == Occurrence::Required && !isTaken; }
};

/// What a parser gives.
template <class Parser>
using ValueOf = decltype(std::function(std::declval<Parser>()))::result_type;

template <class Parser>
auto required(Parser parser)
{
    return Element<Occurrence::Required, Parser, ValueOf<Parser>>{parser};
}

/// Gives a std::optional.
template <class Parser>
auto optional(Parser parser)
{
    return Element<Occurrence::Optional, Parser, std::optional<ValueOf<Parser>>>{parser};
}

template <class Parser>
auto optional(Parser parser, ValueOf<Parser> whenAbsent)
{
    return Element<Occurrence::Optional, Parser, ValueOf<Parser>>{parser, std::move(whenAbsent)};
}

/// Gives a std::vector, in the order of the text.
template <class Parser>
auto repeatable(Parser parser)
{
    return Element<Occurrence::Repeatable, Parser, std::vector<ValueOf<Parser>>>{parser};
}

/// Reads elements until none begins, and gives the tuple of their values. They are tried, and so
/// are named in errors, in the order given, those already taken included.
auto inAnyOrder(auto& in, auto... elements)
{
    while ((elements.offer(in) || ...)) {
    }
    if ((elements.isMissing() || ...))
        in.fail("Could not parse all permutations");
    return std::tuple(std::move(elements.value)...);
}

} // namespace velmira::parsing
