/*
 * Serves shared video bytes through the QIODevice interface. QIODevice keeps the position and
 * moves it on by what each read returns; readData() turns that position and the requested size
 * into a range and copies it out.
 */
#include "app/gui/previews/MemoryVideoLoader.h"

#include "core/classify/TypeIdentifiers.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vanto {

std::optional<MemoryVideoLoader::Range> MemoryVideoLoader::range(qint64 count, qint64 offset,
                                                                 std::optional<qint64> length) {
    count = std::max<qint64>(count, 0);
    const qint64 start = std::clamp<qint64>(offset, 0, count);
    // For 100 bytes, offset 90 and length 20 give [90, 100); offset 150 is pulled back to 100,
    // where nothing is left, so the answer is none.
    const qint64 wanted = std::max<qint64>(length.value_or(count - start), 0);
    // start + wanted, saturating: a huge length reads to the end.
    const qint64 end = wanted > std::numeric_limits<qint64>::max() - start ? count : std::min(start + wanted, count);
    if (start >= end) return std::nullopt;
    return Range{start, end};
}

QUrl MemoryVideoLoader::nameHint(const std::string& typeIdentifier) {
    const auto extension = TypeIdentifiers::preferredExtension(typeIdentifier);
    QString name = QStringLiteral("video");
    // A type without a known extension leaves the plain name "video".
    if (extension) name += u'.' + QString::fromUtf8(extension->data(), qsizetype(extension->size()));
    return QUrl(QStringLiteral("vanto-memory://") + name);
}

MemoryVideoLoader::MemoryVideoLoader(ClipHistory::Blob data, std::string typeIdentifier, QObject* parent)
    : QIODevice(parent), m_data(std::move(data)), m_typeIdentifier(std::move(typeIdentifier)) {
    // Unbuffered: every read is answered straight from the shared bytes.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 MemoryVideoLoader::size() const {
    return m_data ? qint64(m_data->size()) : 0;
}

qint64 MemoryVideoLoader::readData(char* data, qint64 maxSize) {
    const auto answer = range(size(), pos(), maxSize);
    // Also covers missing data: its size is 0, so the range is empty and the pointer below is
    // never followed.
    if (!answer) return 0;
    const qint64 length = answer->end - answer->start;
    std::memcpy(data, m_data->data() + answer->start, std::size_t(length));
    return length;
}

// The bytes are shared and constant, so every write is refused.
qint64 MemoryVideoLoader::writeData(const char*, qint64) {
    return -1;
}

}  // namespace vanto
