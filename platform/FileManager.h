#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace vanto {

// The desktop's file manager. Main thread only.
class FileManager {
public:
    virtual ~FileManager() = default;

    // Opens a window of the file manager on the files' folder with the files selected ("Show in Files"); `done`
    // runs once the request has been handed over or has failed.
    virtual void showItems(const std::vector<std::filesystem::path>& files, std::function<void()> done) = 0;
    void showItem(const std::filesystem::path& file, std::function<void()> done) {
        showItems({file}, std::move(done));
    }
};

}  // namespace vanto
