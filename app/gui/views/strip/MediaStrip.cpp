#include "app/gui/views/strip/MediaStrip.h"

#include "app/base/popover/PopoverModel.h"
#include "app/base/words/KindNames.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/AppIcons.h"
#include "app/gui/look/Keycap.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/previews/QuickLookView.h"
#include "app/gui/views/strip/MediaStripThumbnail.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

constexpr qreal appIconSize = 14;
constexpr qreal captionSpacing = 6;

QString quickLookKey() {
    return localized("space");
}

QString quickLookLabel() {
    return localized("Quick Look");
}

}  // namespace

MediaStrip::MediaStrip(PopoverModel& model, QWidget* parent) : QWidget(parent), m_model(&model) {
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_scroll->setWidget(m_row);
    m_scroll->setAccessibleName(localized("Images"));
    m_scrollAnimation.setDuration(scrollMs);
    m_scrollAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_scroll->horizontalScrollBar()->setValue(qRound(value.toReal())); });
    setModel(&model);
}

void MediaStrip::setModel(PopoverModel* model) {
    m_following = std::make_unique<QObject>();
    m_model = model;
    for (MediaStripThumbnail* thumbnail : m_thumbnails) thumbnail->setModel(model);
    m_mediaIDs.clear();
    m_selection = {};
    m_hasShown = false;
    m_hoveredID.reset();
    m_scrollAnimation.stop();
    m_scroll->horizontalScrollBar()->setValue(0);
    if (!model) return;
    QObject* context = m_following.get();
    const auto refreshes = [this] { refreshStates(); };
    connect(model, &PopoverModel::heldKeyChanged, context, refreshes);
    connect(&model->pickedItems(), &PickedItems::selectionChanged, context, refreshes);
    connect(&model->confirmationBlink(), &ConfirmationBlink::idsChanged, context, refreshes);
    connect(model, &PopoverModel::isSearchFocusedChanged, context, refreshes);
}

std::optional<Uuid> MediaStrip::focusID(const std::vector<Uuid>& mediaIDs, const Selection& selection) {
    if (selection.stripID) return selection.stripID;
    if (mediaIDs.empty()) return std::nullopt;
    return mediaIDs.front();
}

QString MediaStrip::caption(const std::optional<ClipItem>& item, Date now) {
    return item ? QuickLookView::subtitle(*item, now) : QString();
}

QString MediaStrip::accessibilityLabel(const ClipItem& item, const MediaInfo& media, Date now) {
    QStringList parts;
    for (const QString& part :
         {KindNames::spokenKind(item), QString::fromStdString(media.displayName()), caption(item, now)})
        if (!part.isEmpty()) parts << part;
    return parts.join(QStringLiteral(", "));
}

Date MediaStrip::now() const {
    return m_model ? m_model->clock().now() : Date{};
}

QString MediaStrip::captionText() const {
    const std::optional<Uuid> id = m_model ? focusID() : std::nullopt;
    return caption(id ? m_model->item(*id) : std::nullopt, now());
}

void MediaStrip::present(const std::vector<Uuid>& mediaIDs, const Selection& selection) {
    const std::optional<Uuid> previousStripID = m_selection.stripID;
    const bool wasShown = m_hasShown;
    m_mediaIDs = mediaIDs;
    m_selection = selection;
    m_hasShown = true;

    // Pictures keep their widget (and a stack its spring) by id; gone items and items no longer media draw nothing.
    std::vector<MediaStripThumbnail*> thumbnails;
    for (const Uuid& id : mediaIDs) {
        std::optional<ClipItem> item = m_model->item(id);
        if (!item || !item->content.asMedia()) continue;
        auto found = std::find_if(m_thumbnails.begin(), m_thumbnails.end(),
                                  [&](MediaStripThumbnail* thumbnail) { return thumbnail->item().id == id; });
        if (found != m_thumbnails.end()) {
            (*found)->setItem(std::move(*item));
            thumbnails.push_back(*found);
            m_thumbnails.erase(found);
        } else {
            auto* thumbnail = new MediaStripThumbnail(*this, *m_model, std::move(*item), m_row);
            thumbnail->show();
            thumbnails.push_back(thumbnail);
        }
    }
    for (MediaStripThumbnail* gone : m_thumbnails) {
        if (m_hoveredID == gone->item().id) m_hoveredID.reset();
        gone->deleteLater();
    }
    m_thumbnails = std::move(thumbnails);
    layoutThumbnails();
    refreshStates();
    update();
    if (wasShown && selection.stripID && selection.stripID != previousStripID) scrollTo(*selection.stripID);
}

