// Counts what smart paste does to real text, for a before and after figure of the line-rejoining rules.
//
//   paste_rejoin_probe [--kept FOLDER]... [--wrapped FOLDER]... [--dump FILE] [--list]
//
// --kept: each ".txt" file is real text whose breaks all stay (command output, a list of headlines, a verse), cut
// into snippets as a user copies them (every run of 2, 3 and 5 lines, and the whole). A snippet counts as joined
// when a paste with Return or Shift+Return into any destination has fewer non-blank lines than it.
// --wrapped: each ".txt" file holds paragraphs of prose wrapped at a width, a blank line between them; a paragraph
// counts as rejoined when a paste with Return into a document comes back as one line.
// --dump: writes each paragraph's pasted text, one a line (line feeds as "\n"), to compare two builds with diff.
// --list: names each joined snippet and each paragraph left with its breaks.
#include "core/paste/SmartPaste.h"
#include "core/paste/TextFormat.h"
#include "tests/support/PasteSamples.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace vanto;
namespace Samples = vanto::testing::PasteSamples;

namespace {

constexpr PasteDestination destinations[] = {PasteDestination::terminal, PasteDestination::codeEditor,
                                             PasteDestination::chat, PasteDestination::document,
                                             PasteDestination::other};

// Return pastes the text as copied, Shift+Return as plain text; smart paste runs after either.
std::string pasted(const std::string& text, TextFormat format, PasteDestination destination) {
    return SmartPaste::apply(TextFormats::apply(format, text, false).text, false, destination, {}).text;
}

bool joinsSomewhere(const std::string& snippet) {
    const std::size_t lines = Samples::nonBlankLines(snippet);
    for (const TextFormat format : {TextFormat::original, TextFormat::plain})
        for (const PasteDestination destination : destinations)
            if (Samples::nonBlankLines(pasted(snippet, format, destination)) < lines) return true;
    return false;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void probeKept(const std::string& folder, bool list) {
    std::size_t samples = 0;
    std::size_t snippets = 0;
    std::size_t joined = 0;
    std::size_t wholesJoined = 0;
    for (const auto& [name, text] : Samples::files(folder)) {
        ++samples;
        std::size_t joinedHere = 0;
        const std::vector<std::string> cuts = Samples::snippets(text);
        for (const std::string& snippet : cuts) {
            ++snippets;
            if (!joinsSomewhere(snippet)) continue;
            ++joinedHere;
            wholesJoined += &snippet == &cuts.back();
            if (list) std::cout << "joined (" << name << "): " << escaped(snippet) << '\n';
        }
        joined += joinedHere;
        if (joinedHere > 0) std::printf("  %s: %zu of %zu snippets joined\n", name.c_str(), joinedHere, cuts.size());
    }
    std::printf("%s: %zu samples, %zu snippets, %zu joined; %zu samples joined whole\n", folder.c_str(), samples,
                snippets, joined, wholesJoined);
}

void probeWrapped(const std::string& folder, bool list, std::ofstream& dump) {
    std::size_t paragraphs = 0;
    std::size_t rejoined = 0;
    for (const auto& [name, text] : Samples::files(folder)) {
        std::size_t paragraphsHere = 0;
        std::size_t rejoinedHere = 0;
        for (const std::string& paragraph : Samples::paragraphs(text)) {
            ++paragraphsHere;
            const std::string result = pasted(paragraph, TextFormat::original, PasteDestination::document);
            if (dump.is_open()) dump << escaped(result) << '\n';
            if (result.find('\n') == std::string::npos)
                ++rejoinedHere;
            else if (list)
                std::cout << "kept (" << name << "): " << escaped(paragraph) << '\n';
        }
        std::printf("  %s: %zu of %zu paragraphs rejoined\n", name.c_str(), rejoinedHere, paragraphsHere);
        paragraphs += paragraphsHere;
        rejoined += rejoinedHere;
    }
    std::printf("%s: %zu paragraphs, %zu rejoined into one line\n", folder.c_str(), paragraphs, rejoined);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> kept;
    std::vector<std::string> wrapped;
    std::ofstream dump;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            list = true;
        } else if (arg == "--kept" && i + 1 < argc) {
            kept.push_back(argv[++i]);
        } else if (arg == "--wrapped" && i + 1 < argc) {
            wrapped.push_back(argv[++i]);
        } else if (arg == "--dump" && i + 1 < argc) {
            dump.open(argv[++i]);
        } else {
            std::cerr << "usage: paste_rejoin_probe [--kept FOLDER]... [--wrapped FOLDER]... [--dump FILE] [--list]\n";
            return 2;
        }
    }
    for (const std::string& folder : kept) probeKept(folder, list);
    for (const std::string& folder : wrapped) probeWrapped(folder, list, dump);
    return 0;
}
