#pragma once

#include "core/model/Bytes.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vanto {

struct DefaultsValue;
using DefaultsArray = std::vector<DefaultsValue>;
using DefaultsDictionary = std::map<std::string, DefaultsValue>;

// One user-defaults value: a Boolean, an integer, a floating-point number, a text, data, or an array or
// dictionary of such values. It reads back exactly as it was written (an integer never turns into a double, nor
// 1.0 into an integer); the settings apply their own reading rules on top.
struct DefaultsValue {
    // How many arrays and dictionaries may nest in one value. Settings need a few; the bound keeps every walk
    // over a value (writing, reading back) far from the end of the stack.
    static constexpr int maximumDepth = 64;

    std::variant<bool, std::int64_t, double, std::string, Bytes, DefaultsArray, DefaultsDictionary> value;

    friend bool operator==(const DefaultsValue&, const DefaultsValue&) = default;
};

// Whether the value can be stored: every number finite, every text and dictionary key valid UTF-8, and no more
// than maximumDepth arrays and dictionaries nested.
bool isStorable(const DefaultsValue& value);

}  // namespace vanto
