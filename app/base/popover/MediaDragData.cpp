#include "app/base/popover/MediaDragData.h"

namespace vanto {

MediaDragData::MediaDragData(const QString& mimeType) : m_mimeType(mimeType) {}

QStringList MediaDragData::formats() const {
    return {m_mimeType, QStringLiteral("text/uri-list")};
}

}  // namespace vanto
