#pragma once

#include "app/base/history/ClipHistory.h"

#include <QIODevice>
#include <QUrl>

#include <optional>
#include <string>

namespace vanto {

// The bytes of a video that exists only in memory, read by the media player as a random-access device: no copy
// of the video and no file. Reads may come from the player's own threads; they touch only the bytes and the type,
// which never change after creation.
class MemoryVideoLoader : public QIODevice {
    Q_OBJECT

public:
    // Bytes [start, end) of the video.
    struct Range {
        qint64 start = 0;
        qint64 end = 0;

        friend bool operator==(const Range&, const Range&) = default;
    };

    // The part of `count` bytes that a request at `offset` for `length` bytes (none: up to the end) is answered
    // with; none when the answer is empty (at or past the end, or no length). The offset is kept inside the bytes
    // and the end cannot overflow.
    static std::optional<Range> range(qint64 count, qint64 offset, std::optional<qint64> length);
    // The name the player is given for the bytes: a private scheme, with the type's file extension, from which
    // the player guesses the container ("vanto-memory://video.webm").
    static QUrl nameHint(const std::string& typeIdentifier);

    // Opens the device for reading.
    MemoryVideoLoader(ClipHistory::Blob data, std::string typeIdentifier, QObject* parent = nullptr);

    const std::string& typeIdentifier() const { return m_typeIdentifier; }
    QUrl url() const { return nameHint(m_typeIdentifier); }
    const ClipHistory::Blob& data() const { return m_data; }

    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    const ClipHistory::Blob m_data;
    const std::string m_typeIdentifier;
};

}  // namespace vanto
