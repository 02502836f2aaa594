#include "platform/DefaultsValue.h"

#include "core/text/Utf8.h"

#include <cmath>

namespace vanto {

namespace {

// `depth` counts the arrays and dictionaries around the value.
bool isStorable(const DefaultsValue& value, int depth) {
    if (const auto* number = std::get_if<double>(&value.value)) return std::isfinite(*number);
    if (const auto* text = std::get_if<std::string>(&value.value)) return Utf8::isValid(*text);
    const auto* array = std::get_if<DefaultsArray>(&value.value);
    const auto* dictionary = std::get_if<DefaultsDictionary>(&value.value);
    if ((array || dictionary) && depth >= DefaultsValue::maximumDepth) return false;
    if (array) {
        for (const DefaultsValue& element : *array)
            if (!isStorable(element, depth + 1)) return false;
    }
    if (dictionary) {
        for (const auto& [key, element] : *dictionary)
            if (!Utf8::isValid(key) || !isStorable(element, depth + 1)) return false;
    }
    return true;
}

}  // namespace

bool isStorable(const DefaultsValue& value) {
    return isStorable(value, 0);
}

}  // namespace vanto
