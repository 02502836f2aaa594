#include "platform/linux/TesseractTextRecognizer.h"

#include "core/support/Log.h"
#include "core/text/Text.h"
#include "platform/linux/SharedLibrary.h"

#include <tesseract/capi.h>
#include <tesseract/version.h>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace vanto {

namespace {

// The engine's C interface, from the library of the major version these headers belong to.
struct Tesseract {
    decltype(&::TessBaseAPICreate) TessBaseAPICreate;
    decltype(&::TessBaseAPIDelete) TessBaseAPIDelete;
    decltype(&::TessBaseAPISetVariable) TessBaseAPISetVariable;
    decltype(&::TessBaseAPIInit2) TessBaseAPIInit2;
    decltype(&::TessBaseAPISetPageSegMode) TessBaseAPISetPageSegMode;
    decltype(&::TessBaseAPISetImage) TessBaseAPISetImage;
    decltype(&::TessBaseAPISetSourceResolution) TessBaseAPISetSourceResolution;
    decltype(&::TessBaseAPIRecognize) TessBaseAPIRecognize;
    decltype(&::TessBaseAPIGetIterator) TessBaseAPIGetIterator;
    decltype(&::TessBaseAPIClear) TessBaseAPIClear;
    decltype(&::TessBaseAPIEnd) TessBaseAPIEnd;
    decltype(&::TessResultIteratorGetUTF8Text) TessResultIteratorGetUTF8Text;
    decltype(&::TessResultIteratorConfidence) TessResultIteratorConfidence;
    decltype(&::TessResultIteratorNext) TessResultIteratorNext;
    decltype(&::TessResultIteratorDelete) TessResultIteratorDelete;
    decltype(&::TessDeleteText) TessDeleteText;
};

// Loaded on the first recognition (most starts never need one), once; null when the library or a function is
// missing.
const Tesseract* engineLibrary() {
    static const Tesseract* const loaded = []() -> const Tesseract* {
        static SharedLibrary library("libtesseract", TESSERACT_MAJOR_VERSION);
        static Tesseract api{};
#define VANTO_RESOLVE(function) library.resolve(api.function, #function)
        VANTO_RESOLVE(TessBaseAPICreate);
        VANTO_RESOLVE(TessBaseAPIDelete);
        VANTO_RESOLVE(TessBaseAPISetVariable);
        VANTO_RESOLVE(TessBaseAPIInit2);
        VANTO_RESOLVE(TessBaseAPISetPageSegMode);
        VANTO_RESOLVE(TessBaseAPISetImage);
        VANTO_RESOLVE(TessBaseAPISetSourceResolution);
        VANTO_RESOLVE(TessBaseAPIRecognize);
        VANTO_RESOLVE(TessBaseAPIGetIterator);
        VANTO_RESOLVE(TessBaseAPIClear);
        VANTO_RESOLVE(TessBaseAPIEnd);
        VANTO_RESOLVE(TessResultIteratorGetUTF8Text);
        VANTO_RESOLVE(TessResultIteratorConfidence);
        VANTO_RESOLVE(TessResultIteratorNext);
        VANTO_RESOLVE(TessResultIteratorDelete);
        VANTO_RESOLVE(TessDeleteText);
#undef VANTO_RESOLVE
        if (library.isUsable()) return &api;
        Log::error(Log::Category::app) << "Text in images is not recognised: " << library.problem();
        return nullptr;
    }();
    return loaded;
}

struct EngineDeleter {
    void operator()(TessBaseAPI* engine) const {
        engineLibrary()->TessBaseAPIEnd(engine);
        engineLibrary()->TessBaseAPIDelete(engine);
    }
};
using Engine = std::unique_ptr<TessBaseAPI, EngineDeleter>;

struct IteratorDeleter {
    void operator()(TessResultIterator* iterator) const { engineLibrary()->TessResultIteratorDelete(iterator); }
};
struct TextDeleter {
    void operator()(char* text) const { engineLibrary()->TessDeleteText(text); }
};

// The calling thread's engine; null when the library or the model cannot be loaded.
TessBaseAPI* threadEngine() {
    thread_local Engine engine;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        const Tesseract* api = engineLibrary();
        if (!api) return nullptr;
        Engine made(api->TessBaseAPICreate());
        // Keep the engine's diagnostics ("Estimating resolution …") off the application's output.
        api->TessBaseAPISetVariable(made.get(), "debug_file", "/dev/null");
        if (api->TessBaseAPIInit2(made.get(), nullptr, "eng", tesseract::OEM_LSTM_ONLY) == 0) {
            api->TessBaseAPISetPageSegMode(made.get(), tesseract::PSM_AUTO);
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
    TessBaseAPI* engine = threadEngine();
    if (!engine) return std::nullopt;
    const Tesseract& api = *engineLibrary();
    const PreparedImage prepared = preparedImage(imageData);
    const QImage& image = prepared.image;
    if (image.isNull()) return std::nullopt;
    api.TessBaseAPISetImage(engine, image.constBits(), image.width(), image.height(), 1,
                            static_cast<int>(image.bytesPerLine()));
    api.TessBaseAPISetSourceResolution(engine, prepared.resolution);
    std::vector<std::string> lines;
    if (api.TessBaseAPIRecognize(engine, nullptr) == 0) {
        std::unique_ptr<TessResultIterator, IteratorDeleter> it(api.TessBaseAPIGetIterator(engine));
        if (it) {
            do {
                std::unique_ptr<char, TextDeleter> text(
                    api.TessResultIteratorGetUTF8Text(it.get(), tesseract::RIL_TEXTLINE));
                if (!text ||
                    api.TessResultIteratorConfidence(it.get(), tesseract::RIL_TEXTLINE) < minimumLineConfidence)
                    continue;
                const std::string_view line = Text::trimmed(text.get());
                if (!line.empty()) lines.emplace_back(line);
            } while (api.TessResultIteratorNext(it.get(), tesseract::RIL_TEXTLINE));
        }
    }
    api.TessBaseAPIClear(engine);
    if (lines.empty()) return std::nullopt;
    std::string joined = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) joined += "\n" + lines[i];
    return joined;
}

}  // namespace vanto
