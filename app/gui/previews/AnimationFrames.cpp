#include "app/gui/previews/AnimationFrames.h"

#include "platform/RegularFile.h"

namespace vanto {

namespace {

// What browsers do with delays too short to be meant.
constexpr int shortestDelay = 20;
constexpr int delayForShort = 100;

}  // namespace

AnimationFrames::AnimationFrames(Picture picture) : m_picture(std::move(picture)) {}

bool AnimationFrames::open() {
    m_reader.reset();
    m_device.reset();
    if (m_picture.bytes) {
        const Bytes& bytes = *m_picture.bytes;
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        buffer->open(QIODevice::ReadOnly);
        m_device = std::move(buffer);
    } else if (!m_picture.file.isEmpty()) {
        // Opened again without waiting: the name may stand for a pipe by now.
        m_device = RegularFile::open(m_picture.file);
        if (!m_device) return false;
    } else {
        return false;
    }
    m_reader = std::make_unique<QImageReader>(m_device.get());
    m_reader->setAutoTransform(true);
    return true;
}

std::optional<AnimationFrames::Frame> AnimationFrames::next(const QSize& pixels) {
    if (!m_isOpen) {
        if (!open()) return std::nullopt;
        m_isOpen = true;
        m_loopsLeft = m_reader->loopCount();
    }
    QImage image = m_reader->read();
    if (image.isNull()) {
        // The end: once more from the start, unless the loops are used up.
        if (m_loopsLeft == 0 || !open()) return std::nullopt;
        if (m_loopsLeft > 0) --m_loopsLeft;
        image = m_reader->read();
        if (image.isNull()) return std::nullopt;
    }
    const int delay = m_reader->nextImageDelay();
    const QSize decoded = image.size();
    const QSize fit = decoded.scaled(pixels, Qt::KeepAspectRatio);
    if (!fit.isEmpty() && fit != decoded) image = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Frame{
        .image = std::move(image), .decodedSize = decoded, .delay = delay < shortestDelay ? delayForShort : delay};
}

}  // namespace vanto
