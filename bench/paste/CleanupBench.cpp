// How the "Rejoin Wrapped Lines" clean-up grows with the text: TextCleanup::cleanedUp on one paragraph hard-wrapped
// at 72 characters (every line is joined to the one before, the longest line it can build), in ASCII, in
// right-to-left script (Hebrew and Arabic words) and in letters that each carry combining marks, on records (runs of
// CSV rows, `ls -la` lines, `git log --oneline` lines, addresses and tab-separated rows), on tables as terminals print
// them (`df -h`, `ps aux`, `free -h` rows, `lscpu` labels, `top`'s header: columns, labels and figures, whose breaks
// all stay), and on two long lines of fields spaced out to columns (every run of spaces a column, to be lined up with
// the other line's), from 10 KB to 1 MB.
//
// Beside each, two floors over the same bytes in the same run: a copy that counts the line feeds (what any pass
// over the text costs), and one walk over its user-perceived characters (what a pass that counts characters, as
// the clean-ups must, costs). Counters: ns_per_byte (flat from 10 KB to 1 MB when the work is linear), and
// vs_copy, vs_characters (the time as a multiple of each floor's at the same size).
//
// Before the clean-ups found a line's last character by a bounded look back, rejoining segmented the growing line
// again for every line joined to it: 1 MB of right-to-left text took 99 s, of combining marks 59 s.
#include "core/paste/TextCleanup.h"
#include "core/text/Graphemes.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace vanto;

