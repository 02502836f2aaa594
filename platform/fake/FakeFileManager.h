#pragma once

#include "platform/FileManager.h"

#include <vector>

namespace vanto {

// A file manager for tests: records what it was asked to show, one entry per file.
class FakeFileManager : public FileManager {
public:
    void showItems(const std::vector<std::filesystem::path>& files, std::function<void()> done) override {
        shown.insert(shown.end(), files.begin(), files.end());
        ++requests;
        if (done) done();
    }

    std::vector<std::filesystem::path> shown;
    int requests = 0;
};

}  // namespace vanto
