// The highlighter over a 1 MB source file cut into pieces of at most 50,000 bytes (the most it colours at once),
// guessing the language as the preview does and with the language given, beside a plain byte scan of the same
// pieces: one table lookup per byte, the floor any tokenizer pays. Counters: vs_byte_scan, the time as a multiple
// of the byte scan's in the same run; digest, a sum over the tokens that changes when any token does.
#include "core/syntax/SyntaxHighlighter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace vanto;

namespace {

// Lines of a Swift source file: declarations, strings with escapes and emoji, numbers, comments in several
// languages, the occasional block comment.
const std::vector<std::string> sourceLines = {
    "import SwiftUI",
    "",
    "@MainActor",
    "struct ClipRow: View {",
    "    let item: ClipItem",
    "    var isSelected = false",
    "    private static let maximumWidth: CGFloat = 320.5",
    "",
    "    var body: some View {",
    "        HStack(spacing: 8) {",
    "            Text(item.title).lineLimit(2) // one line per title",
    "            Spacer()",
    "            Text(\"\\(item.count) items\").foregroundStyle(.secondary)",
    "        }",
    "        .padding(.horizontal, 0x10)",
    "        .accessibilityLabel(\"Élément copié — \\\"\\(item.title)\\\" 👍🏽\")",
    "    }",
    "",
    "    /* Rows keep their width while the list",
    "       scrolls, so the layout never jumps. */",
    "    func width(for size: CGSize) -> CGFloat {",
    "        guard size.width > 0 else { return 0 }",
    "        return min(size.width * 0.75, Self.maximumWidth) // 幅を制限する",
    "    }",
    "",
    "    func load() async throws -> [ClipItem] {",
    "        let items = try await store.items(limit: 2_000)",
    "        return items.filter { $0.kind != .secret || $0.isPinned }",
    "    }",
    "}",
    "",
    "extension ClipRow {",
    "    enum Style: String { case compact = \"compact\", regular = 'r' }",
    "    #if DEBUG",
    "    static let preview = ClipRow(item: .sample(\"Ünïcode, emoji 👩‍💻 and CJK 漢字\"))",
    "    #endif",
    "}",
};

// About 1 MB of source lines, the same on every run.
const std::string& sourceFile() {
    static const std::string text = [] {
        std::mt19937 random(20240611);
        std::string out;
        while (out.size() < 1'000'000) {
            const std::size_t start = std::uniform_int_distribution<std::size_t>(0, sourceLines.size() - 1)(random);
            for (std::size_t i = start; i < sourceLines.size(); ++i) out += sourceLines[i] + "\n";
        }
        return out;
    }();
    return text;
}

// The file cut at line ends into pieces of at most maximumLength bytes.
const std::vector<std::string>& pieces() {
    static const std::vector<std::string> cut = [] {
        const std::string& text = sourceFile();
        std::vector<std::string> out;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = std::min(text.size(), start + SyntaxHighlighter::maximumLength);
            if (end < text.size()) end = text.rfind('\n', end - 1) + 1;
            out.push_back(text.substr(start, end - start));
            start = end;
        }
        return out;
    }();
    return cut;
}

// The byte scan's mean time over all pieces in this run.
double byteScanSeconds = 0;

// Runs `work` over every piece; the mean time of one pass over them all.
template <typename Work>
double overPieces(benchmark::State& state, Work work) {
    std::size_t bytes = 0;
    for (const std::string& piece : pieces()) bytes += piece.size();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (const std::string& piece : pieces()) benchmark::DoNotOptimize(work(piece));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["pieces"] = static_cast<double>(pieces().size());
    return elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Highlights every piece, then gives the time beside the byte scan's and a digest of the tokens.
void highlight(benchmark::State& state, std::optional<SyntaxHighlighter::Language> language) {
    const double seconds = overPieces(
        state, [language](const std::string& piece) { return SyntaxHighlighter::tokens(piece, language).size(); });
    if (byteScanSeconds > 0) state.counters["vs_byte_scan"] = seconds / byteScanSeconds;
    double digest = 0;
    for (const std::string& piece : pieces())
        for (const SyntaxHighlighter::Token& token : SyntaxHighlighter::tokens(piece, language))
            digest += static_cast<double>(token.start % 9973 + token.end % 7919 + static_cast<int>(token.kind));
    state.counters["digest"] = digest;
}

void byteScan(benchmark::State& state) {
    static const std::array<std::uint8_t, 256> classes = [] {
        std::array<std::uint8_t, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1 : c >= 0x80 ? 2 : 0;
        return table;
    }();
    byteScanSeconds = overPieces(state, [](const std::string& piece) {
        std::size_t sum = 0;
        for (unsigned char c : piece) sum += classes[c];
        return sum;
    });
}

void tokensGuessed(benchmark::State& state) {
    highlight(state, std::nullopt);
}

void tokensSwift(benchmark::State& state) {
    highlight(state, SyntaxHighlighter::Language::swift);
}

void guess(benchmark::State& state) {
    overPieces(state, [](const std::string& piece) { return SyntaxHighlighter::guess(piece); });
}

}  // namespace

BENCHMARK(byteScan)->Unit(benchmark::kMillisecond);
BENCHMARK(tokensGuessed)->Unit(benchmark::kMillisecond);
BENCHMARK(tokensSwift)->Unit(benchmark::kMillisecond);
BENCHMARK(guess)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
