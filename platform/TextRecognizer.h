#pragma once

#include "core/model/Bytes.h"

#include <optional>
#include <string>

namespace vanto {

// Reads the text shown in an image. Slow: call it off the main thread. Safe to call from several threads at once.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // The recognised lines, in reading order, joined by "\n"; none when the image cannot be decoded or shows no
    // legible text.
    virtual std::optional<std::string> recognizeText(const Bytes& imageData) = 0;
};

}  // namespace vanto
