#include "tests/app/gui/views/list/RowsTesting.h"

namespace vanto::testing {

namespace {

ClipItem withContent(ClipContent content, const std::string& key) {
    return ClipItem{.content = std::move(content), .contentKey = key, .copiedAt = Date{800000000.0}};
}

}  // namespace

RowsTest::RowsTest() {
    ClipItem image = withContent(ClipContent::media({.name = "Receipt.png",
                                                     .art = MediaInfo::Art::photo,
                                                     .typeIdentifier = "public.png",
                                                     .fileURL = URL::fileURL("/tmp/rows/Receipt.png")}),
                                 "image:receipt");
    image.liveText = "TOTAL 42.00";
    ClipItem files =
        withContent(ClipContent::media({.name = "a.txt",
                                        .art = MediaInfo::Art::document,
                                        .typeIdentifier = "public.plain-text",
                                        .fileURL = URL::fileURL("/tmp/rows/a.txt"),
                                        .moreFileURLs = std::vector<URL>{URL::fileURL("/tmp/rows/b.txt")}}),
                    "files:ab");
    ClipItem secret =
        withContent(ClipContent::secret(
                        {.maskedLabel = "Card •••• 4242", .value = "4242424242424242", .kinds = {SensitiveKind::card}}),
                    "secret:card");
    secret.expiresAt = Date{800000600.0};
    ClipItem expired = withContent(
        ClipContent::secret({.maskedLabel = "Password", .value = "hunter2", .kinds = {SensitiveKind::password}}),
        "secret:password");
    expired.wipeSecret(Date{800000100.0}, SecretRemoval::expired);
    const ClipItem notSaved = ClipItem::notSavedPlaceholder(true, 80'000'000, "Viewer", "viewer", Date{800000000.0});

    const std::vector<std::pair<std::string, ClipItem>> made = {
        {"text", textItem("Hello world")},
        {"code", withContent(ClipContent::code({.plain = "int main() { return 0; }"}), "code:main")},
        {"link", linkItem("https://example.com/a")},
        {"color", colorItem("#FF8800")},
        {"image", image},
        {"files", files},
        {"secret", secret},
        {"expired", expired},
        {"notSaved", notSaved},
    };
    std::vector<ClipItem> items;
    for (const auto& [name, item] : made) items.push_back(item);
    const std::vector<ClipItem> added = add(items);
    for (std::size_t i = 0; i < made.size(); ++i) sorts.emplace_back(made[i].first, added[i]);
}

ClipItem RowsTest::itemNamed(const std::string& name) const {
    for (const auto& [sort, item] : sorts)
        if (sort == name) return history.item(item.id).value_or(item);
    ADD_FAILURE() << "no item named " << name;
    return {};
}

}  // namespace vanto::testing
