#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>

namespace vanto {

// Drop data of media kept only in the history: its bytes under their MIME type, and a temporary copy as a file
// for file managers. Both types are offered from the start, because a drop target decides on the offered types
// when the drag enters it, while the bytes may still be on their way from the store.
class MediaDragData : public QMimeData {
public:
    explicit MediaDragData(const QString& mimeType);

    const QString& mimeType() const { return m_mimeType; }
    QStringList formats() const override;

private:
    QString m_mimeType;
};

}  // namespace vanto