void MediaStrip::refreshStates() {
    if (!m_model) return;
    const std::optional<Uuid> focus = focusID();
    const bool dims = m_model->heldKey().has_value();
    const bool picking = m_model->pickedItems().isActive();
    for (MediaStripThumbnail* thumbnail : m_thumbnails) {
        const Uuid& id = thumbnail->item().id;
        thumbnail->setState({.isSelected = m_model->showsSelected(id),
                             .isStripFocus = id == focus,
                             .isHovered = id == m_hoveredID,
                             .dimsBadge = dims,
                             .pickNumber = picking ? m_model->pickedItems().selection().position(id) : std::nullopt});
    }
}

void MediaStrip::setHovered(const Uuid& id) {
    m_hoveredID = id;
    refreshStates();
}

void MediaStrip::clearHovered(const Uuid& id) {
    if (m_hoveredID != id) return;
    m_hoveredID.reset();
    refreshStates();
}

void MediaStrip::layoutThumbnails() {
    const QSizeF size = m_model->metrics().thumbnailSize;
    qreal x = Theme::panelPadding;
    for (MediaStripThumbnail* thumbnail : m_thumbnails) {
        thumbnail->setGeometry(QRectF(QPointF(x, 0), size).toRect());
        x += size.width() + Theme::thumbnailSpacing;
    }
    const qreal contentWidth = m_thumbnails.empty() ? 0 : x - Theme::thumbnailSpacing + Theme::panelPadding;
    m_row->resize(int(std::ceil(contentWidth)), int(size.height()));
}

void MediaStrip::scrollTo(const Uuid& id) {
    auto found = std::find_if(m_thumbnails.begin(), m_thumbnails.end(),
                              [&](MediaStripThumbnail* thumbnail) { return thumbnail->item().id == id; });
    if (found == m_thumbnails.end()) return;
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    const int target = std::clamp((*found)->geometry().center().x() - m_scroll->viewport()->width() / 2, bar->minimum(),
                                  bar->maximum());
    m_scrollAnimation.stop();
    if (ViewEnvironment::shared().appearance().reducedMotion) {
        bar->setValue(target);
        return;
    }
    m_scrollAnimation.setStartValue(qreal(bar->value()));
    m_scrollAnimation.setEndValue(qreal(target));
    m_scrollAnimation.start();
}

void MediaStrip::resizeEvent(QResizeEvent*) {
    if (!m_model) return;
    m_scroll->setGeometry(0, 0, width(), int(m_model->metrics().thumbnailSize.height()));
}

void MediaStrip::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal top = m_model->metrics().thumbnailSize.height() + rowSpacing;
    qreal left = Theme::panelPadding + Theme::contentInset;
    qreal right = width() - Theme::panelPadding - Theme::contentInset;
    const QRectF line(left, top, right - left, captionHeight);

    const std::optional<Uuid> id = focusID();
    const std::optional<ClipItem> item = id ? m_model->item(*id) : std::nullopt;
    if (AppIcons* icons = AppIcons::shared(); item && icons)
        if (const auto icon = icons->icon(item->sourceBundleID)) {
            icon->icon.paint(
                &painter, QRectF(left, line.center().y() - appIconSize / 2, appIconSize, appIconSize).toAlignedRect());
            left += appIconSize + captionSpacing;
        }

    // The Quick Look hint keeps its natural size at the trailing end.
    const QFont font = Theme::captionFont();
    const QFontMetricsF metrics(font);
    const Keycap cap{quickLookKey()};
    const QSizeF capSize = cap.sizeHint();
    const qreal labelWidth = std::ceil(metrics.horizontalAdvance(quickLookLabel()));
    const qreal hintWidth = capSize.width() + 5 + labelWidth;
    const qreal hintLeft = right - hintWidth;
    cap.paint(painter, QRectF(QPointF(hintLeft, line.center().y() - capSize.height() / 2), capSize), theme);
    painter.setFont(font);
    painter.setPen(theme.secondaryLabel());
    painter.drawText(QRectF(hintLeft + capSize.width() + 5, line.top(), labelWidth, line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, quickLookLabel());

    const qreal textWidth = std::max(0.0, hintLeft - captionSpacing - left);
    painter.drawText(QRectF(left, line.top(), textWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption(item, now()), Qt::ElideRight, textWidth));
}

}  // namespace vanto
