/*
 * Turns a secret item into a record that outlives its value, and turns such a record back into an
 * item to show. Both directions carry the first kind, the two dates, the reason and the source
 * application, so a record made from a placeholder matches the one it came from. Equality and hash
 * both go through CanonicalText for the application fields and must change together.
 */
#include "core/model/RemovedSecret.h"

#include "core/model/CanonicalText.h"
#include "core/model/ClipItem.h"
#include "core/model/Hashing.h"
#include "core/support/Localization.h"

namespace vanto {

std::optional<RemovedSecret> RemovedSecret::from(const ClipItem& item, Date removedAt) {
    const Secret* secret = item.content.asSecret();
    if (!secret) return std::nullopt;
    RemovedSecret record;
    if (!secret->kinds.empty()) record.kind = secret->kinds.front();
    record.copiedAt = item.copiedAt;
    // A wiped item already knows when it expired, and that moment wins; the argument only dates an
    // item that was still live.
    record.removedAt = item.expiredAt.value_or(removedAt);
    // A stored reason comes first. Without one, an expiry date means expired, and an item still
    // live at this point counts as lost to quitting.
    if (item.removal)
        record.reason = *item.removal;
    else
        record.reason = item.expiredAt ? SecretRemoval::expired : SecretRemoval::quit;
    record.sourceAppName = item.sourceAppName;
    record.sourceBundleID = item.sourceBundleID;
    return record;
}

ClipItem RemovedSecret::placeholder() const {
    Secret secret{.maskedLabel = kind ? SensitiveKinds::singularLabel(*kind) : Localization::text("Protected item")};
    if (kind) secret.kinds = {*kind};
    // The key is random, so placeholders of equal records do not share one.
    ClipItem item{.id = Uuid::random(),
                  .content = ClipContent::secret(std::move(secret)),
                  .contentKey = "removed:" + Uuid::random().text(),
                  .copiedAt = copiedAt,
                  .sourceAppName = sourceAppName,
                  .sourceBundleID = sourceBundleID};
    item.expiredAt = removedAt;
    item.removal = reason;
    return item;
}

bool operator==(const RemovedSecret& a, const RemovedSecret& b) {
    return a.kind == b.kind && a.copiedAt == b.copiedAt && a.removedAt == b.removedAt && a.reason == b.reason &&
           CanonicalText::equal(a.sourceAppName, b.sourceAppName) &&
           CanonicalText::equal(a.sourceBundleID, b.sourceBundleID);
}

}  // namespace vanto

std::size_t std::hash<vanto::RemovedSecret>::operator()(const vanto::RemovedSecret& record) const noexcept {
    std::size_t seed = vanto::optionalHash(record.kind);
    // Adding 0.0 turns -0.0 into 0.0: the two compare equal, so they must hash alike.
    vanto::hashCombine(seed, std::hash<double>()(record.copiedAt.seconds + 0.0));
    vanto::hashCombine(seed, std::hash<double>()(record.removedAt.seconds + 0.0));
    vanto::hashCombine(seed, static_cast<std::size_t>(record.reason));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(record.sourceAppName));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(record.sourceBundleID));
    return seed;
}
