#include "app/base/capture/HtmlText.h"

#include <QStringDecoder>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace vanto::HtmlText {

namespace {

// Answers every resource with nothing, so that markup from outside cannot make the importer read local files.
class NoResources : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString decoded(const Bytes& html) {
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(html.data()), qsizetype(html.size()));
    const bool isUtf16 =
        html.size() >= 2 && ((html[0] == 0xFF && html[1] == 0xFE) || (html[0] == 0xFE && html[1] == 0xFF));
    // The decoders drop the byte-order mark and replace invalid sequences with U+FFFD.
    QStringDecoder decoder(isUtf16 ? QStringDecoder::Utf16 : QStringDecoder::Utf8);
    return decoder.decode(data);
}

}  // namespace

std::string plainText(const Bytes& html) {
    NoResources resources;
    return QTextDocumentFragment::fromHtml(decoded(html), &resources).toPlainText().toStdString();
}

}  // namespace vanto::HtmlText
