# Writes OUTPUT: a C++ source defining Resources::get over the files of PAIRS (name=file;...).
set(arrays "")
set(entries "")
set(index 0)
foreach(pair ${PAIRS})
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char data${index}[] = {${bytes} 0};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(reinterpret_cast<const char*>(data${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}" "#include \"core/support/Resources.h\"

#include <array>
#include <utility>

namespace vanto {
namespace {
${arrays}
const std::pair<std::string_view, std::string_view> table[] = {
${entries}};
}  // namespace

std::optional<std::string_view> Resources::get(std::string_view name) {
    for (const auto& [key, bytes] : table)
        if (key == name) return bytes;
    return std::nullopt;
}
}  // namespace vanto
")
