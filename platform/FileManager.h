#pragma once

#include <filesystem>
#include <functional>

namespace vanto {

// The desktop's file manager. Main thread only.
class FileManager {
public:
    virtual ~FileManager() = default;

    // Opens a window of the file manager on the file's folder with the file selected ("Show in Files"); `done`
    // runs once the request has been handed over or has failed.
    virtual void showItem(const std::filesystem::path& file, std::function<void()> done) = 0;
};

}  // namespace vanto
