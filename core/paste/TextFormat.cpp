#include "core/paste/TextFormat.h"

#include "core/paste/TextCleanup.h"
#include "core/support/Localization.h"

namespace vanto::TextFormats {

namespace {

std::string transformed(TextFormat format, std::string_view text, bool isCode) {
    switch (format) {
        case TextFormat::cleanedUp:
            return TextCleanup::cleanedUp(text, isCode);
        case TextFormat::singleLine:
            return TextCleanup::singleLine(text);
        case TextFormat::straightQuotes:
            return TextCleanup::straighteningQuotes(text);
        case TextFormat::original:
        case TextFormat::plain:
            break;
    }
    return std::string(text);
}

}  // namespace

std::string_view rawValue(TextFormat format) {
    switch (format) {
        case TextFormat::original:
            return "original";
        case TextFormat::plain:
            return "plain";
        case TextFormat::cleanedUp:
            return "cleanedUp";
        case TextFormat::singleLine:
            return "singleLine";
        case TextFormat::straightQuotes:
            return "straightQuotes";
    }
    return "original";
}

std::optional<TextFormat> fromRawValue(std::string_view raw) {
    for (TextFormat format : allCases)
        if (rawValue(format) == raw) return format;
    return std::nullopt;
}

Result apply(TextFormat format, std::string_view text, bool isCode) {
    switch (format) {
        case TextFormat::original:
            return {std::string(text), true, false};
        case TextFormat::plain:
            return {std::string(text), false, false};
        case TextFormat::cleanedUp:
        case TextFormat::singleLine:
        case TextFormat::straightQuotes:
            break;
    }
    std::string result = transformed(format, text, isCode);
    const bool changed = result != text;
    return {std::move(result), false, changed};
}

std::vector<TextFormat> cleanups(std::string_view text, bool isCode) {
    std::vector<TextFormat> formats;
    for (TextFormat format : allCleanups)
        if (transformed(format, text, isCode) != text) formats.push_back(format);
    return formats;
}

std::string menuTitle(TextFormat format, bool copying) {
    switch (format) {
        case TextFormat::original:
            return Localization::text(copying ? "Copy" : "Paste");
        case TextFormat::plain:
            return Localization::text(copying ? "Copy as Plain Text" : "Paste as Plain Text");
        case TextFormat::cleanedUp:
            return Localization::text(copying ? "Copy and Rejoin Wrapped Lines" : "Paste and Rejoin Wrapped Lines");
        case TextFormat::singleLine:
            return Localization::text(copying ? "Copy as One Line" : "Paste as One Line");
        case TextFormat::straightQuotes:
            return Localization::text(copying ? "Copy with Straight Quotes" : "Paste with Straight Quotes");
    }
    return {};
}

bool keepsFormatting(TextFormat format, bool viaPlainTextKey, bool plainByDefault) {
    switch (format) {
        case TextFormat::original:
            return !plainByDefault;
        case TextFormat::plain:
            return plainByDefault && viaPlainTextKey;
        case TextFormat::cleanedUp:
        case TextFormat::singleLine:
        case TextFormat::straightQuotes:
            return false;
    }
    return false;
}

}  // namespace vanto::TextFormats
