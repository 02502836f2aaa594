// Reads arbitrary bytes as a stored item and as a "removedSecrets" array. Whatever decodes must encode, and the
// encoded form must decode to an equal value and encode to the same text again.
#include "core/model/ItemJson.h"
#include "fuzz/support/Check.h"

#include <cstdint>
#include <string_view>

using namespace vanto;
using fuzzing::check;

namespace {

void roundTripItem(std::string_view bytes) {
    ClipItem item;
    try {
        item = ItemJson::decode(bytes);
    } catch (const JsonError&) {
        return;
    }
    std::string encoded = ItemJson::encode(item);
    ClipItem again = ItemJson::decode(encoded);
    check(again == item);
    check(std::hash<ClipItem>()(again) == std::hash<ClipItem>()(item));
    check(ItemJson::encode(again) == encoded);
    // The derived texts must hold for any stored item.
    (void)item.title();
    (void)item.expandedText();
}

void roundTripRemovedSecrets(std::string_view bytes) {
    std::vector<RemovedSecret> records;
    try {
        records = ItemJson::decodeRemovedSecrets(bytes);
    } catch (const JsonError&) {
        return;
    }
    std::string encoded = ItemJson::encodeRemovedSecrets(records);
    check(ItemJson::decodeRemovedSecrets(encoded) == records);
    check(ItemJson::encodeRemovedSecrets(records) == encoded);
    for (const RemovedSecret& record : records) (void)record.placeholder().title();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    roundTripItem(bytes);
    roundTripRemovedSecrets(bytes);
    return 0;
}
