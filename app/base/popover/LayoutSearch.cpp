#include "app/base/popover/LayoutSearch.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/words/NoResultsText.h"

#include <QPointer>

#include <algorithm>

namespace vanto {

LayoutSearch::LayoutSearch(ClipHistory& history, Services services,
                           std::function<std::optional<QString>()> spokenSelection, QObject* parent)
    : QObject(parent), m_history(history), m_services(services), m_spokenSelection(std::move(spokenSelection)) {}

bool LayoutSearch::setQuery(std::string query) {
    const bool differs = !CanonicalText::equal(m_query, query);
    m_query = std::move(query);
    return differs;
}

bool LayoutSearch::setTokens(std::vector<SearchToken> tokens) {
    const bool differs = m_tokens != tokens;
    m_tokens = std::move(tokens);
    return differs;
}

bool LayoutSearch::editTokens(const std::function<void(std::vector<SearchToken>&)>& edit) {
    const std::vector<SearchToken> previous = m_tokens;
    edit(m_tokens);
    return m_tokens != previous;
}

LayoutSearch::Key LayoutSearch::key() const {
    return {m_history.version(), m_query, m_tokens};
}

std::shared_ptr<const PopoverLayout> LayoutSearch::layout() {
    const Key current = key();
    if (m_cachedLayout && m_cachedLayout->first == current) return m_cachedLayout->second;
    const SearchQuery search = this->search();
    if (search.isEmpty()) {
        // Browsing needs no folded text.
        auto browse = std::make_shared<const PopoverLayout>(m_history.items(), search, SearchIndex());
        m_cachedLayout.emplace(current, browse);
        return browse;
    }
    start(search, current);
    if (m_cachedLayout) return m_cachedLayout->second;
    return std::make_shared<const PopoverLayout>(m_history.items(), SearchQuery(), SearchIndex());
}

bool LayoutSearch::showsPreviousResult() const {
    return m_pending && *m_pending == key();
}

SearchQuery LayoutSearch::search() {
    Key current = key();
    if (m_cachedSearch && m_cachedSearch->first == current) return m_cachedSearch->second;
    // Only an "@" token needs the history's applications, which are found again at every copy.
    static const std::vector<AppFilter> noApps;
    const SearchQuery parsed =
        SearchQuery::parsing(m_query, m_query.find('@') == std::string::npos ? noApps : appsInHistory());
    std::vector<SearchToken> tokens = m_tokens;
    for (const SearchToken& token : parsed.tokens)
        if (std::find(m_tokens.begin(), m_tokens.end(), token) == m_tokens.end()) tokens.push_back(token);
    m_cachedSearch.emplace(std::move(current), SearchQuery(std::move(tokens), parsed.text));
    return m_cachedSearch->second;
}

const std::vector<AppFilter>& LayoutSearch::appsInHistory() {
    if (!m_cachedApps || m_cachedApps->first != m_history.version())
        m_cachedApps.emplace(m_history.version(), AppFilter::present(m_history.items()));
    return m_cachedApps->second;
}

void LayoutSearch::setIsSlow(bool slow) {
    if (slow == m_isSlow) return;
    m_isSlow = slow;
    emit isSlowChanged();
}

void LayoutSearch::start(const SearchQuery& search, const Key& key) {
    if (m_pending == key) return;
    m_pending = key;
    if (m_task) m_task->isCancelled = true;
    m_announcement.cancel();
    auto task = std::make_shared<Task>();
    m_task = task;

    m_services.scheduler.after(slowSearchDelay, [self = QPointer(this), key] {
        if (self && self->m_pending == key) self->setIsSlow(true);
    });
    SearchRunner::Job job{m_history.snapshot(), search, SearchIndex()};
    job.isCancelled = [task] { return task->isCancelled.load(); };
    // A rebuild of the history's index that is running now would leave this search nothing to fold.
    m_history.readySearchIndex(this, [this, task, key, job](const SearchIndex& index) mutable {
        if (task->isCancelled) return;
        job.index = index;
        job.indexIsCurrent = m_history.searchIndexVersion() == key.version;
        m_services.searchRunner.run(std::move(job), this,
                                    [this, key](SearchRunner::Result result) { finished(key, std::move(result)); });
    });
}

void LayoutSearch::finished(const Key& key, SearchRunner::Result result) {
    // The updated index helps the next search even when this result is no longer wanted (unless the history's
    // own is exact already).
    if (m_history.searchIndexVersion() != key.version) m_history.setSearchIndex(std::move(result.index), key.version);
    if (m_pending == key) install(std::move(result.layout), key);
}

void LayoutSearch::install(PopoverLayout layout, const Key& key) {
    auto installed = std::make_shared<const PopoverLayout>(std::move(layout));
    m_cachedLayout.emplace(key, installed);
    m_pending.reset();
    setIsSlow(false);
    advanceGeneration();
    announce(*installed);
    resumeSettling();
}

void LayoutSearch::advanceGeneration() {
    ++m_generation;
    emit generationChanged();
}

void LayoutSearch::announce(const PopoverLayout& layout) {
    m_announcement.cancel();
    if (!m_services.announcer.isListening() || !layout.isSearching) return;
    m_announcement = m_services.scheduler.after(resultsAnnouncementDelay, [self = QPointer(this), search = search()] {
        // Another search on its way will speak for itself.
        if (!self || self->m_pending) return;
        const std::shared_ptr<const PopoverLayout> shown = self->layout();
        if (!shown->isSearching) return;
        const std::optional<QString> text =
            shown->rowIDs().empty() ? NoResultsText::title(search) : self->m_spokenSelection();
        if (text) self->m_services.announcer.post(*text);
    });
}

bool LayoutSearch::settle(std::function<void()> whenFinal) {
    if (settleWithinBudget()) return true;
    if (whenFinal) m_settleWaiters.push_back(std::move(whenFinal));
    return false;
}

bool LayoutSearch::settleWithinBudget() {
    const Key current = key();
    if (m_cachedLayout && m_cachedLayout->first == current) return true;
    const SearchQuery search = this->search();
    const std::vector<ClipItem>& items = m_history.items();
    // Browsing needs no folded text.
    SearchIndex index;
    if (!search.isEmpty()) {
        index = m_history.searchIndex();
        if (m_history.searchIndexVersion() != current.version) {
            // A cold index (just after launch, large texts) would freeze the panel for seconds: leave it to the
            // runner.
            if (index.bytesToFold(items) > settleBudgetBytes) {
                start(search, current);
                return false;
            }
            index.update(items);
            m_history.setSearchIndex(index, current.version);
        }
    }
    if (m_task) m_task->isCancelled = true;
    install(PopoverLayout(items, search, index), current);
    return true;
}

void LayoutSearch::resumeSettling() {
    if (m_settleWaiters.empty() || !settleWithinBudget()) return;
    const std::vector<std::function<void()>> waiters = std::exchange(m_settleWaiters, {});
    for (const std::function<void()>& waiter : waiters) waiter();
}

void LayoutSearch::warmIndex() {
    m_history.refreshSearchIndex();
}

bool LayoutSearch::dropRows(const Key& before, const std::unordered_set<Uuid>& gone) {
    if (!m_cachedLayout || !(m_cachedLayout->first == before) || !m_cachedLayout->second->isSearching) return false;
    if (m_task) m_task->isCancelled = true;
    m_pending.reset();
    setIsSlow(false);
    m_cachedLayout.emplace(key(), std::make_shared<const PopoverLayout>(m_cachedLayout->second->removing(gone)));
    advanceGeneration();
    return true;
}

}  // namespace vanto
