#include "platform/DefaultsValue.h"

#include "core/text/Utf8.h"

#include <cmath>

namespace vanto {

bool isStorable(const DefaultsValue& value) {
    if (const auto* number = std::get_if<double>(&value.value)) return std::isfinite(*number);
    if (const auto* text = std::get_if<std::string>(&value.value)) return Utf8::isValid(*text);
    if (const auto* array = std::get_if<DefaultsArray>(&value.value)) {
        for (const DefaultsValue& element : *array)
            if (!isStorable(element)) return false;
    }
    if (const auto* dictionary = std::get_if<DefaultsDictionary>(&value.value)) {
        for (const auto& [key, element] : *dictionary)
            if (!Utf8::isValid(key) || !isStorable(element)) return false;
    }
    return true;
}

}  // namespace vanto
