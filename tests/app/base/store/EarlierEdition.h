#pragma once

#include "core/model/ClipItem.h"
#include "core/store/HistoryStore.h"
#include "core/store/SymmetricKey.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vanto::testing {

// What the earlier edition left: History.sqlite in `folder`, sealed with `key`, holding the texts (the first one
// newest, each a minute before the one above), with the loose modes of a folder made without care.
inline void writeEarlierHistory(const std::filesystem::path& folder, const SymmetricKey& key,
                                const std::vector<std::string>& texts, Date newest) {
    {
        HistoryStore store(folder / "History.sqlite", key);
        for (std::size_t index = 0; index < texts.size(); ++index)
            store.save(ClipItem{.content = ClipContent::text({.plain = texts[index]}),
                                .contentKey = "text:" + texts[index],
                                .copiedAt = newest - 60.0 * static_cast<double>(index)},
                       std::nullopt);
    }
    ::chmod(folder.c_str(), 0755);
    ::chmod((folder / "History.sqlite").c_str(), 0644);
}

// The titles stored in the file, read with the key.
inline std::vector<std::string> storedTitles(const std::filesystem::path& file, const SymmetricKey& key) {
    std::vector<std::string> titles;
    for (const ClipItem& item : HistoryStore(file, key).loadAll()) titles.push_back(item.title());
    return titles;
}

inline unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace vanto::testing
