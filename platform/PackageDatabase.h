#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vanto {

// The system's record of installed packages. Main thread only.
class PackageDatabase {
public:
    using Owner = std::optional<std::string>;

    virtual ~PackageDatabase() = default;

    // Asks which package installed the file and returns at once; `done` runs once with the package's name, or with
    // none when no package owns the file or no answer came in time.
    virtual void findOwner(const std::filesystem::path& file, std::function<void(Owner)> done) = 0;
};

}  // namespace vanto
