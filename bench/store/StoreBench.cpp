// The history store's costs on a typical history: loading 2000 rows beside the unavoidable work on the same rows
// (read the payloads, open them, parse the JSON), the throughput of saves and deletes, and a copy at the limits of a
// full history beside one in an empty history.
#include "bench/support/SmokePass.h"
#include "core/model/ItemJson.h"
#include "core/store/HistoryStore.h"
#include "core/store/SealedBox.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

using namespace vanto;

namespace {

constexpr int textRows = 1900;
constexpr int imageRows = 100;
constexpr std::size_t imageBlobBytes = 256 * 1024;

const SymmetricKey& benchKey() {
    static const SymmetricKey key = SymmetricKey::random();
    return key;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vanto-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

TempFolder& folder() {
    static TempFolder folder;
    return folder;
}

// About 1 KB of prose, different for every row.
std::string typicalText(int row) {
    static const char* words[] = {"the",    "history", "keeps", "what",   "you",   "copied", "from",  "every",
                                  "window", "of",      "your",  "desk",   "and",   "lets",   "paste", "it",
                                  "again",  "later",   "with",  "search", "notes", "code",   "links", "colours"};
    std::mt19937 random(static_cast<unsigned>(row));
    std::string text;
    while (text.size() < 1000) {
        text += words[random() % std::size(words)];
        text += (random() % 12 == 0) ? ".\n" : " ";
    }
    return text;
}

ClipItem textItem(int row, double copiedAt) {
    return ClipItem{.content = ClipContent::text(RichText{.plain = typicalText(row)}),
                    .contentKey = "text:" + std::to_string(row),
                    .copiedAt = Date{copiedAt},
                    .sourceAppName = "Text Editor",
                    .sourceBundleID = "org.gnome.TextEditor"};
}

ClipItem imageItem(int row, double copiedAt) {
    return ClipItem{.content = ClipContent::media(MediaInfo{.name = "Image " + std::to_string(row),
                                                            .art = MediaInfo::Art::photo,
                                                            .typeIdentifier = "public.png",
                                                            .pixelWidth = 1920,
                                                            .pixelHeight = 1080,
                                                            .byteCount = static_cast<std::int64_t>(imageBlobBytes)}),
                    .contentKey = "image:" + std::to_string(row),
                    .copiedAt = Date{copiedAt},
                    .sourceAppName = "Image Viewer",
                    .sourceBundleID = "org.gnome.Loupe"};
}

// One row of a history written at once: the item, and its content bytes if it has any.
struct Row {
    ClipItem item;
    std::optional<Bytes> blob;
};

// A history written once in the store's format in one transaction (a save per row would spend minutes in fsync).
std::filesystem::path writtenHistory(const std::string& name, int rows, const std::function<Row(int)>& rowAt) {
    const std::filesystem::path path = folder().file(name);
    { HistoryStore create(path, benchKey()); }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO items (id, copied_at, pinned, payload, blob) VALUES (?, ?, 0, ?, ?)", -1,
                       &insert, nullptr);
    for (int index = 0; index < rows; ++index) {
        const Row row = rowAt(index);
        const std::string json = ItemJson::encode(row.item);
        const Bytes payload = SealedBox::seal(benchKey(), Bytes(json.begin(), json.end()));
        const std::string id = row.item.id.text();
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, row.item.copiedAt.unixSeconds());
        sqlite3_bind_blob(insert, 3, payload.data(), static_cast<int>(payload.size()), SQLITE_TRANSIENT);
        if (row.blob) {
            const Bytes blob = SealedBox::seal(benchKey(), *row.blob);
            sqlite3_bind_blob(insert, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(insert, 4);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// The 2000-row history.
const std::filesystem::path& typicalHistory() {
    static const std::filesystem::path file = writtenHistory("Typical.sqlite", textRows + imageRows, [](int row) {
        const double copiedAt = 700000000.0 + row;
        if (row % 20 != 0) return Row{.item = textItem(row, copiedAt), .blob = std::nullopt};
        return Row{.item = imageItem(row, copiedAt), .blob = Bytes(imageBlobBytes, 0x5A)};
    });
    return file;
}

void BM_LoadAll(benchmark::State& state) {
    HistoryStore store(typicalHistory(), benchKey());
    std::size_t loaded = 0;
    for (auto _ : state) {
        std::vector<ClipItem> items = store.loadAll();
        loaded = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    if (loaded != textRows + imageRows) state.SkipWithError("not every row loaded");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * loaded));
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

// The same rows with only the work no store can avoid: one SELECT, one AES-GCM open per payload with a reused
// cipher context, one JSON decode per item.
void BM_LoadAllBaseline(benchmark::State& state) {
    { HistoryStore open(typicalHistory(), benchKey()); }
    sqlite3* db = nullptr;
    sqlite3_open_v2(typicalHistory().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    const unsigned char* key = benchKey().bytes.data();
    std::size_t loaded = 0;
    for (auto _ : state) {
        std::vector<ClipItem> items;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT payload FROM items ORDER BY copied_at DESC", -1, &select, nullptr);
        std::string json;
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(select, 0));
            const int size = sqlite3_column_bytes(select, 0) - 28;
            json.resize(static_cast<std::size_t>(size));
            int written = 0;
            unsigned char tail[16];
            EVP_DecryptInit_ex2(context, cipher, key, sealed, nullptr);
            EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(json.data()), &written, sealed + 12, size);
            EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, 16, const_cast<unsigned char*>(sealed + 12 + size));
            if (EVP_DecryptFinal_ex(context, tail, &written) != 1) continue;
            items.push_back(ItemJson::decode(json));
        }
        sqlite3_finalize(select);
        loaded = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(cipher);
    sqlite3_close(db);
    if (loaded != textRows + imageRows) state.SkipWithError("not every row loaded");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * loaded));
}
BENCHMARK(BM_LoadAllBaseline)->Unit(benchmark::kMillisecond);

