#include "app/base/paste/RichTextStyle.h"

#include "core/classify/RtfWriter.h"

#include <QFontDatabase>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>

namespace vanto::RichTextStyle {

namespace {

using Run = RtfReader::StyledRun;

// Answers every resource with nothing, so that markup from outside cannot make the importer read local files.
class NoResources : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

std::string escaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\n') {
            out += "<br>";
        } else if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            // Line and paragraph separators break lines too.
            out += "<br>";
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void append(std::vector<Run>& runs, const QString& text, const RtfReader::TextStyle& style) {
    if (text.isEmpty()) return;
    // Line breaks inside a block come as line separators; images and other objects are dropped.
    QString lines = text;
    lines.replace(QChar(0x2028), QChar('\n'));
    lines.remove(QChar::ObjectReplacementCharacter);
    if (lines.isEmpty()) return;
    if (!runs.empty() && runs.back().style == style) {
        runs.back().text += lines.toStdString();
    } else {
        runs.push_back({lines.toStdString(), style});
    }
}

RtfWriter::Font baseFont() {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    return {font.family().toStdString(), font.pointSizeF() > 0 ? font.pointSizeF() : 12.0};
}

}  // namespace

std::vector<Run> runsOfHtml(const Bytes& html) {
    NoResources document;
    QStringDecoder decoder(QStringDecoder::Utf8);
    document.setHtml(decoder.decode(QByteArrayView(html.data(), qsizetype(html.size()))));
    std::vector<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) append(runs, QStringLiteral("\n"), {});
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QTextCharFormat format = part.charFormat();
            RtfReader::TextStyle style{.bold = format.fontWeight() >= QFont::Bold,
                                       .italic = format.fontItalic(),
                                       .underline = format.fontUnderline(),
                                       .strikethrough = format.fontStrikeOut()};
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                style.link = format.anchorHref().toStdString();
                // The importer underlines every link: that is the link's look, not the source's emphasis.
                style.underline = false;
            }
            append(runs, part.text(), style);
        }
    }
    return runs;
}

std::string html(const std::vector<Run>& runs) {
    std::string out = "<meta charset=\"utf-8\">";
    for (const Run& run : runs) {
        std::string part = escaped(run.text);
        if (run.style.bold) part = "<b>" + part + "</b>";
        if (run.style.italic) part = "<i>" + part + "</i>";
        if (run.style.underline) part = "<u>" + part + "</u>";
        if (run.style.strikethrough) part = "<s>" + part + "</s>";
        if (run.style.link) part = "<a href=\"" + escaped(*run.style.link) + "\">" + part + "</a>";
        out += part;
    }
    return out;
}

std::optional<Styled> matchingStyle(const std::optional<Bytes>& rtf, const std::optional<Bytes>& html) {
    std::optional<std::vector<Run>> runs;
    if (rtf) runs = RtfReader::styledRuns(std::string_view(reinterpret_cast<const char*>(rtf->data()), rtf->size()));
    if (!runs && html) runs = runsOfHtml(*html);
    if (!runs || runs->empty()) return std::nullopt;
    const std::string markup = RichTextStyle::html(*runs);
    const std::string document = RtfWriter::document(*runs, baseFont());
    return Styled{Bytes(markup.begin(), markup.end()), Bytes(document.begin(), document.end())};
}

}  // namespace vanto::RichTextStyle
