#include "tests/app/base/capture/CaptureTesting.h"

#include "core/support/Log.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace vanto::testing {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_app_capture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

Bytes encodedImage(QSize size, const char* format, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return Bytes(data.begin(), data.end());
}

Bytes gifImage() {
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return Bytes(std::begin(gif), std::end(gif));
}

Bytes sidewaysJpeg(QSize storedSize) {
    Bytes jpeg = encodedImage(storedSize, "JPEG", Qt::gray);
    // An APP1 segment right after the start marker: "Exif", a big-endian TIFF header and one entry,
    // Orientation (0x0112) = 6.
    const Bytes exif = {0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0x00, 0x00, 'M',  'M',
                        0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x01, 0x12, 0x00, 0x03,
                        0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
    return jpeg;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Pasteboard::Representation text(std::string_view value, std::string type) {
    return textRepresentation(std::move(type), value);
}

LogLines::LogLines() {
    Log::setSink([this](Log::Category, Log::Level, const std::string& message) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(message);
    });
}

LogLines::~LogLines() {
    Log::setSink(nullptr);
}

std::vector<std::string> LogLines::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogLines::count(const std::string& line) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
}

CaptureTest::CaptureTest() {
    ensureApplication();
    settings = std::make_unique<AppSettings>(defaults);
    temporaryFiles = std::make_unique<TemporaryFiles>(time, folder.filePath("temporary").toStdString());
    history = std::make_unique<ClipHistory>(time, time, *temporaryFiles);
    remakeMonitor();
}

void CaptureTest::remakeMonitor() {
    monitor.reset();
    monitor = std::make_unique<PasteboardMonitor>(
        *history, *settings,
        PasteboardMonitor::Services{pasteboard, workspace, access, recognizer, videoProbe, time, time});
}

void CaptureTest::poll() {
    bool hasEnded = false;
    monitor->pollNow([&] { hasEnded = true; });
    ASSERT_TRUE(hasEnded);
}

CaptureTest::~CaptureTest() {
    monitor.reset();
}

bool CaptureTest::waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

void CaptureTest::waitForClassifications() {
    ASSERT_TRUE(waitFor([&] { return !monitor->isClassifying(); }));
}

std::string CaptureTest::plainTextAt(std::size_t index) const {
    if (index >= items().size()) return "<no item>";
    const RichText* text = items()[index].content.asRichText();
    return text ? text->plain : "<not text>";
}

}  // namespace vanto::testing
