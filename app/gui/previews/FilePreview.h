#pragma once

#include "app/gui/previews/Picture.h"
#include "core/support/Uuid.h"

#include <QFutureWatcher>
#include <QMimeType>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

namespace vanto {

class TextPreview;

// A file on disk at a large size: a picture as a picture (animated ones play), a text file as text, a video
// playing; any other file as its icon, name and size. Files are read off the main thread; what comes back after
// the view has gone is dropped. Main thread only.
class FilePreview : public QWidget {
    Q_OBJECT

public:
    enum class Kind { picture, text, video, other };
    // How a file of this type is shown.
    static Kind kind(const QMimeType& type);
    // A text file is read this far at most: more than the text view shows of any text.
    static constexpr qint64 textReadLimit = 1'000'000;
    static constexpr qreal iconSize = 128;

    // `id` is the item's, for a video.
    FilePreview(QString path, Uuid id, QWidget* parent = nullptr);

    const QString& path() const { return m_path; }
    Kind shownKind() const { return m_kind; }
    // The view showing the file's content now (a picture, text, video or the icon); null while it is read.
    QWidget* contentView() const { return m_content; }

signals:
    // The content view was replaced.
    void contentChanged();

private:
    void show(QWidget* content);
    void showIcon();

    QString m_path;
    Kind m_kind = Kind::other;
    QWidget* m_content = nullptr;
    QFutureWatcher<std::optional<Picture>> m_picture;
    QFutureWatcher<std::optional<std::string>> m_text;
};

}  // namespace vanto
