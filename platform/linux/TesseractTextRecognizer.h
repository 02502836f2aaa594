#pragma once

#include "platform/TextRecognizer.h"

namespace vanto {

// Text recognition with Tesseract's LSTM engine and its English model. Each thread keeps an engine of its own,
// made on its first call and freed when the thread ends. Images that probably show small text (screenshots of a
// few lines, cut-outs) are enlarged twice before reading, which Tesseract needs for letters of a few pixels.
// Lines read with little confidence (noise in photographs) are left out.
class TesseractTextRecognizer : public TextRecognizer {
public:
    // Images whose longer side is at most this many pixels are read at twice their size.
    static constexpr int smallImageSide = 1600;
    // Mean confidence (0 to 100) a line needs to be kept.
    static constexpr float minimumLineConfidence = 50.0F;

    std::optional<std::string> recognizeText(const Bytes& imageData) override;
};

}  // namespace vanto
