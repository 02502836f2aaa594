/*
 * Decides how several chosen items are pasted together. The plan is one write of files when each
 * item is a file, a sequence of parts when at least one is media, and one joined text otherwise.
 * Texts come from the `textOf` callback, asked in item order and not for secrets.
 */
#include "core/paste/PasteBatch.h"

#include <algorithm>

namespace vanto::PasteBatch {

namespace {

bool isFile(const ClipItem& item) {
    const MediaInfo* media = item.content.asMedia();
    return media && media->fileURL.has_value();
}

}  // namespace

std::string joinedByLineFeeds(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += '\n';
        out += texts[i];
    }
    return out;
}

Plan plan(const std::vector<ClipItem>& items, const TextOf& textOf) {
    // all_of holds for an empty list, so without the first test no items would give an empty Files
    // instead of an empty JoinedText.
    if (!items.empty() && std::all_of(items.begin(), items.end(), isFile)) {
        Files files;
        for (const ClipItem& item : items) files.ids.push_back(item.id);
        return files;
    }

    const bool hasMedia =
        std::any_of(items.begin(), items.end(), [](const ClipItem& item) { return item.kind() == ClipKind::media; });
    if (hasMedia) {
        Sequence sequence;
        std::vector<std::string> run;
        // Texts "a" and "b", an image and a text "c" become TextPart "a\nb", ItemPart, TextPart
        // "c". The test for an empty run keeps blank text parts out between neighbouring media.
        auto closeRun = [&] {
            if (!run.empty()) sequence.parts.push_back(TextPart{joinedByLineFeeds(run)});
            run.clear();
        };
        for (const ClipItem& item : items) {
            std::optional<std::string> text;
            // In a sequence a secret keeps its place as an ItemPart, and so does an item without
            // text; the joined text below leaves both out and counts only the secrets.
            if (item.kind() != ClipKind::secret) text = textOf(item);
            if (text) {
                run.push_back(std::move(*text));
            } else {
                closeRun();
                sequence.parts.push_back(ItemPart{item.id});
            }
        }
        // Texts after the last media item are still in the run and would be lost without this
        // call.
        closeRun();
        return sequence;
    }

    JoinedText joined;
    std::vector<std::string> texts;
    for (const ClipItem& item : items) {
        if (item.kind() == ClipKind::secret) {
            ++joined.skippedConcealed;
        } else if (std::optional<std::string> text = textOf(item)) {
            texts.push_back(std::move(*text));
        }
    }
    joined.text = joinedByLineFeeds(texts);
    return joined;
}

// A replacement wins for items of every kind, even when it is an empty string.
std::optional<std::string> plainText(const ClipItem& item, const std::optional<std::string>& replacement) {
    if (replacement) return replacement;
    if (const RichText* text = item.content.asRichText()) return text->plain;
    if (const std::string* link = item.content.asLink()) return *link;
    if (const ColorValue* color = item.content.asColor()) return color->string(std::optional<ColorFormat>());
    return std::nullopt;
}

}  // namespace vanto::PasteBatch
