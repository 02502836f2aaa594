#pragma once

#include "core/classify/CapturePolicy.h"
#include "core/classify/Classification.h"
#include "core/classify/PasteboardSnapshot.h"
#include "core/model/Bytes.h"
#include "core/model/MediaInfo.h"
#include "core/support/Date.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vanto {

// Decides what one outside copy becomes in the history: an item with its content key, or a reason to keep
// nothing. Pure functions of their arguments (and the locale and time zone of the texts they build); any thread.
namespace Classifier {

// The most characters of a long text that the code test looks at.
inline constexpr std::size_t codeSampleCharacters = 20000;

// The decision, in a fixed order: throwaway, remote, excluded, concealed, files, image, text, colour, nothing.
Classification classify(const PasteboardSnapshot& snapshot, const CapturePolicy& policy, Date now);

// The label of a concealed text in which the detector found nothing worth showing: a card's last four digits,
// a short code or a password, all masked.
std::string maskedLabel(std::string_view text);

// The 32-character fingerprint of content keys: the first 16 bytes of the SHA-256, in lower-case hexadecimal.
std::string digest(std::string_view text);
std::string digest(const Bytes& bytes);

// How media of a type is drawn: animated image, video, photo, or document (also for unknown types).
MediaInfo::Art artForType(std::string_view typeIdentifier);

// The two text tests, on valid UTF-8. The text is one link with no white space: a scheme URL, a mailto: address or
// a bare host name.
bool isLink(std::string_view text);
// The text looks like source code or a shell command (judged on at most `codeSampleCharacters` characters).
bool isCode(std::string_view text);

}  // namespace Classifier
}  // namespace vanto