namespace {

enum class Script { ascii, rightToLeft, combiningMarks, records, tables, twoSpacedLines };

const std::vector<std::string>& words(Script script) {
    static const std::vector<std::string> ascii = {"the",   "quick",   "brown", "fox",     "jumps",  "over",
                                                   "lazy",  "dog",     "and",   "keeps",   "going",  "along",
                                                   "river", "through", "some",  "quiet",   "fields", "until",
                                                   "night", "falls",   "again", "morning", "comes",  "early"};
    static const std::vector<std::string> rightToLeft = {"\u05E9\u05DC\u05D5\u05DD",
                                                         "\u05E2\u05D5\u05DC\u05DD",
                                                         "\u05D1\u05D5\u05E7\u05E8",
                                                         "\u05D8\u05D5\u05D1",
                                                         "\u05D4\u05DE\u05D7\u05E8",
                                                         "\u05DE\u05D9\u05DD",
                                                         "\u0645\u0631\u062D\u0628\u0627",
                                                         "\u0628\u0627\u0644\u0639\u0627\u0644\u0645",
                                                         "\u0643\u062A\u0627\u0628",
                                                         "\u0627\u0644\u0628\u062D\u0631",
                                                         "\u0634\u0645\u0633",
                                                         "\u0642\u0645\u0631"};
    // Each letter with one or two marks: one character of two or three scalars.
    static const std::vector<std::string> marked = {
        "a\u0301e\u0302\u0301i\u0308", "o\u0303u\u0300n\u0303", "e\u0323\u0302t\u0301",
        "c\u0327a\u0300r\u030C",       "s\u030Ci\u0301e\u0300", "z\u0307o\u0304l\u0301",
        "y\u0301a\u0306\u0300n\u0304", "d\u0331u\u0308\u0301m", "g\u0306e\u0328l\u0323"};
    switch (script) {
        case Script::ascii:
            return ascii;
        case Script::rightToLeft:
            return rightToLeft;
        case Script::combiningMarks:
            return marked;
        case Script::records:  // made of whole lines instead
        case Script::tables:
        case Script::twoSpacedLines:
            break;
    }
    return ascii;
}

// Runs of eight lines of each kind, `bytes` bytes or a little less.
std::string runsOf(const std::vector<std::string>& kinds, std::size_t bytes) {
    std::string text;
    for (std::size_t n = 0;; ++n) {
        const std::string& line = kinds[(n / 8) % kinds.size()];
        if (text.size() + line.size() + 1 > bytes) break;
        text += line;
        text += '\n';
    }
    text.pop_back();
    return text;
}

std::string records(std::size_t bytes) {
    return runsOf({"Anna Berg,anna.berg@example.org,Berlin,2024-03-01",
                   "-rw-r--r--    1 root root 126824 Sep 23  2022 CHANGES.gz",
                   "f2d2ab7 Save without displaced rows through the same path",
                   "https://example.org/docs/reference/configuration?page=2",
                   "Jonas Weber\tjonas.weber@example.org\tHamburg\t2024-03-04"},
                  bytes);
}

std::string tables(std::size_t bytes) {
    return runsOf({"/dev/vda                 252G   20G   77G  20% /",
                   "root        2417  0.1  0.4 1064376 98212 ?       Ssl  12:03   0:02 /usr/bin/containerd",
                   "Mem:            23Gi       2.4Gi        16Gi        13Mi       4.7Gi        21Gi",
                   "Model name:                              AMD EPYC 7B13 64-Core Processor",
                   "Tasks: 180 total,   8 running, 172 sleeping,   0 stopped,   0 zombie"},
                  bytes);
}

// Two lines of `bytes` bytes together or a little less: fields of a few characters, each run of spaces between them
// as wide as a column needs.
std::string twoSpacedLines(std::size_t bytes) {
    static const std::vector<std::string> fields = {"tmpfs", "12G", "0", "20%", "/dev/shm", "Ssl", "0:02", "x86_64"};
    std::string lines[2];
    for (std::size_t first : {0, 1}) {
        std::string& line = lines[first];
        // The second line starts at another field, so that its columns fall elsewhere.
        for (std::size_t n = 3 * first;; ++n) {
            const std::string& field = fields[n % fields.size()];
            const std::size_t gap = 1 + (n * 5) % 7;
            if (line.size() + field.size() + gap > bytes / 2) break;
            line += field;
            line.append(gap, ' ');
        }
        line = line.substr(0, line.find_last_not_of(' ') + 1);
    }
    return lines[0] + "\n" + lines[1];
}

// One paragraph of `bytes` bytes or a little less, wrapped at 72 characters.
std::string wrappedParagraph(Script script, std::size_t bytes) {
    const std::vector<std::string>& pool = words(script);
    std::string text;
    std::string line;
    std::size_t lineCharacters = 0;
    for (std::size_t n = 0;; ++n) {
        const std::string& word = pool[(n * 7 + n / pool.size()) % pool.size()];
        const std::size_t wordCharacters = Graphemes::count(word);
        if (lineCharacters > 0 && lineCharacters + 1 + wordCharacters > 72) {
            if (text.size() + line.size() + 1 > bytes) break;
            text += line;
            text += '\n';
            line.clear();
            lineCharacters = 0;
        }
        if (lineCharacters > 0) {
            line += ' ';
            ++lineCharacters;
        }
        line += word;
        lineCharacters += wordCharacters;
    }
    text.pop_back();
    return text;
}

const std::string& fixture(Script script, std::size_t bytes) {
    static std::map<std::pair<Script, std::size_t>, std::string> texts;
    auto found = texts.find({script, bytes});
    if (found == texts.end()) {
        std::string text = script == Script::records          ? records(bytes)
                           : script == Script::tables         ? tables(bytes)
                           : script == Script::twoSpacedLines ? twoSpacedLines(bytes)
                                                              : wrappedParagraph(script, bytes);
        found = texts.emplace(std::pair(script, bytes), std::move(text)).first;
    }
    return found->second;
}

// The floors' mean times in this run, by script and size.
std::map<std::pair<Script, std::size_t>, double> copySeconds;
std::map<std::pair<Script, std::size_t>, double> characterSeconds;

template <typename Work>
double run(benchmark::State& state, const std::string& text, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(work(text));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double seconds =
        elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["ns_per_byte"] = seconds * 1e9 / static_cast<double>(text.size());
    return seconds;
}

void copyFloor(benchmark::State& state, Script script) {
    const auto size = static_cast<std::size_t>(state.range(0));
    copySeconds[{script, size}] = run(state, fixture(script, size), [](const std::string& text) {
        std::string copy = text;
        return std::count(copy.begin(), copy.end(), '\n');
    });
}

void characterFloor(benchmark::State& state, Script script) {
    const auto size = static_cast<std::size_t>(state.range(0));
    characterSeconds[{script, size}] =
        run(state, fixture(script, size), [](const std::string& text) { return Graphemes::count(text); });
}

void cleanedUp(benchmark::State& state, Script script) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const double seconds =
        run(state, fixture(script, size), [](const std::string& text) { return TextCleanup::cleanedUp(text); });
    if (const double floor = copySeconds[{script, size}]; floor > 0) state.counters["vs_copy"] = seconds / floor;
    if (const double floor = characterSeconds[{script, size}]; floor > 0)
        state.counters["vs_characters"] = seconds / floor;
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    for (std::int64_t kb : {10, 100, 1024}) benchmark->Arg(kb << 10);
    benchmark->Unit(benchmark::kMillisecond);
}

}  // namespace

#define VANTO_SCRIPT(script)                                                 \
    BENCHMARK_CAPTURE(copyFloor, script, Script::script)->Apply(sizes);      \
    BENCHMARK_CAPTURE(characterFloor, script, Script::script)->Apply(sizes); \
    BENCHMARK_CAPTURE(cleanedUp, script, Script::script)->Apply(sizes)

VANTO_SCRIPT(ascii);
VANTO_SCRIPT(rightToLeft);
VANTO_SCRIPT(combiningMarks);
VANTO_SCRIPT(records);
VANTO_SCRIPT(tables);
VANTO_SCRIPT(twoSpacedLines);

int main(int argc, char** argv) {
    // Freed memory stays with the process from one run to the next. Otherwise glibc hands a run's megabytes back to
    // the kernel and faults them in again in the next run, at a cost set by its thresholds, not by the text: the
    // time per byte of 1 MB rose threefold for ASCII here, of 256 KB not at all.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
