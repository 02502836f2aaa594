#pragma once

#include "core/model/ClipItem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// A kind filter of the search field, typed as "#" and its name ("#images"). Equality and hashing use `name` alone.
struct SearchFilter {
    // How several filters of one query combine: kinds are alternatives, attributes must all hold.
    enum class Group { kind, attribute };

    // Lower case, as typed after "#".
    std::string name{};
    // Further lower-case words that offer this filter in the suggestion list; never accepted as typed tokens.
    std::vector<std::string> aliases{};
    // English; summary() gives it in the user's language.
    std::string summaryKey{};
    Group group = Group::kind;
    bool (*predicate)(const ClipItem&) = nullptr;

    bool matches(const ClipItem& item) const { return predicate(item); }

    // The six built-in filters, in the order of the suggestion list: images, files, links, code, colors, text.
    static const std::vector<SearchFilter>& all();
    // The built-in filter whose name, or British tag name, equals the lower-cased word.
    static std::optional<SearchFilter> exactly(std::string_view word);

    // Whether the user's first preferred language is British English; read afresh on each use.
    static bool usesBritishSpelling();
    // The app hands over the first of the session's preferred languages ("en-GB", "de", …); empty when unknown.
    static void setPreferredLanguage(std::string language);

    // "colours" for the colors filter under British spelling, else `name`.
    std::string tagName() const;
    // "#" and the tag name: the chip and suggestion text.
    std::string tag() const { return "#" + tagName(); }
    // The one-line description beside a suggestion.
    std::string summary() const;
    // "Images", "Files", …
    std::string displayName() const;
    // The plural noun of sentences: "images", "files", …
    std::string nounInSentence() const;

    friend bool operator==(const SearchFilter& a, const SearchFilter& b) { return a.name == b.name; }
};

}  // namespace vanto

template <>
struct std::hash<vanto::SearchFilter> {
    std::size_t operator()(const vanto::SearchFilter& filter) const noexcept {
        return std::hash<std::string>()(filter.name);
    }
};
