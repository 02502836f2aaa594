#pragma once

#include "platform/PackageDatabase.h"

#include <vector>

namespace vanto {

// A package database for tests: answers at once with `owner`.
class FakePackageDatabase : public PackageDatabase {
public:
    void findOwner(const std::filesystem::path& file, std::function<void(Owner)> done) override {
        asked.push_back(file);
        done(owner);
    }

    Owner owner;
    std::vector<std::filesystem::path> asked;
};

}  // namespace vanto
