// How the paster pastes several items at once.

#include "app/base/paste/Paster.h"
#include "app/base/preferences/AppSettings.h"
#include "core/classify/TypeIdentifiers.h"
#include "core/model/URL.h"
#include "core/paste/PasteBatch.h"
#include "core/paste/TextFormat.h"

#include <algorithm>
#include <memory>
#include <variant>

namespace vanto {

namespace {

std::string joined(const std::vector<std::string>& texts) {
    std::string text;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) text += '\n';
        text += texts[i];
    }
    return text;
}

PasteboardItem textItem(const std::string& text) {
    PasteboardItem item;
    item.setString(TypeIdentifiers::utf8PlainText, text);
    return item;
}

}  // namespace

std::optional<std::string> Paster::plainBatchText(const ClipItem& item, const PasteOptions& options,
                                                  bool& skippedImage) {
    if (const auto override = options.textOverrides.find(item.id); override != options.textOverrides.end())
        return override->second;
    if (const ColorValue* color = item.content.asColor()) return color->string(std::nullopt);
    if (const MediaInfo* media = item.content.asMedia()) {
        if (const auto recognised = imageText(item)) {
            const auto smart = smartPaste(*recognised, false, options);
            return smart ? smart->text : *recognised;
        }
        if (media->fileURL) {
            std::vector<std::string> paths;
            for (const URL& url : media->allFileURLs()) paths.push_back(url.filePath().value_or(url.text()));
            return joined(paths);
        }
        skippedImage = true;
        return std::nullopt;
    }
    if (const std::string* link = item.content.asLink())
        return SmartPaste::applyToLink(*link, m_settings.smartPasteRules()).text;
    if (const RichText* text = item.content.asRichText()) {
        const auto smart = smartPaste(text->plain, item.kind() == ClipKind::code, options);
        return smart ? smart->text : text->plain;
    }
    return std::nullopt;
}

std::optional<std::string> Paster::batchText(const ClipItem& item, const PasteOptions& options, bool& changed) {
    if (const auto override = options.textOverrides.find(item.id); override != options.textOverrides.end())
        return override->second;
    if (const ColorValue* color = item.content.asColor()) return color->string(std::nullopt);
    if (const std::string* link = item.content.asLink())
        return SmartPaste::applyToLink(*link, m_settings.smartPasteRules()).text;
    const RichText* text = item.content.asRichText();
    // Media and protected items are the plan's to place.
    if (!text) return std::nullopt;
    const bool isCode = item.kind() == ClipKind::code;
    const TextFormats::Result formatted = TextFormats::apply(options.format, text->plain, isCode);
    const auto smart = smartPaste(formatted.text, isCode, options);
    if (formatted.changed || (smart && smart->changed)) changed = true;
    return smart ? smart->text : formatted.text;
}

void Paster::pasteboardItemsOfEach(std::vector<ClipItem> items, const PasteOptions& options, BuiltEachCallback done,
                                   std::vector<std::optional<Built>> built) {
    if (built.size() == items.size()) return done(std::move(built));
    const ClipItem item = items[built.size()];
    // One after another: an image's bytes come from the history asynchronously.
    pasteboardItems(item, options,
                    [this, items = std::move(items), options, done = std::move(done),
                     built = std::move(built)](std::optional<Built> one) mutable {
                        built.push_back(std::move(one));
                        pasteboardItemsOfEach(std::move(items), options, std::move(done), std::move(built));
                    });
}

