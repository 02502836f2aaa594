#include "core/search/SearchFilter.h"

#include "core/support/Localization.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <mutex>

namespace vanto {

namespace {

bool isImage(const ClipItem& item) {
    return item.isVisualMedia();
}

bool isFile(const ClipItem& item) {
    const MediaInfo* media = item.content.asMedia();
    return media && !media->isVisual();
}

bool isLink(const ClipItem& item) {
    return item.kind() == ClipKind::link;
}

bool isCode(const ClipItem& item) {
    return item.kind() == ClipKind::code;
}

bool isColor(const ClipItem& item) {
    return item.kind() == ClipKind::color;
}

bool isText(const ClipItem& item) {
    return item.kind() == ClipKind::text;
}

constexpr std::string_view britishColors = "colours";

std::mutex languageMutex;
std::string& preferredLanguage() {
    static std::string language;
    return language;
}

// The English display name and sentence noun of a built-in filter.
struct Words {
    std::string_view name;
    std::string_view displayName;
    std::string_view noun;
};

constexpr Words builtInWords[] = {
    {"images", "Images", "images"}, {"files", "Files", "files"},    {"links", "Links", "links"},
    {"code", "Code", "code"},       {"colors", "Colors", "colors"}, {"text", "Text", "text"},
};

const Words* wordsFor(std::string_view name) {
    for (const Words& words : builtInWords)
        if (words.name == name) return &words;
    return nullptr;
}

}  // namespace

const std::vector<SearchFilter>& SearchFilter::all() {
    // Built once; a function-local static is initialised thread-safely.
    static const std::vector<SearchFilter> filters = {
        {"images",
         {"image", "photos", "pictures", "media", "videos", "video", "gifs", "gif", "imagenes", "fotos", "bilder",
          "imagens", "immagini", "afbeeldingen"},
         "Photos, screenshots, GIFs and video",
         Group::kind,
         isImage},
        {"files",
         {"file", "documents", "docs", "pdf", "archivos", "documentos", "fichiers", "dateien", "dokumente", "arquivos",
          "ficheiros", "bestanden"},
         "Documents and other files",
         Group::kind,
         isFile},
        {"links",
         {"link", "urls", "url", "enlaces", "vinculos", "liens", "ligacoes"},
         "Web addresses",
         Group::kind,
         isLink},
        {"code", {"snippets", "codigo", "codice"}, "Commands and code", Group::kind, isCode},
        {"colors",
         {"color", "colours", "colour", "colores", "couleurs", "farben", "cores", "colori", "kleuren"},
         "Hex, RGB and other colors",
         Group::kind,
         isColor},
        {"text", {"notes", "texto", "texte", "testo", "tekst"}, "Plain and rich text", Group::kind, isText},
    };
    return filters;
}

std::optional<SearchFilter> SearchFilter::exactly(std::string_view word) {
    const std::string lowered = Text::lowercased(word);
    for (const SearchFilter& filter : all())
        if (filter.name == lowered || (lowered == britishColors && filter.tagName() == britishColors)) return filter;
    return std::nullopt;
}

bool SearchFilter::usesBritishSpelling() {
    std::lock_guard lock(languageMutex);
    // Qt writes "en-GB"; a POSIX locale name would say "en_GB".
    return Text::startsWith(preferredLanguage(), "en-GB") || Text::startsWith(preferredLanguage(), "en_GB");
}

void SearchFilter::setPreferredLanguage(std::string language) {
    std::lock_guard lock(languageMutex);
    preferredLanguage() = std::move(language);
}

std::string SearchFilter::tagName() const {
    if (name == "colors" && usesBritishSpelling()) return std::string(britishColors);
    return name;
}

std::string SearchFilter::summary() const {
    return Localization::text(summaryKey);
}

std::string SearchFilter::displayName() const {
    if (const Words* words = wordsFor(name)) return Localization::text(words->displayName);
    if (name.empty()) return name;
    std::size_t offset = 0;
    char32_t first = Utf8::next(name, offset);
    std::string out;
    Utf8::append(out, static_cast<char32_t>(u_toupper(static_cast<UChar32>(first))));
    return out + name.substr(offset);
}

std::string SearchFilter::nounInSentence() const {
    if (const Words* words = wordsFor(name)) return Localization::text(words->noun);
    return name;
}

}  // namespace vanto
