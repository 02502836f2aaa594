#include "app/gui/panel/SavedCopies.h"

#include "core/classify/TypeIdentifiers.h"
#include "core/model/FileNames.h"
#include "core/support/Log.h"
#include "core/text/Graphemes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

namespace vanto::SavedCopies {

namespace {

void logFailure(const std::string& reason) {
    Log::error(Log::Category::app) << "Saving a copy failed: " << reason;
}

}  // namespace

bool writeNew(const std::filesystem::path& target, const Bytes& data) {
    const int file = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        logFailure(std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t count = ::write(file, data.data() + written, data.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
    }
    const int writeError = written < data.size() ? errno : 0;
    const bool closed = ::close(file) == 0;
    if (writeError != 0 || !closed) {
        logFailure(std::strerror(writeError != 0 ? writeError : errno));
        ::unlink(target.c_str());
        return false;
    }
    return true;
}

namespace {

bool endsWithExtension(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(
        suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

}  // namespace

std::string fittingName(const std::string& name, const std::string& extension) {
    const std::string suffix = "." + extension;
    // The widest candidate: " " and the largest number the numbering can reach, then the extension.
    const std::size_t numberWidth = std::to_string(std::numeric_limits<long long>::max()).size();
    const std::size_t reserved = 1 + numberWidth + suffix.size();
    if (reserved >= nameLimit) return std::string();
    const std::size_t limit = nameLimit - reserved;
    if (name.size() <= limit) return name;

    // The extension the name already carries comes back anyway; cutting into it would leave half of it.
    std::string stem = endsWithExtension(name, suffix) ? name.substr(0, name.size() - suffix.size()) : name;
    if (stem.size() <= limit) return stem;
    const std::vector<std::size_t> bounds = Graphemes::boundaries(stem);
    const auto last = std::upper_bound(bounds.begin(), bounds.end(), limit);
    stem.resize(last == bounds.begin() ? 0 : *(last - 1));
    return stem;
}

std::optional<std::filesystem::path> save(const Bytes& data, const std::string& name, const std::string& typeIdentifier,
                                          const std::filesystem::path& folder) {
    const std::string extension(TypeIdentifiers::preferredExtension(typeIdentifier).value_or("png"));
    const std::string fileName =
        FileNames::available(fittingName(name, extension), extension, [&folder](const std::string& candidate) {
            std::error_code error;
            // A link, even a broken one, takes the name: the write would refuse it.
            return std::filesystem::exists(std::filesystem::symlink_status(folder / candidate, error));
        });
    const std::filesystem::path target = folder / fileName;

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        logFailure(error.message());
        return std::nullopt;
    }
    if (!writeNew(target, data)) return std::nullopt;
    return target;
}

}  // namespace vanto::SavedCopies