void Paster::pasteAll(const std::vector<ClipItem>& items, const PasteOptions& options,
                      std::function<void(PasteReport)> done) {
    enqueue([this, items, options, done](std::function<void()> finished) {
        const auto report = [done, finished](PasteReport result) {
            if (done) done(std::move(result));
            finished();
        };
        std::vector<Uuid> ids;
        for (const ClipItem& item : items) ids.push_back(item.id);

        if (options.format == TextFormat::plain) {
            std::vector<std::string> texts;
            std::int64_t skippedImages = 0;
            for (const ClipItem& item : items) {
                bool skippedImage = false;
                if (auto text = plainBatchText(item, options, skippedImage)) {
                    texts.push_back(std::move(*text));
                } else if (skippedImage) {
                    ++skippedImages;
                }
            }
            if (texts.empty()) return report({.skippedImages = skippedImages});
            return deliverText(joined(texts), ids, options, [report, skippedImages](PasteReport delivered) {
                delivered.skippedImages = skippedImages;
                report(delivered);
            });
        }

        bool changed = false;
        const PasteBatch::Plan plan =
            PasteBatch::plan(items, [&](const ClipItem& item) { return batchText(item, options, changed); });

        if (const auto* text = std::get_if<PasteBatch::JoinedText>(&plan)) {
            const std::int64_t skippedConcealed = text->skippedConcealed;
            if (text->text.empty()) return report({.skippedConcealed = skippedConcealed});
            return deliverText(text->text, ids, options, [report, changed, skippedConcealed](PasteReport delivered) {
                delivered.changedText = changed;
                delivered.skippedConcealed = skippedConcealed;
                report(delivered);
            });
        }

        if (const auto* files = std::get_if<PasteBatch::Files>(&plan)) {
            std::vector<ClipItem> listed;
            for (const ClipItem& item : items)
                if (std::find(files->ids.begin(), files->ids.end(), item.id) != files->ids.end())
                    listed.push_back(item);
            return pasteboardItemsOfEach(
                std::move(listed), options, [this, ids, options, report](std::vector<std::optional<Built>> built) {
                    // X11 holds one item: every file goes into its one list.
                    std::vector<PasteboardItem> all;
                    for (auto& one : built)
                        if (one) std::move(one->items.begin(), one->items.end(), std::back_inserter(all));
                    if (all.empty()) return report({});
                    joinPaths(all, options);
                    deliver(std::move(all), ids, options, false, report);
                });
        }

        // A sequence: each text part is one write, each item part the item's own (the first with its identifier).
        const auto& parts = std::get<PasteBatch::Sequence>(plan).parts;
        std::vector<ClipItem> toBuild;
        // For each item part, its item's place in toBuild; none for a text part.
        std::vector<std::optional<std::size_t>> sources;
        for (const PasteBatch::Part& part : parts) {
            const auto* itemPart = std::get_if<PasteBatch::ItemPart>(&part);
            const auto found = !itemPart ? items.end()
                                         : std::find_if(items.begin(), items.end(),
                                                        [&](const auto& item) { return item.id == itemPart->id; });
            if (found == items.end()) {
                sources.push_back(std::nullopt);
                continue;
            }
            sources.push_back(toBuild.size());
            toBuild.push_back(*found);
        }
        pasteboardItemsOfEach(
            toBuild, options,
            [this, parts, sources, toBuild, ids, options, changed, report](std::vector<std::optional<Built>> built) {
                std::vector<Part> writes;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    if (const auto* text = std::get_if<PasteBatch::TextPart>(&parts[i])) {
                        writes.push_back({{textItem(text->text)}});
                        continue;
                    }
                    if (!sources[i]) continue;
                    const std::size_t source = *sources[i];
                    if (!built[source] || built[source]->items.empty()) continue;
                    writes.push_back({std::move(built[source]->items)});
                }
                if (writes.empty()) return report({});
                deliverSequentially(std::move(writes), ids, options, [report, changed](PasteReport delivered) {
                    delivered.changedText = changed;
                    report(delivered);
                });
            });
    });
}

void Paster::joinPaths(std::vector<PasteboardItem>& items, const PasteOptions& options) const {
    std::vector<std::string> filePaths;
    bool carriesPaths = false;
    for (PasteboardItem& item : items) {
        carriesPaths = std::erase_if(item.entries,
                                     [](const PasteboardItem::Entry& entry) {
                                         return entry.type == TypeIdentifiers::utf8PlainText;
                                     }) > 0 ||
                       carriesPaths;
        for (const PasteboardItem::Entry& entry : item.entries) {
            if (entry.type != TypeIdentifiers::fileURL) continue;
            const auto url = URL::parseEncoding(
                std::string_view(reinterpret_cast<const char*>(entry.data.data()), entry.data.size()));
            if (const auto path = url ? url->filePath() : std::nullopt) filePaths.push_back(*path);
        }
    }
    if (carriesPaths) items.front().setString(TypeIdentifiers::utf8PlainText, paths(filePaths, options));
}

}  // namespace vanto
