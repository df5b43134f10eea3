// The text form of values: enumerators by name, records as "Name {field = value, ...}".
//
// A type joins in with a function in its own namespace: formOf(Of<T>), giving a table of its
// enumerators or fields, or textForm(value, precedence), giving the text itself.
#pragma once

#include "text/escapes.h"
#include "text/numbers.h"

#include <array>
#include <concepts>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace velmira::text {

template <class T>
struct Of {};

template <std::size_t count>
struct EnumForm {
    std::string_view name;
    std::array<std::string_view, count> enumerators;
};

template <class... Names>
constexpr auto enumForm(std::string_view name, Names... enumerators)
{
    return EnumForm<sizeof...(Names)>{name, {enumerators...}};
}

template <class Record, class Value>
struct Field {
    std::string_view label;
    Value Record::* member;
};

template <class... Fields>
struct RecordForm {
    std::string_view name;
    std::tuple<Fields...> fields;
};

template <class... Fields>
constexpr auto recordForm(std::string_view name, Fields... fields)
{
    return RecordForm<Fields...>{name, {fields...}};
}

/// The precedence of an argument, at which a value made of several words is put in parentheses.
inline constexpr int argumentPrecedence = 11;

inline std::string asArgument(const std::string& text, int precedence)
{
    return precedence >= argumentPrecedence ? '(' + text + ')' : text;
}

/// The text of a value that stands at a precedence, in front of the following text.
template <class T>
std::string showPrec(int precedence, const T& value, std::string_view following = {});

template <class T>
std::string show(const T& value)
{
    return showPrec(0, value);
}

template <std::ranges::input_range Values>
std::string showList(const Values& values, std::string_view following = {})
{
    std::string text = "[";
    for (std::string_view separator; const auto& value : values)
        text.append(std::exchange(separator, ",")).append(show(value));
    return text.append("]").append(following);
}

namespace detail {

template <class Record>
std::string recordText(const Record& record)
{
    constexpr auto form = formOf(Of<Record>{});
    std::string text(form.name);
    std::string_view separator = " {";
    const auto append = [&](const auto& field) {
        text.append(std::exchange(separator, ", ")).append(field.label);
        text.append(" = ").append(show(record.*field.member));
    };
    std::apply([&](const auto&... fields) { (append(fields), ...); }, form.fields);
    return text + '}';
}

template <class Tuple>
std::string tupleText(const Tuple& tuple)
{
    const auto joined = [](const auto& first, const auto&... rest) {
        return (show(first) + ... + (',' + show(rest)));
    };
    return '(' + std::apply(joined, tuple) + ')';
}

template <class T>
std::string valueText(const T& value, int precedence)
{
    if constexpr (requires { textForm(value, precedence); })
        return textForm(value, precedence);
    else if constexpr (std::is_enum_v<T>)
        return std::string(formOf(Of<T>{}).enumerators.at(static_cast<std::size_t>(value)));
    else if constexpr (requires { formOf(Of<T>{}); })
        return asArgument(recordText(value), precedence);
    else if constexpr (std::same_as<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::integral<T>)
        return std::to_string(value);
    else if constexpr (std::floating_point<T>)
        return realText(value);
    else if constexpr (std::convertible_to<T, std::string_view>)
        return stringLiteralText(value);
    else if constexpr (requires { std::tuple_size<T>::value; })
        return tupleText(value);
    else
        return showList(value);
}

} // namespace detail

template <class T>
std::string showPrec(int precedence, const T& value, std::string_view following)
{
    return detail::valueText(value, precedence).append(following);
}

} // namespace velmira::text
