#include "app/gui/previews/SyntaxColors.h"

#include "core/text/Utf8.h"

namespace vanto::SyntaxColors {

std::vector<Span> attributed(std::string_view source) {
    const auto tokens = SyntaxHighlighter::tokens(source);
    std::vector<Span> spans;
    spans.reserve(tokens.size());
    // Tokens come in text order, so one walk turns every byte offset into a UTF-16 position.
    std::size_t byte = 0;
    std::size_t unit = 0;
    const auto unitAt = [&](std::size_t offset) {
        unit += Utf8::utf16Length(source.substr(byte, offset - byte));
        byte = offset;
        return unit;
    };
    for (const SyntaxHighlighter::Token& token : tokens) {
        if (token.start < byte || token.end < token.start || token.end > source.size() ||
            !Utf8::isBoundary(source, token.start) || !Utf8::isBoundary(source, token.end))
            continue;
        const std::size_t start = unitAt(token.start);
        const std::size_t end = unitAt(token.end);
        spans.push_back({int(start), int(end - start), token.kind});
    }
    return spans;
}

QTextCharFormat format(SyntaxHighlighter::TokenKind kind, const Theme& theme) {
    using Kind = SyntaxHighlighter::TokenKind;
    QTextCharFormat format;
    switch (kind) {
        case Kind::keyword: {
            format.setForeground(theme.system(Theme::SystemColor::pink));
            QFont font = Theme::monospacedFont(13);
            font.setWeight(QFont::DemiBold);
            format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
            break;
        }
        case Kind::string:
            format.setForeground(theme.system(Theme::SystemColor::red));
            break;
        case Kind::number:
            format.setForeground(theme.system(Theme::SystemColor::purple));
            break;
        case Kind::comment:
            format.setForeground(theme.secondaryLabel());
            break;
        case Kind::type:
            format.setForeground(theme.system(Theme::SystemColor::teal));
            break;
    }
    return format;
}

}  // namespace vanto::SyntaxColors
