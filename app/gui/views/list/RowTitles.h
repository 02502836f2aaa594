#pragma once

#include "core/model/ClipItem.h"
#include "core/support/Uuid.h"

#include <QString>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace vanto {

// The label of a collapsed row: its item's title as a view shows it. A text's title joins its lines word by word,
// reading every character, and a keystroke binds dozens of rows to items; so the label of a text or code item is
// kept with the text it was made from, and made again when that text changed or the item took another title.
class RowTitles {
public:
    static RowTitles& shared();

    QString label(const ClipItem& item);

private:
    // Well above the rows of the panel's lists; past it the labels start afresh.
    static constexpr std::size_t limit = 256;

    struct Entry {
        ClipKind kind;
        std::string source;
        QString label;
    };

    std::unordered_map<Uuid, Entry> m_entries;
};

}  // namespace vanto
