// Texts just under the size at which classification leaves the main thread: how long the main thread is held,
// beside work of the same kind and size: one search of the same bytes for a run of 13 to 19 digits (a pattern of ours),
// the least that looking for card numbers takes.
//
// Then texts built to be slow to classify, each one short piece over and over (the detector's hostile pieces and a
// colour function that never ends), at 64 KB, 1 MB and 10 MB beside prose of the same size: each should cost about
// what the prose costs, or what its findings cost (a finding every few bytes), and each size about ten to sixteen
// times the one before. A copy of 10 MB is classified in the background; a later copy waits for it.

#include "core/classify/Classifier.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "tests/core/sensitive/HostilePieces.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>
#include <random>
#include <vector>

namespace vanto {
namespace {

// The largest text the monitor still classifies on the main thread.
constexpr std::size_t inlineBytes = 63999;

std::string prose(std::size_t size = inlineBytes) {
    static const char* words[] = {"the",     "meeting",  "moved",   "to",      "thursday", "and",     "we",
                                  "will",    "review",   "draft",   "with",    "team",     "before",  "lunch",
                                  "please",  "bring",    "notes",   "about",   "budget",   "summer",  "travel",
                                  "plans",   "for",      "office",  "garden",  "river",    "quietly", "evening",
                                  "morning", "although", "history", "library", "window",   "coffee",  "under"};
    std::mt19937 random(7);
    std::string text;
    int inSentence = 0;
    int inParagraph = 0;
    while (text.size() < size) {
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
    text.resize(size);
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

void digitRunSearch(benchmark::State& state, const std::string& text) {
    const Regex digitRun(R"((?:\d[ -]?){12,18}\d)");
    for (auto _ : state) benchmark::DoNotOptimize(digitRun.find(text));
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

// Pieces of the detector's table, and one for the classifier's colour patterns.
std::vector<testing::HostilePiece> hostilePieces() {
    std::vector<testing::HostilePiece> pieces(std::begin(testing::hostilePieces), std::end(testing::hostilePieces));
    pieces.push_back({"color_digits", "rgb(", "1"});  // a colour function whose first number never ends
    return pieces;
}

// Any classification: a megabyte of prose holds some run of list words that passes the phrase checksum.
void classifyAny(benchmark::State& state, const std::string& text) {
    PasteboardSnapshot snapshot{.types = {"text/plain;charset=utf-8"}, .string = text};
    CapturePolicy policy;
    for (auto _ : state) {
        Classification result = Classifier::classify(snapshot, policy, Date{});
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void classifyProse(benchmark::State& state) {
    classifyAny(state, prose(static_cast<std::size_t>(state.range(0))));
}

void classifyHostile(benchmark::State& state, const testing::HostilePiece& hostile) {
    classifyAny(state, testing::textOfSize(hostile, static_cast<std::size_t>(state.range(0))));
}

const std::string proseText = prose();
const std::string codeText = code();

BENCHMARK_CAPTURE(digitRunSearch, prose, proseText)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(classify, prose, proseText, ClipKind::text)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(detector, prose, proseText)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(digitRunSearch, code, codeText)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(classify, code, codeText, ClipKind::code)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(detector, code, codeText)->Unit(benchmark::kMicrosecond);

BENCHMARK(classifyProse)
    ->Name("hostile/ordinary")
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

void registerHostile() {
    for (const testing::HostilePiece& hostile : hostilePieces())
        benchmark::RegisterBenchmark((std::string("hostile/") + hostile.name).c_str(), classifyHostile, hostile)
            ->Arg(64 << 10)
            ->Arg(1 << 20)
            ->Arg(10'000'000)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vanto

int main(int argc, char** argv) {
    vanto::registerHostile();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
