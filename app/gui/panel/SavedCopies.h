#pragma once

#include "core/model/Bytes.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vanto {

// Copies of items' data written into a folder the person chose, under a readable name that is free there.
namespace SavedCopies {

// The longest file name a Linux file system takes, in bytes.
inline constexpr std::size_t nameLimit = 255;

// Writes `data` into `folder` (created with its parents when missing) as "name.extension", "name 2.extension", …,
// the extension being the one of the type (else "png"). An existing file is never replaced: a file that appears
// under the chosen name between the probe and the write makes the save fail. Failures are logged; the path of the
// written file, else none.
std::optional<std::filesystem::path> save(const Bytes& data, const std::string& name, const std::string& typeIdentifier,
                                          const std::filesystem::path& folder);

// Creates the file and writes all of `data`, refusing a file or link already there; a file it created and could not
// fill is removed again. Failures are logged.
bool writeNew(const std::filesystem::path& target, const Bytes& data);

// The name cut at a character boundary so that every candidate of FileNames::available with this extension,
// numbered ones included, stays within nameLimit bytes; a name short enough as it is comes back unchanged.
std::string fittingName(const std::string& name, const std::string& extension);

}  // namespace SavedCopies
}  // namespace vanto
