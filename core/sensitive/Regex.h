#pragma once

#include "core/sensitive/ByteRange.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

namespace vanto {

// A regular expression compiled once with PCRE2: UTF-8, Unicode-aware classes (\w \d \s \b and caseless
// matching), every Unicode line break a newline for ".", JIT where available. Each call makes its own match
// data, so one Regex serves any number of threads at once. Subjects must be valid UTF-8; a subject is matched
// as a text of its own (nothing before or after it is seen).
class Regex {
public:
    enum Option : unsigned {
        none = 0,
        dotAll = 1u << 0,    // "." also matches line breaks
        anchored = 1u << 1,  // a match must start where the search starts (nothing beyond it is searched first)
        whole = 1u << 2,     // a match must cover the whole subject
        longScans = 1u << 3  // a match may take as many steps as the subject is long (lifts PCRE2's step limit)
    };

    // One match. Group 0 is the whole match; offsets count from the start of the subject.
    class Match {
    public:
        static constexpr int maxGroups = 6;  // group 0 and at most five capture groups

        Match() = default;
        // A match found without the engine (by a scanner that stands in for a pattern): group 0 first, an absent
        // group took no part.
        explicit Match(std::span<const std::optional<ByteRange>> groups);
        Match(std::initializer_list<std::optional<ByteRange>> groups)
            : Match(std::span(groups.begin(), groups.size())) {}

        ByteRange range() const { return *group(0); }
        // The range of a capture group, or none when the group took no part in the match.
        std::optional<ByteRange> group(int index) const;
        // The text of a group (empty when it took no part).
        std::string_view text(std::string_view subject, int index) const;

        // Equal when every group took part in both with the same range, or in neither.
        friend bool operator==(const Match& a, const Match& b);

    private:
        friend class Regex;
        std::array<std::size_t, 2 * maxGroups> m_offsets{};
        int m_count = 0;
    };

    explicit Regex(std::string_view pattern, unsigned options = none);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // The number of capture groups.
    int groups() const { return m_groups; }

    // The first match starting at or after `from`.
    std::optional<Match> find(std::string_view subject, std::size_t from = 0) const;
    // Whether a match exists (for `whole` patterns: whether the subject matches as a whole).
    bool matches(std::string_view subject) const { return find(subject).has_value(); }

    // The matches in a subject one at a time, left to right, each search resuming where the previous match ended:
    // `for (Regex::Scan scan(regex, subject); auto match = scan.next();)`.
    class Scan {
    public:
        Scan(const Regex& regex, std::string_view subject);
        ~Scan();
        Scan(const Scan&) = delete;
        Scan& operator=(const Scan&) = delete;

        std::optional<Match> next();

    private:
        const Regex& m_regex;
        std::string_view m_subject;
        pcre2_real_match_data_8* m_data;
        std::size_t m_from = 0;
        bool m_done = false;
    };

private:
    std::optional<Match> search(pcre2_real_match_data_8* data, std::string_view subject, std::size_t from) const;

    pcre2_real_code_8* m_code = nullptr;
    bool m_isCompiled = false;  // to machine code (JIT)
    int m_groups = 0;
    pcre2_real_match_context_8* m_context = nullptr;  // only for longScans
};

}  // namespace vanto
