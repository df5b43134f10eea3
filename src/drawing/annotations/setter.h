// Changed copies of records.
#pragma once

#include <concepts>
#include <utility>

namespace velmira::drawing {

template <class Record, class Value>
struct Setter {
    Value Record::* field;

    /// The record with the field replaced.
    Record operator()(Value value, Record record) const
    {
        record.*field = std::move(value);
        return record;
    }

    /// The record with a function applied to the field.
    Record operator()(std::invocable<Value> auto change, Record record) const
    {
        record.*field = change(std::move(record.*field));
        return record;
    }
};

} // namespace velmira::drawing
