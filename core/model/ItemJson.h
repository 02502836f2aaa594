#pragma once

#include "core/model/ClipItem.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// A JSON form that cannot be read or written; what() names the reason.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stored JSON of items (the history rows' payload) and of the "removedSecrets" array.
namespace ItemJson {

// Compact JSON. Throws JsonError for a non-finite number or a text that is not valid UTF-8.
std::string encode(const ClipItem& item);
// Throws JsonError for anything that is not a complete, valid item.
ClipItem decode(std::string_view json);

std::string encodeRemovedSecrets(const std::vector<RemovedSecret>& records);
// All records, or JsonError when any element is invalid.
std::vector<RemovedSecret> decodeRemovedSecrets(std::string_view json);

}  // namespace ItemJson
}  // namespace vanto
