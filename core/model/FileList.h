#pragma once

#include "core/model/URL.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// The URLs of the further files of a copy of several files, held as one block of text rather than one object per
// file: a copy of 100,000 files costs its text and four bytes a file, and copies of the list (every copy of its
// item) share the block, which never changes. A value.
class FileList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = URL;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = URL;

        Iterator() = default;
        URL operator*() const { return (*m_list)[m_index]; }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }

    private:
        friend class FileList;
        Iterator(const FileList* list, std::size_t index) : m_list(list), m_index(index) {}

        const FileList* m_list = nullptr;
        std::size_t m_index = 0;
    };

    FileList() = default;
    FileList(const std::vector<URL>& urls);  // NOLINT: a list of URLs is what a file list is made from
    FileList(std::initializer_list<URL> urls) : FileList(std::vector<URL>(urls)) {}

    std::size_t size() const { return m_block ? m_block->ends.size() : 0; }
    bool empty() const { return size() == 0; }
    // The text of the URL at `index`, without a copy.
    std::string_view text(std::size_t index) const;
    URL operator[](std::size_t index) const;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }
    std::vector<URL> urls() const { return {begin(), end()}; }

    friend bool operator==(const FileList& a, const FileList& b);

private:
    struct Block {
        std::string texts;
        // Where each URL's text ends in `texts`; it starts where the one before ends.
        std::vector<std::uint32_t> ends;
    };

    std::shared_ptr<const Block> m_block;
};

}  // namespace vanto
