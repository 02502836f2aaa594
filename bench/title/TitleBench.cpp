// Titles and single lines of texts made of flags (each two regional indicators, which the break rules pair up from
// the start of their run), beside the same flags with a space after each: the flags must cost about what the
// spaced text costs, not grow with the length of their run. A line of plain ASCII words of the same size is the
// baseline for both. Titles of many short lines (each line a piece to join) that open or close with a bracket,
// ASCII or not, cost about what lines of a word cost.

#include "core/model/ClipItem.h"
#include "core/model/TextLines.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vanto {
namespace {

const std::string flag = "\U0001F1FA\U0001F1F8";

std::string repeated(std::string_view piece, std::size_t size) {
    std::string text;
    while (text.size() + piece.size() <= size) text += piece;
    return text;
}

std::string textOf(std::string_view kind, std::size_t size) {
    if (kind == "flags") return repeated(flag, size);
    if (kind == "spaced_flags") return repeated(flag + " ", size);
    if (kind == "word_lines") return repeated("word\n", size);
    if (kind == "bracket_lines") return repeated("{\n}\n", size);
    if (kind == "cjk_bracket_lines") return repeated("\u300C\n\u300D\n", size);
    return repeated("words ", size);
}

void title(benchmark::State& state, std::string_view kind) {
    ClipItem item{.content = ClipContent::text({.plain = textOf(kind, 16'000)})};
    for (auto _ : state) benchmark::DoNotOptimize(item.title());
}

void singleLineOf(benchmark::State& state, std::string_view kind) {
    const std::string text = textOf(kind, 128'000);
    for (auto _ : state) benchmark::DoNotOptimize(singleLine(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(title, ascii_16KB, "ascii")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(title, flags_16KB, "flags")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(title, spaced_flags_16KB, "spaced_flags")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(title, word_lines_16KB, "word_lines")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(title, bracket_lines_16KB, "bracket_lines")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(title, cjk_bracket_lines_16KB, "cjk_bracket_lines")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(singleLineOf, ascii_128KB, "ascii")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(singleLineOf, flags_128KB, "flags")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(singleLineOf, spaced_flags_128KB, "spaced_flags")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto

BENCHMARK_MAIN();
