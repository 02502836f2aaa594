#include "app/gui/previews/FilePreview.h"

#include "app/gui/look/FileIcons.h"
#include "app/gui/look/Theme.h"
#include "app/gui/previews/AnimatedImage.h"
#include "app/gui/previews/TextPreview.h"
#include "app/gui/previews/VideoPlayerView.h"
#include "core/model/FileSize.h"
#include "core/text/Utf8.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vanto {

namespace {

// The start of a regular file as UTF-8, repaired; none when it cannot be read.
std::optional<std::string> readText(const QString& path, qint64 limit) {
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file) return std::nullopt;
    const QByteArray data = file->read(limit);
    std::string_view bytes(data.constData(), std::size_t(data.size()));
    // A character cut at the limit is left out rather than turned into a replacement character.
    if (data.size() == limit) {
        std::size_t end = bytes.size();
        while (end > 0 && end + 4 > bytes.size() && !Utf8::isBoundary(bytes, end)) --end;
        bytes = bytes.substr(0, end);
    }
    return Utf8::repaired(bytes);
}

}  // namespace

FilePreview::Kind FilePreview::kind(const QMimeType& type) {
    if (type.name().startsWith(QStringLiteral("image/"))) return Kind::picture;
    if (type.name().startsWith(QStringLiteral("video/"))) return Kind::video;
    if (type.inherits(QStringLiteral("text/plain"))) return Kind::text;
    return Kind::other;
}

FilePreview::FilePreview(QString path, Uuid id, QWidget* parent) : QWidget(parent), m_path(std::move(path)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_kind = kind(QMimeDatabase().mimeTypeForFile(m_path));
    switch (m_kind) {
        case Kind::picture: {
            connect(&m_picture, &QFutureWatcher<std::optional<Picture>>::finished, this, [this] {
                if (auto picture = m_picture.result())
                    show(new AnimatedImage(std::move(*picture), this));
                else
                    showIcon();
            });
            m_picture.setFuture(QtConcurrent::run([path = m_path] { return Picture::decodeFile(path); }));
            break;
        }
        case Kind::text: {
            connect(&m_text, &QFutureWatcher<std::optional<std::string>>::finished, this, [this] {
                const std::optional<std::string> text = m_text.result();
                if (!text) return showIcon();
                auto* view = new TextPreview(this);
                view->setText(TextPreview::shown(*text), Theme::monospacedFont(13));
                show(view);
            });
            m_text.setFuture(QtConcurrent::run([path = m_path] { return readText(path, textReadLimit); }));
            break;
        }
        case Kind::video:
            show(new VideoPlayerView(VideoFile{m_path}, id, this));
            break;
        case Kind::other:
            showIcon();
            break;
    }
}

void FilePreview::show(QWidget* content) {
    delete m_content;
    m_content = content;
    layout()->addWidget(content);
    emit contentChanged();
}

void FilePreview::showIcon() {
    const Theme theme = Theme::current();
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(8);
    layout->addStretch(1);
    auto* icon = new QLabel(column);
    const qreal scale = devicePixelRatioF();
    QPixmap pixmap = FileIcons::forFile(m_path).pixmap(QSize(int(iconSize), int(iconSize)), scale);
    icon->setPixmap(pixmap);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    const QFileInfo info(m_path);
    auto* name = new QLabel(info.fileName(), column);
    name->setTextFormat(Qt::PlainText);
    name->setFont(Theme::font(13, QFont::DemiBold));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    layout->addWidget(name);
    auto* size = new QLabel(QString::fromStdString(FileSize::string(info.size())), column);
    size->setFont(Theme::font(11));
    size->setAlignment(Qt::AlignCenter);
    QPalette palette = size->palette();
    palette.setColor(QPalette::WindowText, theme.secondaryLabel());
    size->setPalette(palette);
    layout->addWidget(size);
    layout->addStretch(1);
    show(column);
}

}  // namespace vanto
