#pragma once

#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/popover/PopoverModel.h"
#include "app/base/preferences/AppSettings.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeOtherClipboardManagers.h"
#include "tests/app/base/popover/HeldSearchRunner.h"
#include "tests/app/base/popover/RecordingActions.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QSignalSpy>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vanto::testing {

ClipItem textItem(const std::string& text);
ClipItem linkItem(const std::string& link);
ClipItem colorItem(const std::string& text);
// A photo without a file: it goes to the media strip.
ClipItem imageItem(const std::string& name);

// Counts the beeps instead of sounding them.
class CountingBeeper : public Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

// Every change signal of one model and of its parts, in emission order, by name: the model's own as they are
// ("queryChanged"), a part's after the part's name ("navigation.selectionChanged").
class SignalLog : public QObject {
    Q_OBJECT

public:
    explicit SignalLog(PopoverModel& model);
    // The signals since the last call.
    std::vector<std::string> take() { return std::exchange(m_names, {}); }

private slots:
    void record();

private:
    std::vector<std::string> m_names;
    std::map<const QObject*, std::string> m_prefixes;
};

// A real history without a store, real settings over fake defaults, virtual time, the recording announcer,
// actions and beeper, fake other clipboard managers, and searches held until the test releases them.
class PopoverTest : public ::testing::Test {
protected:
    PopoverTest();
    ~PopoverTest() override;

    // Adds the items in order, so that the last one ends up on top, and lets the history's index rebuild finish.
    std::vector<ClipItem> add(const std::vector<ClipItem>& items);
    // Runs the history's background index rebuilds and what they post back until none is left.
    void settleHistory();
    PopoverModel& makeModel(SearchRunner* runner = nullptr);
    // The id of the item with this title.
    Uuid idOf(const std::string& title) const;
    std::string titleOf(const std::optional<Uuid>& id) const;
    // The titles of the rows and of the strip of the current layout.
    std::vector<std::string> rowTitles();
    std::vector<std::string> stripTitles();

    ManualTime time;
    FakeDefaults defaults;
    std::filesystem::path folder;
    TemporaryFiles temporaryFiles;
    ClipHistory history;
    AppSettings settings;
    FakeAnnouncer announcer;
    HeldSearchRunner runner;
    CountingBeeper beeper;
    FakeOtherClipboardManagers otherManagers;
    RecordingActions actions;
    std::unique_ptr<PopoverModel> model;
};

}  // namespace vanto::testing
