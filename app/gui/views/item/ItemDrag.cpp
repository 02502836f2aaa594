#include "app/gui/views/item/ItemDrag.h"

#include "app/base/popover/PopoverModel.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace vanto::ItemDrag {

bool canDrag(const ClipItem& item) {
    return item.kind() != ClipKind::secret && !item.notSaved && !item.isFileGroup();
}

bool start(QWidget& source, PopoverModel& model, const ClipItem& item) {
    if (!canDrag(item)) return false;
    std::unique_ptr<QMimeData> data = model.dragProvider().provide(item);
    if (!data) return false;
    // Owned by the window: the row may go while the drag runs its own event loop.
    auto* drag = new QDrag(source.window());
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
    return true;
}

}  // namespace vanto::ItemDrag
