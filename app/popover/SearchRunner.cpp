#include "app/popover/SearchRunner.h"

#include "core/text/Graphemes.h"

#include <QtConcurrent/qtconcurrenttask.h>
#include <QFuture>
#include <QThreadPool>

namespace vanto {

namespace {

// Above the default priority of the pool's other jobs (index rebuilds, recognition): the user is waiting.
constexpr int searchPriority = 1;

}  // namespace

std::vector<ClipItem> SearchRunner::searchableCopy(const std::vector<ClipItem>& items) {
    std::vector<ClipItem> copies;
    copies.reserve(items.size());
    for (const ClipItem& item : items) {
        const RichText* text = item.content.asRichText();
        if (!text || text->plain.size() <= SearchIndex::characterLimit) {
            copies.push_back(item);
            continue;
        }
        // The index folds only the first characterLimit characters of such a text; its entry stays the same.
        RichText head{.plain = std::string(Graphemes::prefix(text->plain, SearchIndex::characterLimit))};
        ClipItem copy{.id = item.id,
                      .content = item.kind() == ClipKind::code ? ClipContent::code(std::move(head))
                                                               : ClipContent::text(std::move(head)),
                      .contentKey = item.contentKey,
                      .copiedAt = item.copiedAt,
                      .sourceAppName = item.sourceAppName,
                      .sourceBundleID = item.sourceBundleID,
                      .isPinned = item.isPinned,
                      .pinOrder = item.pinOrder,
                      .customTitle = item.customTitle,
                      .liveText = item.liveText,
                      .expiresAt = item.expiresAt};
        copy.expiredAt = item.expiredAt;
        copy.removal = item.removal;
        copy.notSaved = item.notSaved;
        copy.pastedFormatID = item.pastedFormatID;
        copies.push_back(std::move(copy));
    }
    return copies;
}

SearchRunner::Result SearchRunner::build(const Job& job) {
    SearchIndex index = job.index;
    index.update(*job.items);
    PopoverLayout layout(*job.items, job.search, index);
    return {std::move(layout), std::move(index)};
}

void PoolSearchRunner::run(Job job, QObject* context, std::function<void(Result)> done) {
    QtConcurrent::task([job = std::move(job)] { return build(job); })
        .onThreadPool(*QThreadPool::globalInstance())
        .withPriority(searchPriority)
        .spawn()
        .then(context, [done = std::move(done)](Result result) { done(std::move(result)); });
}

}  // namespace vanto
