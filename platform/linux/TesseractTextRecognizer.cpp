#include "platform/linux/TesseractTextRecognizer.h"

#include "core/text/Text.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace vanto {

namespace {

struct EngineDeleter {
    void operator()(tesseract::TessBaseAPI* engine) const {
        engine->End();
        delete engine;
    }
};
using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

// The calling thread's engine; null when the model cannot be loaded.
tesseract::TessBaseAPI* threadEngine() {
    thread_local Engine engine;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        Engine made(new tesseract::TessBaseAPI);
        // Keep the engine's diagnostics ("Estimating resolution …") off the application's output.
        made->SetVariable("debug_file", "/dev/null");
        if (made->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) == 0) {
            made->SetPageSegMode(tesseract::PSM_AUTO);
            engine = std::move(made);
        }
    }
    return engine.get();
}

// Screen pictures: their pixels are about this many per inch.
constexpr int screenResolution = 96;

struct PreparedImage {
    QImage image;
    int resolution = screenResolution;
};

// The image on white (transparent areas would read as black) in 8-bit grey, enlarged when its text is probably
// small.
PreparedImage preparedImage(const Bytes& imageData) {
    QImage image;
    if (!image.loadFromData(imageData.data(), static_cast<int>(imageData.size()))) return {};
    const int scale = std::max(image.width(), image.height()) <= TesseractTextRecognizer::smallImageSide ? 2 : 1;
    const QSize size = image.size() * scale;
    QImage prepared(size, QImage::Format_RGB32);
    prepared.fill(Qt::white);
    QPainter painter(&prepared);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    painter.end();
    return {prepared.convertToFormat(QImage::Format_Grayscale8), screenResolution * scale};
}

}  // namespace

std::optional<std::string> TesseractTextRecognizer::recognizeText(const Bytes& imageData) {
    tesseract::TessBaseAPI* engine = threadEngine();
    if (!engine) return std::nullopt;
    const PreparedImage prepared = preparedImage(imageData);
    const QImage& image = prepared.image;
    if (image.isNull()) return std::nullopt;
    engine->SetImage(image.constBits(), image.width(), image.height(), 1, static_cast<int>(image.bytesPerLine()));
    engine->SetSourceResolution(prepared.resolution);
    std::vector<std::string> lines;
    if (engine->Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(engine->GetIterator());
        if (it) {
            do {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                if (!text || it->Confidence(tesseract::RIL_TEXTLINE) < minimumLineConfidence) continue;
                const std::string_view line = Text::trimmed(text.get());
                if (!line.empty()) lines.emplace_back(line);
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
    }
    engine->Clear();
    if (lines.empty()) return std::nullopt;
    std::string joined = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) joined += "\n" + lines[i];
    return joined;
}

}  // namespace vanto
