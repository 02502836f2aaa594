#pragma once

#include "platform/FileManager.h"

namespace vanto {

// The file manager through org.freedesktop.FileManager1 (Files, Dolphin, Nemo, Thunar, …) on the session bus.
// Without one that answers, the first file's folder is opened with the desktop's default application for folders.
class DBusFileManager : public FileManager {
public:
    // How long the file manager may take to answer.
    static constexpr int replyTimeoutMilliseconds = 3000;

    void showItems(const std::vector<std::filesystem::path>& files, std::function<void()> done) override;
};

}  // namespace vanto
