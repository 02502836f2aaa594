#pragma once

#include "app/base/popover/SearchRunner.h"
#include "core/model/CanonicalText.h"
#include "core/search/PopoverLayout.h"
#include "core/search/SearchQuery.h"
#include "core/search/SearchToken.h"
#include "core/support/Scheduler.h"
#include "platform/Announcer.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vanto {

class ClipHistory;

// The panel's search input (the query and the chips) and what it lists. An empty search is laid out at once; any
// other is searched on the search runner while the previous result stays on show, and only the result of the search
// still pending is installed (the generation then grows by one). Caches keyed by the history's version and the input
// make repeated reads cost a key comparison. Background work ends without effect once this is gone.
class LayoutSearch : public QObject {
    Q_OBJECT

public:
    // What a layout was made for. (No member initialisers: the class's own members use it before its end.)
    struct Key {
        std::int64_t version;
        std::string query;
        std::vector<SearchToken> tokens;

        friend bool operator==(const Key& a, const Key& b) {
            return a.version == b.version && CanonicalText::equal(a.query, b.query) && a.tokens == b.tokens;
        }
    };
    struct Services {
        Scheduler& scheduler;
        Announcer& announcer;
        SearchRunner& searchRunner;
    };

    // A pending search shows as slow after this long.
    static constexpr Seconds slowSearchDelay{0.15};
    // From an installed search result to its spoken announcement.
    static constexpr Seconds resultsAnnouncementDelay{0.7};
    // settle() folds at most this many bytes of item text on the main thread (about 10 ms for text in other
    // scripts, the slowest to fold; see docs/decisions.md); with more left to fold it waits for the search runner.
    static constexpr std::size_t settleBudgetBytes = 32 * 1024;

    // The announcement of results that found rows says `spokenSelection()`.
    LayoutSearch(ClipHistory& history, Services services, std::function<std::optional<QString>()> spokenSelection,
                 QObject* parent = nullptr);

    // The input. A write answers whether the value differs (the query compares canonically: NFC and NFD forms are
    // equal), an edit whether it changed anything.
    const std::string& query() const { return m_query; }
    bool setQuery(std::string query);
    const std::vector<SearchToken>& tokens() const { return m_tokens; }
    bool setTokens(std::vector<SearchToken> tokens);
    bool editTokens(const std::function<void(std::vector<SearchToken>&)>& edit);
    Key key() const;

    // What the panel lists now. While a search is pending, the previous result (or, before any, the browse view).
    std::shared_ptr<const PopoverLayout> layout();
    // A search for the current input runs while `layout` gives the previous result.
    bool showsPreviousResult() const;
    // The parsed query: the chips, then the tokens typed in the text that are not chips, and the free text.
    SearchQuery search();
    // The application filters of the history's items.
    const std::vector<AppFilter>& appsInHistory();
    // The number of layouts installed.
    std::int64_t generation() const { return m_generation; }
    bool isSlow() const { return m_isSlow; }

    // Makes the layout final: true when it is final now. Folding is left to the search runner when more than
    // settleBudgetBytes are left to fold: the answer is then false, a search for the current input runs, and
    // `whenFinal` is called once the layout is final. Several waiting callbacks run in the order they were given.
    bool settle(std::function<void()> whenFinal = {});
    // Runs the callbacks that wait for a final layout once it is.
    void resumeSettling();
    // Starts the history's background index rebuild, so that the first search finds the index warm.
    void warmIndex();
    // Items left the history: the search result shown for `before` loses their rows without being run again (a new
    // search for one deletion would only make the list jump). Whether there was such a result.
    bool dropRows(const Key& before, const std::unordered_set<Uuid>& gone);

signals:
    void generationChanged();
    void isSlowChanged();

private:
    // A running search; a newer one cancels it, and a cancelled one that has not started yet never starts. The
    // runner's thread reads the flag too.
    struct Task {
        std::atomic<bool> isCancelled = false;
    };

    void setIsSlow(bool slow);
    void start(const SearchQuery& search, const Key& key);
    void finished(const Key& key, SearchRunner::Result result);
    void install(PopoverLayout layout, const Key& key);
    // A new layout stands for another: the generation grows and readers are told.
    void advanceGeneration();
    void announce(const PopoverLayout& layout);
    // Settles within the budget, or makes sure a search for the current key runs; whether the layout is final.
    bool settleWithinBudget();

    ClipHistory& m_history;
    Services m_services;
    std::function<std::optional<QString>()> m_spokenSelection;

    std::string m_query;
    std::vector<SearchToken> m_tokens;
    std::int64_t m_generation = 0;
    bool m_isSlow = false;
    std::optional<std::pair<Key, std::shared_ptr<const PopoverLayout>>> m_cachedLayout;
    std::optional<std::pair<Key, SearchQuery>> m_cachedSearch;
    std::optional<std::pair<std::int64_t, std::vector<AppFilter>>> m_cachedApps;
    std::shared_ptr<Task> m_task;
    std::optional<Key> m_pending;
    ScheduledCall m_announcement;
    std::vector<std::function<void()>> m_settleWaiters;
};

}  // namespace vanto
