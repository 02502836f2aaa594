#include "app/gui/previews/FileThumbnail.h"

#include "app/gui/look/DarkModeImageDimming.h"
#include "app/gui/look/FileIcons.h"
#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <memory>

namespace vanto {

namespace {

QString fileOf(const URL& url) {
    const auto path = url.filePath();
    return path ? QFile::decodeName(QByteArray::fromStdString(*path)) : QString();
}

QImage fitted(QImage image, QSize pixels) {
    if (image.width() <= pixels.width() && image.height() <= pixels.height()) return image;
    return image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The cache's entry for the file when it describes the file as it is now (same URI, same modification time).
std::optional<QImage> cachedThumbnail(const QString& absolutePath, const QFile& file, QSize pixels) {
    const QByteArray path = QFile::encodeName(absolutePath);
    const QString uri = QString::fromStdString(URL::fileURL(path.toStdString()).text());
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
                         QStringLiteral(".png");
    // The time of the file opened, through its descriptor.
    const QString mtime = QString::number(file.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch());
    // The size classes by how well they fill the request, largest useful first.
    for (const char* size : {"x-large", "xx-large", "large", "normal"}) {
        // The keys hold colons, which the reader's own text lookup cannot take; the decoded image's can.
        QImage image(FileThumbnail::cacheFolder() + u'/' + QLatin1String(size) + u'/' + name);
        if (!image.isNull() && image.text(QStringLiteral("Thumb::URI")) == uri &&
            image.text(QStringLiteral("Thumb::MTime")) == mtime)
            return fitted(std::move(image), pixels);
    }
    return std::nullopt;
}

std::optional<QImage> imageFileThumbnail(QFile& file, QSize pixels) {
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return std::nullopt;
    QSize size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    if (size.isValid() && (size.width() > pixels.width() || size.height() > pixels.height())) {
        QSize scaled = size.scaled(pixels, Qt::KeepAspectRatio);
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return fitted(std::move(image), pixels);
}

}  // namespace

FileThumbnail::FileThumbnail(URL url, QObject* parent) : QObject(parent), m_url(std::move(url)) {
    const QString path = fileOf(m_url);
    if (path.isEmpty()) return;
    const QSize pixels = requestSize * requestScale;
    connect(&m_loading, &QFutureWatcher<std::optional<QImage>>::finished, this, [this] {
        if (const std::optional<QImage> image = m_loading.result()) {
            m_image = *image;
            m_dimmedImage = {};
            emit changed();
        }
    });
    m_loading.setFuture(QtConcurrent::run([path, pixels] { return load(path, pixels); }));
}

QString FileThumbnail::cacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails");
}

std::optional<QImage> FileThumbnail::load(const QString& path, QSize pixels) {
    // Only regular files: a pipe or device would block the reader.
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file) return std::nullopt;
    if (auto cached = cachedThumbnail(QFileInfo(path).absoluteFilePath(), *file, pixels)) return cached;
    return imageFileThumbnail(*file, pixels);
}

void FileThumbnail::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        const QSizeF fit = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(fit.width(), fit.height()) / 2, fit);
        if (theme.isDark() && m_dimmedImage.isNull()) m_dimmedImage = DarkModeImageDimming::applied(m_image, true);
        painter.drawImage(target, theme.isDark() ? m_dimmedImage : m_image);
    } else {
        const QRectF box = frame.adjusted(iconInset, iconInset, -iconInset, -iconInset);
        const qreal side = std::max<qreal>(0, std::min(box.width(), box.height()));
        const QIcon icon = FileIcons::forFile(fileOf(m_url));
        const QSize pixels(int(std::ceil(side * scale)), int(std::ceil(side * scale)));
        QImage picture = icon.pixmap(pixels).toImage();
        if (!picture.isNull()) {
            const QSizeF fit = QSizeF(picture.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
            const QRectF target(box.center() - QPointF(fit.width(), fit.height()) / 2, fit);
            painter.drawImage(target, DarkModeImageDimming::applied(std::move(picture), theme.isDark()));
        }
    }
    painter.restore();
}

}  // namespace vanto
