#include "core/sensitive/Regex.h"

#include "core/support/Log.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vanto {

namespace {

struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;

struct CompileContextFree {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

}  // namespace

Regex::Match::Match(std::span<const std::optional<ByteRange>> groups) {
    for (const std::optional<ByteRange>& group : groups) {
        if (m_count == maxGroups) throw std::invalid_argument("too many groups");
        const std::size_t at = 2 * static_cast<std::size_t>(m_count++);
        m_offsets[at] = group ? group->lower : PCRE2_UNSET;
        m_offsets[at + 1] = group ? group->upper : PCRE2_UNSET;
    }
}

bool operator==(const Regex::Match& a, const Regex::Match& b) {
    for (int i = 0; i < Regex::Match::maxGroups; ++i)
        if (a.group(i) != b.group(i)) return false;
    return true;
}

std::optional<ByteRange> Regex::Match::group(int index) const {
    if (index < 0 || index >= m_count) return std::nullopt;
    std::size_t lower = m_offsets[2 * static_cast<std::size_t>(index)];
    std::size_t upper = m_offsets[2 * static_cast<std::size_t>(index) + 1];
    if (lower == PCRE2_UNSET) return std::nullopt;
    return ByteRange{lower, upper};
}

std::string_view Regex::Match::text(std::string_view subject, int index) const {
    auto range = group(index);
    return range ? subject.substr(range->lower, range->size()) : std::string_view();
}

Regex::Regex(std::string_view pattern, unsigned options) {
    std::unique_ptr<pcre2_compile_context, CompileContextFree> context(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (options & dotAll) flags |= PCRE2_DOTALL;
    // An anchored search tries one start only. PCRE2 would first look ahead for a character that every match
    // must contain, up to thousands of bytes each time: with many starts tried one by one, that look-ahead
    // would cost more than the matching.
    if (options & (anchored | whole)) flags |= PCRE2_ANCHORED | PCRE2_NO_START_OPTIMIZE;
    if (options & whole) flags |= PCRE2_ENDANCHORED;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &errorOffset,
                           context.get());
    if (!m_code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::invalid_argument("invalid pattern at " + std::to_string(errorOffset) + ": " +
                                    reinterpret_cast<const char*>(message));
    }
    uint32_t groups = 0;
    pcre2_pattern_info(m_code, PCRE2_INFO_CAPTURECOUNT, &groups);
    if (groups >= static_cast<uint32_t>(Match::maxGroups)) {
        pcre2_code_free(m_code);
        throw std::invalid_argument("too many capture groups");
    }
    m_groups = static_cast<int>(groups);
    // Without JIT support PCRE2 falls back to its interpreter, which gives the same results.
    m_isCompiled = pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) == 0;
    if (options & longScans) {
        m_context = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(m_context, UINT32_MAX);
    }
}

Regex::~Regex() {
    pcre2_match_context_free(m_context);
    pcre2_code_free(m_code);
}

// Subjects are valid UTF-8 by contract, so PCRE2 need not check them again on every call (which would make a
// scan over many matches quadratic). A compiled pattern is run through JIT's own entry, which skips the checks
// that pcre2_match makes on every call: finders call short anchored patterns once per candidate, a million times
// in a text dense with findings.
std::optional<Regex::Match> Regex::search(pcre2_match_data* data, std::string_view subject, std::size_t from) const {
    if (from > subject.size()) return std::nullopt;
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
    int rc = m_isCompiled ? pcre2_jit_match(m_code, bytes, subject.size(), from, 0, data, m_context)
                          : pcre2_match(m_code, bytes, subject.size(), from, PCRE2_NO_UTF_CHECK, data, m_context);
    if (rc < 0) {
        if (rc != PCRE2_ERROR_NOMATCH)
            Log::error(Log::Category::capture) << "Pattern search failed with PCRE2 error " << rc;
        return std::nullopt;
    }
    Match match;
    match.m_count = rc;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(rc); ++i) match.m_offsets[i] = ovector[i];
    return match;
}

std::optional<Regex::Match> Regex::find(std::string_view subject, std::size_t from) const {
    // Room for every pattern's groups, made once per thread: finders call this for many short subjects.
    thread_local MatchData data(pcre2_match_data_create(Match::maxGroups, nullptr));
    return search(data.get(), subject, from);
}

Regex::Scan::Scan(const Regex& regex, std::string_view subject)
    : m_regex(regex), m_subject(subject), m_data(pcre2_match_data_create_from_pattern(regex.m_code, nullptr)) {}

Regex::Scan::~Scan() {
    pcre2_match_data_free(m_data);
}

std::optional<Regex::Match> Regex::Scan::next() {
    if (m_done) return std::nullopt;
    auto match = m_regex.search(m_data, m_subject, m_from);
    if (!match) {
        m_done = true;
        return std::nullopt;
    }
    const ByteRange range = match->range();
    if (!range.isEmpty()) {
        m_from = range.upper;
    } else if (range.upper >= m_subject.size()) {
        m_done = true;
    } else {
        // An empty match: step over one code point so that the scan moves on.
        m_from = range.upper + 1;
        while (m_from < m_subject.size() && (static_cast<unsigned char>(m_subject[m_from]) & 0xC0) == 0x80) ++m_from;
    }
    return match;
}

}  // namespace vanto
