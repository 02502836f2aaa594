#pragma once

// What the panel's benchmarks share: a loaded history with what a model needs beside it.
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/popover/PopoverModel.h"
#include "app/base/preferences/AppSettings.h"
#include "bench/search/Fixtures.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeOtherClipboardManagers.h"
#include "tests/support/ManualTime.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace vanto::bench {

// Builds each search at once on the calling thread.
class InlineRunner : public SearchRunner {
public:
    void run(Job job, QObject*, std::function<void(Result)> done) override { done(build(job)); }
};

// The benchmarks make no request the panel refuses: nothing rings.
class SilentBeeper : public Beeper {
public:
    void beep() override {}
};

// A history holding a fixture, with its index warm, and what a model needs beside it.
struct Loaded {
    testing::ManualTime time;
    FakeDefaults defaults;
    TemporaryFiles temporaryFiles{time, std::filesystem::temp_directory_path() / "vanto-bench-popover"};
    ClipHistory history{time, time, temporaryFiles};
    AppSettings settings{defaults};
    FakeAnnouncer announcer;
    SilentBeeper beeper;
    FakeOtherClipboardManagers otherManagers;
    SearchIndex warmIndex;
    std::vector<AppFilter> apps;

    explicit Loaded(const bench::Fixture& fixture) {
        announcer.listening = false;
        for (auto item = fixture.items.rbegin(); item != fixture.items.rend(); ++item) history.add(*item);
        // Let the history's own rebuilds finish, then hand it a complete index.
        for (int round = 0; round < 4; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
        }
        warmIndex.update(history.items());
        history.setSearchIndex(warmIndex, history.version());
        apps = AppFilter::present(history.items());
    }

    std::unique_ptr<PopoverModel> model(SearchRunner& runner, const Placement& placement = {}) {
        return std::make_unique<PopoverModel>(
            history, settings, placement,
            PopoverModel::Services{time, announcer, runner, time, beeper, otherManagers, temporaryFiles});
    }
};

}  // namespace vanto::bench
