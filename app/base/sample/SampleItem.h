#pragma once

#include "core/model/Bytes.h"
#include "core/model/ClipItem.h"

#include <optional>

namespace vanto {

// One item of a sample history with the bytes the history keeps beside it (a rendered picture, a photo).
struct SampleItem {
    ClipItem item;
    std::optional<Bytes> data{};
};

}  // namespace vanto
