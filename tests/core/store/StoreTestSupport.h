/*
 * Gives the store tests a temporary folder, a direct SQLite connection to a database file, a way
 * to make file modes apply to root, and ready-made clip items. The classes tie what they acquire
 * to a scope: the constructor takes it and throws `std::runtime_error` on failure, and the
 * destructor gives it back. Objects are destroyed in reverse order, so a folder declared before
 * the stores and connections that use it is removed after they have closed.
 */
#pragma once

#include "core/model/ClipItem.h"

#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vanto::testing {

// A fresh folder under the temporary directory, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vanto-store-XXXXXX").string();
        // `mkdtemp` writes the chosen name over the X characters, so it needs a string it may
        // change, and `pattern` holds the real path only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A second connection to a database file, to look at and tamper with what the store wrote.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        // Without the create flag a missing file is an error and not a new, empty database.
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
    }
    ~RawDatabase() { sqlite3_close(m_db); }
    // A copy would close the same connection twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates the message, so it is copied before `sqlite3_free` releases it. The
            // pointer can still be null after a failure, which gives an empty message.
            std::string message = error ? error : "";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + message);
        }
    }

    // Every row of the query, each column as text (blobs as their bytes); NULL as "<null>".
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        // Only the first statement in `sql` is compiled; text after it is ignored.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(m_db));
        std::vector<std::vector<std::string>> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string>& row = result.emplace_back();
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // Asked first because `sqlite3_column_blob` returns null for an empty blob as well
                // as for NULL, and the two must stay apart in the result.
                if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                    row.push_back("<null>");
                    continue;
                }
                const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
                // The explicit length keeps zero bytes inside a blob. A number arrives as its
                // text, so an integer 7 becomes "7".
                row.emplace_back(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            }
        }
        sqlite3_finalize(statement);
        return result;
    }

    // The first column of the first row. A query without rows throws `std::out_of_range`.
    std::string value(const std::string& sql) { return rows(sql).at(0).at(0); }

    // Replaces a row's payload with the given bytes.
    void setPayload(const std::string& id, const std::vector<std::uint8_t>& bytes) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "UPDATE items SET payload = ? WHERE id = ?", -1, &statement, nullptr);
        // An empty vector may have a null data pointer, and binding that would store NULL; a
        // zero-length zeroblob stores an empty payload instead.
        if (bytes.empty())
            sqlite3_bind_zeroblob(statement, 1, 0);
        else
            sqlite3_bind_blob(statement, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        const int result = sqlite3_step(statement);
        // Finalized before the check so that the statement is released on the throwing path too.
        // An id that matches no row also ends in `SQLITE_DONE` and does not throw.
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE) throw std::runtime_error("cannot set payload");
    }

private:
    sqlite3* m_db = nullptr;
};

// Root reads and writes past every file mode. While this lives, the calling thread (and each thread it starts)
// runs without those overrides, so that modes bind it as they bind any user.
class ModesBindRoot {
public:
    ModesBindRoot() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0) throw std::runtime_error("capget failed");
        __user_cap_data_struct limited[2] = {m_saved[0], m_saved[1]};
        // The sets are split into words of 32 bits, hence the division and the remainder. The two
        // capabilities are numbers 1 and 2, so bits 1 and 2 of the first word are cleared. Only
        // the effective set changes; the permitted set keeps both, which is what lets the
        // destructor raise them again.
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            limited[capability / 32].effective &= ~(1u << (capability % 32));
        if (syscall(SYS_capset, &m_header, limited) != 0) throw std::runtime_error("capset failed");
    }
    // Acts on the calling thread, so the object has to be destroyed on the thread that made it. A
    // thread started in between keeps the reduced set.
    ~ModesBindRoot() { syscall(SYS_capset, &m_header, m_saved); }
    ModesBindRoot(const ModesBindRoot&) = delete;
    ModesBindRoot& operator=(const ModesBindRoot&) = delete;

private:
    // Version 3 of the interface uses two data structures, which is why the arrays have two
    // elements. The 0 selects the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

// The content key follows from the text, so equal texts give equal keys. The prefix keeps a text
// and an image of the same name apart.
inline ClipItem textItem(const std::string& plain, double copiedAt) {
    return ClipItem{.content = ClipContent::text(RichText{.plain = plain}),
                    .contentKey = "text:" + plain,
                    .copiedAt = Date{copiedAt},
                    .sourceAppName = "Editor",
                    .sourceBundleID = "org.example.editor"};
}

// Leaves the source application fields at their defaults, unlike `textItem`.
inline ClipItem imageItem(const std::string& name, double copiedAt) {
    return ClipItem{.content = ClipContent::media(MediaInfo{.name = name,
                                                            .art = MediaInfo::Art::photo,
                                                            .typeIdentifier = "public.png",
                                                            .pixelWidth = 640,
                                                            .pixelHeight = 480,
                                                            .byteCount = 4096}),
                    .contentKey = "image:" + name,
                    .copiedAt = Date{copiedAt}};
}

}  // namespace vanto::testing
