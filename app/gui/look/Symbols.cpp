/*
 * Turns embedded SVG files into coloured pixmaps and keeps both stages: one parsed renderer per
 * name, and finished pixmaps in a cache bounded by their bytes. A request goes from paint() or the
 * icon engine to icon(), which asks renderer() only when the cache has no pixmap for that name,
 * size, colour and scale. The name list decides what may be loaded at all. The renderers and the
 * cache are shared static state without locks.
 */
#include "app/gui/look/Symbols.h"

#include <QCache>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <cmath>
#include <map>
#include <memory>

// Qt's resource initialiser lives in the global namespace.
static void initSymbolResources() {
    Q_INIT_RESOURCE(symbols);
}

namespace vanto::Symbols {

namespace {

QString path(const QString& name) {
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

QSvgRenderer* renderer(const QString& name) {
    static std::map<QString, std::unique_ptr<QSvgRenderer>> renderers;
    // Runs once, before the first file is opened below; resources linked in from a static library
    // are not registered until this is done.
    static const bool initialised = (initSymbolResources(), true);
    Q_UNUSED(initialised);
    // Unlisted names stop here, so the map never grows beyond the list.
    if (!names().contains(name)) return nullptr;
    auto found = renderers.find(name);
    if (found == renderers.end()) {
        auto made = std::make_unique<QSvgRenderer>(path(name));
        // A file that does not parse is stored as null, so it is not read again at each request.
        found = renderers.emplace(name, made->isValid() ? std::move(made) : nullptr).first;
    }
    return found->second.get();
}

// Whatever changes the pixels belongs in this key, in the comparison and in the hash alike;
// otherwise one rendering would be handed out for another.
struct RenderingKey {
    QString name;
    qreal size;
    QRgba64 color;
    qreal scale;

    friend bool operator==(const RenderingKey&, const RenderingKey&) = default;
};

size_t qHash(const RenderingKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.name, key.size, quint64(key.color), key.scale);
}

// Every name, size, colour and scale in use: a few hundred small pixmaps at most.
QCache<RenderingKey, QPixmap>& renderings() {
    // The limit is in bytes, as icon() gives each pixmap's cost as width times height times 4. A
    // symbol of size 16 at scale 2 is 32 pixels square and costs 4096, so 1024 of them fit before
    // the least recently used are dropped.
    static QCache<RenderingKey, QPixmap> cache(4 * 1024 * 1024);
    return cache;
}

// Draws the symbol in whatever colour the palette's text has when the widget paints.
class SymbolIconEngine : public QIconEngine {
public:
    explicit SymbolIconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Read at each paint and not stored, so an icon made earlier follows a change of the
        // palette.
        const QPalette palette = QGuiApplication::palette();
        const QColor color = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                           mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::WindowText);
        // The qualified name is needed, because the engine's own paint() hides the free function
        // here.
        Symbols::paint(*painter, rect, m_name, color);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size * scale);
        // With the ratio set, the painter below works in logical units, and the symbol is rendered
        // at the device's full resolution.
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name); }
    QString iconName() override { return m_name; }

private:
    QString m_name;
};

}  // namespace

const QStringList& names() {
    // One entry per file under resources/symbols/.
    static const QStringList all = {
        QStringLiteral("app.dashed"),
        QStringLiteral("checkmark"),
        QStringLiteral("checkmark.circle.fill"),
        QStringLiteral("checkmark.rectangle.portrait"),
        QStringLiteral("chevron.left.forwardslash.chevron.right"),
        QStringLiteral("circle.fill"),
        QStringLiteral("clipboard"),
        QStringLiteral("clock.arrow.circlepath"),
        QStringLiteral("command"),
        QStringLiteral("creditcard"),
        QStringLiteral("cursorarrow.click.2"),
        QStringLiteral("doc"),
        QStringLiteral("doc.on.clipboard"),
        QStringLiteral("doc.text"),
        QStringLiteral("envelope"),
        QStringLiteral("exclamationmark.triangle.fill"),
        QStringLiteral("externaldrive.badge.xmark"),
        QStringLiteral("gearshape"),
        QStringLiteral("hand.raised"),
        QStringLiteral("info.circle"),
        QStringLiteral("key"),
        QStringLiteral("key.horizontal"),
        QStringLiteral("keyboard"),
        QStringLiteral("laptopcomputer.and.iphone"),
        QStringLiteral("link"),
        QStringLiteral("lock"),
        QStringLiteral("lock.fill"),
        QStringLiteral("lock.open"),
        QStringLiteral("lock.shield"),
        QStringLiteral("magnifyingglass"),
        QStringLiteral("minus"),
        QStringLiteral("paintpalette"),
        QStringLiteral("photo"),
        QStringLiteral("play.fill"),
        QStringLiteral("plus"),
        QStringLiteral("questionmark.circle"),
        QStringLiteral("square.stack.fill"),
        QStringLiteral("text.alignleft"),
        QStringLiteral("text.cursor"),
        QStringLiteral("wand.and.sparkles"),
        QStringLiteral("xmark"),
        QStringLiteral("xmark.circle.fill"),
    };
    return all;
}

bool exists(const QString& name) {
    // A listed name whose file is missing or broken does not count as existing.
    return names().contains(name) && renderer(name);
}

QPixmap icon(const QString& name, qreal size, const QColor& color, qreal scale) {
    const RenderingKey key{name, size, color.rgba64(), scale};
    // Returned as a copy, which shares the pixels, because the cache may delete its own object at
    // a later insertion.
    if (const QPixmap* cached = renderings().object(key)) return *cached;
    QSvgRenderer* svg = renderer(name);
    // Rounded up so that the symbol is not cut short: size 12.5 at scale 1.5 is 18.75 and gives 19
    // pixels.
    const int side = int(std::ceil(size * scale));
    if (!svg || side <= 0) return {};

    // Render the shape, then colour every pixel it covers: the files are drawn in black.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The braces end this painter before the image is moved into the pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg->render(&painter, QRectF(0, 0, side, side));
        // From here on the fill replaces the colour but is multiplied by the alpha already drawn,
        // so smooth edges stay smooth and empty pixels stay clear.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(scale);
    // The cache takes ownership of this copy and may delete it at once if it costs more than the
    // whole limit, so the local pixmap is what gets returned.
    renderings().insert(key, new QPixmap(pixmap), qsizetype(side) * side * 4);
    return pixmap;
}

void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    const qreal size = std::min(box.width(), box.height());
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = icon(name, size, color, scale);
    if (pixmap.isNull()) return;
    // Whole device pixels keep the edges sharp.
    const QPointF centre = box.center() - QPointF(size, size) / 2;
    // At scale 1.5 a left edge of 10.3 is device pixel 15.45, which rounds to 15 and gives 10 in
    // logical units.
    const QPointF origin(std::round(centre.x() * scale) / scale, std::round(centre.y() * scale) / scale);
    painter.drawPixmap(origin, pixmap);
}

QIcon qicon(const QString& name) {
    // An unknown name gives a null icon, not an engine that would draw nothing.
    if (!exists(name)) return {};
    return QIcon(new SymbolIconEngine(name));
}

}  // namespace vanto::Symbols
