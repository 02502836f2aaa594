// Texts just under the size at which classification leaves the main thread: how long the main thread is held,
// beside one memchr pass over the same bytes.

#include "core/classify/Classifier.h"
#include "core/sensitive/SensitiveDataDetector.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace vanto {
namespace {

// The largest text the monitor still classifies on the main thread.
constexpr std::size_t inlineBytes = 63999;

std::string prose() {
    static const char* words[] = {"the",     "meeting",  "moved",   "to",      "thursday", "and",     "we",
                                  "will",    "review",   "draft",   "with",    "team",     "before",  "lunch",
                                  "please",  "bring",    "notes",   "about",   "budget",   "summer",  "travel",
                                  "plans",   "for",      "office",  "garden",  "river",    "quietly", "evening",
                                  "morning", "although", "history", "library", "window",   "coffee",  "under"};
    std::mt19937 random(7);
    std::string text;
    int inSentence = 0;
    int inParagraph = 0;
    while (text.size() < inlineBytes) {
        std::string word = words[random() % std::size(words)];
        if (inSentence == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        text += word;
        if (++inSentence < 8 + static_cast<int>(random() % 10)) {
            text += random() % 9 == 0 ? ", " : " ";
            continue;
        }
        inSentence = 0;
        text += '.';
        text += ++inParagraph % 5 == 0 ? "\n\n" : " ";
    }
    text.resize(inlineBytes);
    return text;
}

std::string code() {
    std::string text;
    for (int i = 0; text.size() < inlineBytes; ++i) {
        std::string n = std::to_string(i);
        text += "// Looks up the cached entry " + n + " and refreshes it when it is stale.\n";
        text += "std::optional<Entry> refresh" + n + "(Cache& cache, const std::string& key) {\n";
        text += "    auto found = cache.find(key);\n";
        text += "    if (found == cache.end() || found->second.isStale()) {\n";
        text += "        return std::nullopt;\n";
        text += "    }\n";
        text += "    found->second.touch(" + n + ");\n";
        text += "    return found->second;\n";
        text += "}\n\n";
    }
    text.resize(inlineBytes);
    return text;
}

void memchrPass(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const void* found = std::memchr(text.data(), '\x01', text.size());
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void classify(benchmark::State& state, const std::string& text, ClipKind expected) {
    PasteboardSnapshot snapshot{.types = {"text/plain;charset=utf-8"}, .string = text};
    CapturePolicy policy;
    if (Classifier::classify(snapshot, policy, Date{}).asCapture()->item.kind() != expected) {
        state.SkipWithError("the sample text is not classified as intended");
        return;
    }
    for (auto _ : state) {
        Classification result = Classifier::classify(snapshot, policy, Date{});
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The detector's share of a classification (every text passes through it).
void detector(benchmark::State& state, const std::string& text) {
    CapturePolicy policy;
    for (auto _ : state) {
        std::vector<SensitiveMatch> matches = SensitiveDataDetector::matches(text, policy.sensitiveKinds);
        benchmark::DoNotOptimize(matches);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

const std::string proseText = prose();
const std::string codeText = code();

BENCHMARK_CAPTURE(memchrPass, prose, proseText);
BENCHMARK_CAPTURE(classify, prose, proseText, ClipKind::text)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(detector, prose, proseText)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(memchrPass, code, codeText);
BENCHMARK_CAPTURE(classify, code, codeText, ClipKind::code)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(detector, code, codeText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto

BENCHMARK_MAIN();
