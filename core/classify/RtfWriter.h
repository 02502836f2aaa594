#pragma once

#include "core/classify/RtfReader.h"

#include <string>
#include <vector>

namespace vanto {

// Writes styled text as an RTF document in one font: emphasis (bold, italic, underline, strike-through) and
// HYPERLINK fields are kept, nothing else. What RtfReader reads back from it are the same runs.
namespace RtfWriter {

struct Font {
    std::string family;
    double pointSize = 12;
};

// Line feeds become paragraphs and tabs tab stops; every other character outside printable ASCII is written as
// a Unicode escape.
std::string document(const std::vector<RtfReader::StyledRun>& runs, const Font& font);

}  // namespace RtfWriter
}  // namespace vanto
