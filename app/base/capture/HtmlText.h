#pragma once

#include "core/model/Bytes.h"

#include <string>

namespace vanto {

// The text of HTML that another application copied without a plain-text form.
namespace HtmlText {

// The HTML's text: paragraphs and line breaks become "\n". The bytes are UTF-8 (invalid sequences repaired), or
// UTF-16 when they start with a byte-order mark. Nothing the markup refers to (style sheets, images) is loaded.
std::string plainText(const Bytes& html);

}  // namespace HtmlText
}  // namespace vanto
