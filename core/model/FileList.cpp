#include "core/model/FileList.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vanto {

FileList::FileList(const std::vector<URL>& urls) {
    if (urls.empty()) return;
    auto block = std::make_shared<Block>();
    std::size_t length = 0;
    for (const URL& url : urls) length += url.text().size();
    // Offsets are 32-bit: a list that long could never be read from the clipboard anyway.
    if (length > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("file list too long");
    block->texts.reserve(length);
    block->ends.reserve(urls.size());
    for (const URL& url : urls) {
        block->texts += url.text();
        block->ends.push_back(static_cast<std::uint32_t>(block->texts.size()));
    }
    m_block = std::move(block);
}

std::string_view FileList::text(std::size_t index) const {
    const std::uint32_t start = index == 0 ? 0 : m_block->ends.at(index - 1);
    return std::string_view(m_block->texts).substr(start, m_block->ends.at(index) - start);
}

URL FileList::operator[](std::size_t index) const {
    // The text was a URL's: it needs no checking again.
    const std::string_view url = text(index);
    return URL(std::string(url), url.find(':'));
}

bool operator==(const FileList& a, const FileList& b) {
    if (a.m_block == b.m_block) return true;
    if (a.size() != b.size()) return false;
    return a.m_block->texts == b.m_block->texts && a.m_block->ends == b.m_block->ends;
}

}  // namespace vanto
