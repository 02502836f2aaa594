// Opening the preview of a 50,000-byte code item offscreen (building the card, colouring the code, laying the
// text out) against laying out the same text in a bare QTextDocument of the same font and width, in the same run.

#include "app/look/Theme.h"
#include "app/previews/QuickLookView.h"
#include "app/previews/TextPreview.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFont>
#include <QTextDocument>
#include <QTextEdit>

#include <string>

using namespace vanto;

namespace {

// Code as people copy it, up to the largest text that is still coloured.
std::string code() {
    const std::string block =
        "struct Basket {\n"
        "    var prices: [Double] = []   // in euros\n\n"
        "    func total(discount: Double = 0.1) -> Double {\n"
        "        let sum = prices.reduce(0.0, +)\n"
        "        guard sum > 100 else { return sum }\n"
        "        return sum * (1 - discount) // \"member\" price\n"
        "    }\n"
        "}\n\n";
    std::string text;
    while (text.size() + block.size() <= SyntaxHighlighter::maximumLength) text += block;
    text.append(SyntaxHighlighter::maximumLength - text.size(), ' ');
    return text;
}

const std::string& fixture() {
    static const std::string text = code();
    return text;
}

void BM_Baseline_LayOutInBareDocument(benchmark::State& state) {
    const QString text = QString::fromStdString(fixture());
    const QFont font = Theme::monospacedFont(13);
    // The width the preview lays its text out at.
    const qreal width = QuickLookView::cardSize.width();
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setDocumentMargin(TextPreview::margin);
        document.setPlainText(text);
        document.setTextWidth(width);
        benchmark::DoNotOptimize(document.size());
    }
}
BENCHMARK(BM_Baseline_LayOutInBareDocument)->Unit(benchmark::kMillisecond);

void BM_OpenCodePreview(benchmark::State& state) {
    const ClipItem item{.content = ClipContent::code({.plain = fixture()})};
    bool colored = true;
    for (auto _ : state) {
        QuickLookView view({.item = item});
        view.show();
        // The colouring step and the resizing run once control is back in the event loop.
        QCoreApplication::processEvents();
        auto* text = qobject_cast<TextPreview*>(view.contentView());
        colored = colored && text->isColored();
        benchmark::DoNotOptimize(text->textView()->document()->size());
    }
    if (!colored) state.SkipWithError("the code was not coloured");
}
BENCHMARK(BM_OpenCodePreview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Monospace"), QStringLiteral("DejaVu Sans Mono"));
    QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
