#pragma once

#include "platform/FileManager.h"

#include <vector>

namespace vanto {

// A file manager for tests: records what it was asked to show.
class FakeFileManager : public FileManager {
public:
    void showItem(const std::filesystem::path& file, std::function<void()> done) override {
        shown.push_back(file);
        if (done) done();
    }

    std::vector<std::filesystem::path> shown;
};

}  // namespace vanto
