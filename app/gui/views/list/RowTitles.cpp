#include "app/gui/views/list/RowTitles.h"

#include "app/base/words/ShownText.h"
#include "app/gui/views/list/ItemRowLook.h"

namespace vanto {

RowTitles& RowTitles::shared() {
    static RowTitles titles;
    return titles;
}

QString RowTitles::label(const ClipItem& item) {
    // Other titles are read as they are, not worked out. A protected item's label is as long as its text: it is
    // cut where it lies, not copied whole first.
    const Secret* secret = item.content.asSecret();
    if (secret && !item.notSaved && !(item.customTitle && !item.customTitle->empty()))
        return shownText(secret->maskedLabel);
    if (!ItemRowRules::isText(item) || item.notSaved) return shownText(item.title());
    const std::string_view source = item.titleSource();
    if (const auto found = m_entries.find(item.id);
        found != m_entries.end() && found->second.kind == item.kind() && found->second.source == source)
        return found->second.label;
    if (m_entries.size() >= limit) m_entries.clear();
    QString label = shownText(item.title());
    m_entries.insert_or_assign(item.id, Entry{item.kind(), std::string(source), label});
    return label;
}

}  // namespace vanto