// One 1 KB text item per save, each its own committed transaction.
void BM_Save(benchmark::State& state) {
    const std::filesystem::path path = folder().file("Save.sqlite");
    std::filesystem::remove(path);
    HistoryStore store(path, benchKey());
    int row = 0;
    for (auto _ : state) {
        store.save(textItem(row, row), std::nullopt);
        ++row;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One row per delete, as the history deletes a single item.
void BM_Delete(benchmark::State& state) {
    const std::filesystem::path path = folder().file("Delete.sqlite");
    std::filesystem::remove(path);
    HistoryStore store(path, benchKey());
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ClipItem item = textItem(row, row);
        store.save(item, std::nullopt);
        ++row;
        state.ResumeTiming();
        store.remove(item.id);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 100 ids in one transaction, then the compaction, in a history of 2000 text rows: trimming over the limits.
void BM_DeleteHundred(benchmark::State& state) {
    const std::filesystem::path path = folder().file("DeleteMany.sqlite");
    std::filesystem::remove(path);
    HistoryStore store(path, benchKey());
    // Saved one by one, each with its fsync: the smoke pass keeps fewer.
    const int kept = bench::measuredOr(1900, 100);
    for (int row = 0; row < kept; ++row) store.save(textItem(row, row), std::nullopt);
    int row = kept;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Uuid> ids;
        for (int i = 0; i < 100; ++i, ++row) {
            const ClipItem item = textItem(row, row);
            store.save(item, std::nullopt);
            ids.push_back(item.id);
        }
        state.ResumeTiming();
        store.remove(ids);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DeleteHundred)->Unit(benchmark::kMillisecond)->UseRealTime();

// A copy as the history makes it at its limits: the new row, written in one transaction with the deletion of the
// row the copy before displaced (its content overwritten, its pages taken by the new row), and the sizes for the limit
// check; in a 500 MB history (2000 pictures of 250 KB), beside the same copy in an empty history, which deletes
// nothing. The file is compacted only once a quarter of it is free, so neither rewrites it.
// The smoke pass writes a smaller history of the same pictures.
const int fullRows = bench::measuredOr(2000, 20);
constexpr std::size_t pictureBytes = 250'000;

ClipItem picture(int row) {
    ClipItem item = imageItem(row, 800000000.0 + row);
    item.contentKey = "image:copy " + std::to_string(row);
    return item;
}

const Bytes& pictureBlob() {
    static const Bytes blob = [] {
        Bytes bytes(pictureBytes);
        std::mt19937 random(7);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        return bytes;
    }();
    return blob;
}

const std::filesystem::path& fullHistory() {
    static const std::filesystem::path file = writtenHistory(
        "Full.sqlite", fullRows, [](int row) { return Row{.item = picture(row), .blob = pictureBlob()}; });
    return file;
}

// The ids of a store's rows, oldest first.
std::deque<Uuid> idsOldestFirst(HistoryStore& store) {
    std::vector<ClipItem> items = store.loadAll();
    std::deque<Uuid> ids;
    for (auto item = items.rbegin(); item != items.rend(); ++item) ids.push_back(item->id);
    return ids;
}

void BM_CopyAtTheLimitsOf500MB(benchmark::State& state) {
    HistoryStore store(fullHistory(), benchKey());
    std::deque<Uuid> ids = idsOldestFirst(store);
    if (ids.size() != static_cast<std::size_t>(fullRows)) state.SkipWithError("the full history did not load");
    // Measured once, as the history's load does.
    benchmark::DoNotOptimize(store.sizes());
    int row = fullRows;
    for (auto _ : state) {
        const ClipItem item = picture(row++);
        store.save(item, pictureBlob(), {ids.front()});
        ids.pop_front();
        ids.push_back(item.id);
        benchmark::DoNotOptimize(store.sizes());
    }
    if (store.sizes().size() != static_cast<std::size_t>(fullRows))
        state.SkipWithError("the history did not stay at its limits");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyAtTheLimitsOf500MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyAtTheLimitsBaseline_EmptyHistory(benchmark::State& state) {
    const std::filesystem::path path = folder().file("Empty.sqlite");
    std::filesystem::remove(path);
    HistoryStore store(path, benchKey());
    benchmark::DoNotOptimize(store.sizes());
    int row = 0;
    for (auto _ : state) {
        const ClipItem item = picture(row++);
        store.save(item, pictureBlob());
        benchmark::DoNotOptimize(store.sizes());
        // Emptied again for the next copy.
        state.PauseTiming();
        store.remove(item.id);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyAtTheLimitsBaseline_EmptyHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
