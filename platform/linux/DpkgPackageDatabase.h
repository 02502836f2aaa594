#pragma once

#include "platform/PackageDatabase.h"

#include <QByteArray>

#include <chrono>

namespace vanto {

// The Debian package database, asked through `dpkg -S` in a process of its own that is killed at the deadline.
class DpkgPackageDatabase : public PackageDatabase {
public:
    explicit DpkgPackageDatabase(std::chrono::milliseconds deadline = std::chrono::seconds(3),
                                 std::string program = "dpkg");

    void findOwner(const std::filesystem::path& file, std::function<void(Owner)> done) override;

    // The package that `dpkg -S <file>` names for exactly this file (the first, when several share it); none for
    // diversions, other files the pattern matched, or anything that is not a package name.
    static Owner ownerIn(const QByteArray& output, const std::filesystem::path& file);

private:
    std::chrono::milliseconds m_deadline;
    std::string m_program;
};

}  // namespace vanto
