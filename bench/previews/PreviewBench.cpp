// Opening the preview of a 50,000-byte code item offscreen (building the card, colouring the code, laying the
// text out) against laying out the same text in a bare QTextDocument of the same font and width, in the same run.
// And opening the preview of 100,000 characters of text: in ordinary lines, on one line of words, on one line
// without a blank (where every character is a possible break) and in lines of the view's line budget without a
// blank (the most the line budget lets through), against the bare document laying out the ordinary lines; the
// bare document laying out the one line whole tells what the line budget saves.

#include "app/gui/look/Theme.h"
#include "app/gui/previews/QuickLookView.h"
#include "app/gui/previews/TextPreview.h"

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

// The text laid out in a bare document of the font, at the width the preview lays its text out at.
void layOutInBareDocument(benchmark::State& state, const std::string& source, const QFont& font) {
    const QString text = QString::fromStdString(source);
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

void BM_Baseline_LayOutInBareDocument(benchmark::State& state) {
    layOutInBareDocument(state, fixture(), Theme::monospacedFont(13));
}
BENCHMARK(BM_Baseline_LayOutInBareDocument)->Unit(benchmark::kMillisecond);

// 100,000 characters of text.
enum class Lines { ordinary, oneLineOfWords, oneLineWithoutBlanks, budgetLinesWithoutBlanks };

std::string hundredThousandCharacters(Lines lines) {
    const std::size_t characters = TextPreview::budget.characters;
    std::string text;
    const auto fill = [&](std::string_view unit, std::size_t lineLength) {
        std::size_t column = 0;
        for (std::size_t i = 0; text.size() < characters; ++i) {
            if (lineLength > 0 && ++column > lineLength) {
                text += '\n';
                column = 0;
            } else {
                text += unit[i % unit.size()];
            }
        }
    };
    switch (lines) {
        case Lines::ordinary:
            fill("Copied words in lines of prose, as people copy them from a page. ", 72);
            break;
        case Lines::oneLineOfWords:
            fill("Copied words on one line, ", 0);
            break;
        case Lines::oneLineWithoutBlanks:
            fill("QmFzZTY0IGJsb2Igd2l0aG91dCBhIGJsYW5r", 0);
            break;
        case Lines::budgetLinesWithoutBlanks:
            fill("QmFzZTY0IGJsb2Igd2l0aG91dCBhIGJsYW5r", TextPreview::lineBudget.characters);
            break;
    }
    return text;
}

void BM_Baseline_LayOutOrdinaryLinesInBareDocument(benchmark::State& state) {
    layOutInBareDocument(state, hundredThousandCharacters(Lines::ordinary), Theme::font(14));
}
BENCHMARK(BM_Baseline_LayOutOrdinaryLinesInBareDocument)->Unit(benchmark::kMillisecond);

// What the text preview saves: the one line laid out whole.
void BM_LayOutOneLineWithoutBlanksInBareDocument(benchmark::State& state) {
    layOutInBareDocument(state, hundredThousandCharacters(Lines::oneLineWithoutBlanks), Theme::font(14));
}
BENCHMARK(BM_LayOutOneLineWithoutBlanksInBareDocument)->Unit(benchmark::kMillisecond);

void BM_OpenTextPreview(benchmark::State& state, Lines lines) {
    const ClipItem item{.content = ClipContent::text({.plain = hundredThousandCharacters(lines)})};
    for (auto _ : state) {
        QuickLookView view({.item = item});
        view.show();
        QCoreApplication::processEvents();
        auto* text = qobject_cast<TextPreview*>(view.contentView());
        benchmark::DoNotOptimize(text->textView()->document()->size());
    }
}
BENCHMARK_CAPTURE(BM_OpenTextPreview, ordinaryLines, Lines::ordinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenTextPreview, oneLineOfWords, Lines::oneLineOfWords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenTextPreview, oneLineWithoutBlanks, Lines::oneLineWithoutBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenTextPreview, budgetLinesWithoutBlanks, Lines::budgetLinesWithoutBlanks)
    ->Unit(benchmark::kMillisecond);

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
