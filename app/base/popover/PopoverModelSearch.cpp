// What the panel lists: the layout caches, the background search, settling and the spoken results.
#include "app/base/popover/PopoverModel.h"

#include "app/base/words/KindNames.h"
#include "app/base/words/NoResultsText.h"
#include "app/base/words/Texts.h"

#include <QStringList>

#include <algorithm>

namespace vanto {

PopoverModel::LayoutKey PopoverModel::currentKey() const {
    return {m_history.version(), m_query, m_searchTokens};
}

std::shared_ptr<const PopoverLayout> PopoverModel::layout() {
    const LayoutKey key = currentKey();
    if (m_cachedLayout && m_cachedLayout->first == key) return m_cachedLayout->second;
    const SearchQuery search = this->search();
    if (search.isEmpty()) {
        // Browsing needs no folded text.
        auto browse = std::make_shared<const PopoverLayout>(m_history.items(), search, SearchIndex());
        m_cachedLayout.emplace(key, browse);
        return browse;
    }
    startSearch(search, key);
    if (m_cachedLayout) return m_cachedLayout->second;
    return std::make_shared<const PopoverLayout>(m_history.items(), SearchQuery(), SearchIndex());
}

bool PopoverModel::showsPreviousResult() const {
    return m_pendingSearch && *m_pendingSearch == currentKey() && !m_selection.selectedID &&
           !m_multiSelection.isActive();
}

SearchQuery PopoverModel::search() {
    LayoutKey key = currentKey();
    if (m_cachedSearch && m_cachedSearch->first == key) return m_cachedSearch->second;
    // Only an "@" token needs the history's applications, which are found again at every copy.
    static const std::vector<AppFilter> noApps;
    const SearchQuery parsed =
        SearchQuery::parsing(m_query, m_query.find('@') == std::string::npos ? noApps : appsInHistory());
    std::vector<SearchToken> tokens = m_searchTokens;
    for (const SearchToken& token : parsed.tokens)
        if (std::find(m_searchTokens.begin(), m_searchTokens.end(), token) == m_searchTokens.end())
            tokens.push_back(token);
    m_cachedSearch.emplace(std::move(key), SearchQuery(std::move(tokens), parsed.text));
    return m_cachedSearch->second;
}

const std::vector<AppFilter>& PopoverModel::appsInHistory() {
    if (!m_cachedApps || m_cachedApps->first != m_history.version())
        m_cachedApps.emplace(m_history.version(), AppFilter::present(m_history.items()));
    return m_cachedApps->second;
}

void PopoverModel::startSearch(const SearchQuery& search, const LayoutKey& key) {
    if (m_pendingSearch == key) return;
    m_pendingSearch = key;
    if (m_searchTask) m_searchTask->isCancelled = true;
    m_resultsAnnouncement.cancel();
    auto task = std::make_shared<SearchTask>();
    m_searchTask = task;

    m_services.scheduler.after(slowSearchDelay, [model = QPointer(this), key] {
        if (model && model->m_pendingSearch == key) model->setIsSearchSlow(true);
    });
    SearchRunner::Job job{m_history.snapshot(), search, SearchIndex()};
    job.isCancelled = [task] { return task->isCancelled.load(); };
    // A rebuild of the history's index that is running now would leave this search nothing to fold.
    m_history.readySearchIndex(this, [this, task, key, job](const SearchIndex& index) mutable {
        if (task->isCancelled) return;
        job.index = index;
        job.indexIsCurrent = m_history.searchIndexVersion() == key.version;
        m_services.searchRunner.run(
            std::move(job), this, [this, key](SearchRunner::Result result) { searchFinished(key, std::move(result)); });
    });
}

void PopoverModel::searchFinished(const LayoutKey& key, SearchRunner::Result result) {
    // The updated index helps the next search even when this result is no longer wanted (unless the history's
    // own is exact already).
    if (m_history.searchIndexVersion() != key.version) m_history.setSearchIndex(std::move(result.index), key.version);
    if (m_pendingSearch == key) install(std::move(result.layout), key);
}

void PopoverModel::install(PopoverLayout layout, const LayoutKey& key) {
    auto installed = std::make_shared<const PopoverLayout>(std::move(layout));
    m_cachedLayout.emplace(key, installed);
    m_pendingSearch.reset();
    setIsSearchSlow(false);
    ++m_searchGeneration;
    emit searchGenerationChanged();
    announceResults(*installed);
    resumeSettling();
}

void PopoverModel::announceResults(const PopoverLayout& layout) {
    m_resultsAnnouncement.cancel();
    if (!m_services.announcer.isListening() || !layout.isSearching) return;
    m_resultsAnnouncement =
        m_services.scheduler.after(resultsAnnouncementDelay, [model = QPointer(this), search = search()] {
            // Another search on its way will speak for itself.
            if (!model || model->m_pendingSearch) return;
            const std::shared_ptr<const PopoverLayout> shown = model->layout();
            if (!shown->isSearching) return;
            const std::optional<QString> text =
                shown->rowIDs().empty() ? NoResultsText::title(search) : model->spokenSelection();
            if (text) model->m_services.announcer.post(*text);
        });
}

bool PopoverModel::settleSearch(std::function<void()> whenFinal) {
    if (settleWithinBudget()) return true;
    if (whenFinal) m_settleWaiters.push_back(std::move(whenFinal));
    return false;
}

bool PopoverModel::settleWithinBudget() {
    const LayoutKey key = currentKey();
    if (m_cachedLayout && m_cachedLayout->first == key) return true;
    const SearchQuery search = this->search();
    const std::vector<ClipItem>& items = m_history.items();
    // Browsing needs no folded text.
    SearchIndex index;
    if (!search.isEmpty()) {
        index = m_history.searchIndex();
        if (m_history.searchIndexVersion() != key.version) {
            // A cold index (just after launch, large texts) would freeze the panel for seconds: leave it to the
            // runner.
            if (index.bytesToFold(items) > settleBudgetBytes) {
                startSearch(search, key);
                return false;
            }
            index.update(items);
            m_history.setSearchIndex(index, key.version);
        }
    }
    if (m_searchTask) m_searchTask->isCancelled = true;
    install(PopoverLayout(items, search, index), key);
    return true;
}

void PopoverModel::resumeSettling() {
    if (m_settleWaiters.empty() || !settleWithinBudget()) return;
    const std::vector<std::function<void()>> waiters = std::exchange(m_settleWaiters, {});
    for (const std::function<void()>& waiter : waiters) waiter();
}

void PopoverModel::warmSearchIndex() {
    m_history.refreshSearchIndex();
}

std::optional<QString> PopoverModel::spokenSelection() {
    if (m_multiSelection.isActive())
        return localizedFormat("%lld selected", {}, {static_cast<long long>(m_multiSelection.count())});
    const ClipItem* item = findSelected();
    if (!item) return std::nullopt;
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const bool inStrip = std::find(shown->mediaIDs.begin(), shown->mediaIDs.end(), item->id) != shown->mediaIDs.end();
    const std::vector<Uuid> reference = inStrip ? shown->mediaIDs : shown->rowIDs();

    QStringList parts;
    const std::optional<std::string> chosen = chosenText(item->id);
    if (const ColorValue* color = item->content.asColor()) {
        parts << localized("Color") << QString::fromStdString(chosen ? *chosen : color->string(std::nullopt));
    } else if (const MediaInfo* media = item->content.asMedia()) {
        parts << KindNames::spokenKind(*item) << QString::fromStdString(media->name);
    } else {
        parts << KindNames::accessibilityName(item->kind()) << QString::fromStdString(chosen ? *chosen : item->title());
    }
    if (const auto at = std::find(reference.begin(), reference.end(), item->id); at != reference.end())
        parts << localizedFormat(
            "%lld of %lld", {},
            {static_cast<long long>(at - reference.begin()) + 1, static_cast<long long>(reference.size())});
    return parts.join(QStringLiteral(", "));
}

Selection PopoverModel::currentSelection() {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    // The generation tells apart the layout shown while a search was pending and the one installed for the same
    // key afterwards.
    SelectionKey key{currentKey(), m_searchGeneration, m_selection};
    if (m_cachedSelection && m_cachedSelection->first == key) return m_cachedSelection->second;
    const Selection validated = Selection::initial(*shown, m_history.items(), m_selection);
    m_cachedSelection.emplace(std::move(key), validated);
    return validated;
}

std::optional<ClipItem> PopoverModel::selectedItem() {
    const ClipItem* item = findSelected();
    return item ? std::optional<ClipItem>(*item) : std::nullopt;
}

const ClipItem* PopoverModel::findSelected() {
    const std::optional<Uuid> id = currentSelection().selectedID;
    return id ? m_history.find(*id) : nullptr;
}

bool PopoverModel::isSearching() {
    return layout()->isSearching;
}

std::string PopoverModel::searchText() {
    return search().text;
}

}  // namespace vanto
