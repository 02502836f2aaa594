#include "app/gui/views/list/SmartPasteBadgeFixes.h"

#include "app/base/preferences/AppSettings.h"

namespace vanto {

SmartPasteBadgeFixes& SmartPasteBadgeFixes::shared() {
    static SmartPasteBadgeFixes fixes;
    return fixes;
}

std::optional<std::vector<SmartPaste::Fix>> SmartPasteBadgeFixes::of(PopoverModel& model, const ClipItem& item) {
    const RichText* text = item.content.asRichText();
    const std::string* link = item.content.asLink();
    const Source source{.kind = item.kind(),
                        .textBytes = text   ? text->plain.size()
                                     : link ? link->size()
                                            : 0,
                        .hasRichText = text && text->hasRichRepresentation(),
                        .destination = model.pasteDestination(),
                        .rules = model.settings().smartPasteRules(),
                        .pastesPlainTextByDefault = model.settings().pastesPlainTextByDefault()};
    if (const auto found = m_entries.find(item.id); found != m_entries.end() && found->second.source == source)
        return found->second.fixes;
    if (m_entries.size() >= limit) m_entries.clear();
    std::optional<std::vector<SmartPaste::Fix>> fixes;
    if (std::optional<SmartPaste::Preview> preview = model.smartPastePreview(item)) fixes = std::move(preview->fixes);
    m_entries.insert_or_assign(item.id, Entry{source, fixes});
    return fixes;
}

}  // namespace vanto
