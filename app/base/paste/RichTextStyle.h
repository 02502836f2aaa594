#pragma once

#include "core/classify/RtfReader.h"
#include "core/model/Bytes.h"

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Copied rich text restyled for pasting into a document: every run in the user's default font, only emphasis
// (bold, italic, underline, strike-through) and links kept. Main thread only.
namespace RichTextStyle {

struct Styled {
    Bytes html;
    Bytes rtf;
};

// From the RTF when it reads as RTF, else from the HTML (UTF-8; nothing it refers to is loaded). None when
// neither reads or the text is empty.
std::optional<Styled> matchingStyle(const std::optional<Bytes>& rtf, const std::optional<Bytes>& html);

// The runs as minimal HTML: "<meta charset="utf-8">", then each run escaped, every line or paragraph break as
// "<br>", wrapped in <b>, <i>, <u>, <s> and <a href> from the inside out.
std::string html(const std::vector<RtfReader::StyledRun>& runs);
// The styled runs of HTML, each block ending in a line feed except the last.
std::vector<RtfReader::StyledRun> runsOfHtml(const Bytes& html);

}  // namespace RichTextStyle
}  // namespace vanto
