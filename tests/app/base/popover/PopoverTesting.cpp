#include "tests/app/base/popover/PopoverTesting.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>

namespace vanto::testing {

namespace {

std::filesystem::path testFolder() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_app_popover";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* data = std::getenv("XDG_DATA_HOME");
    return std::filesystem::path(data ? data : "/tmp") / "popover-tests" / test->test_suite_name() / test->name();
}

ClipItem item(ClipContent content, const std::string& key) {
    return ClipItem{.content = std::move(content), .contentKey = key, .copiedAt = Date{800000000.0}};
}

}  // namespace

ClipItem textItem(const std::string& text) {
    return item(ClipContent::text({.plain = text}), "text:" + text);
}

ClipItem linkItem(const std::string& link) {
    return item(ClipContent::link(link), "link:" + link);
}

ClipItem colorItem(const std::string& text) {
    return item(ClipContent::color(*ColorValue::parse(text)), "color:" + text);
}

ClipItem imageItem(const std::string& name) {
    return item(ClipContent::media({.name = name, .art = MediaInfo::Art::photo, .typeIdentifier = "public.png"}),
                "image:" + name);
}

SignalLog::SignalLog(PopoverModel& model) {
    const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("record()"));
    const std::pair<QObject*, const char*> senders[] = {
        {&model, ""},
        {&model.layoutSearch(), "layoutSearch."},
        {&model.navigation(), "navigation."},
        {&model.tagSuggestions(), "tagSuggestions."},
        {&model.itemFormats(), "itemFormats."},
        {&model.pickedItems(), "pickedItems."},
        {&model.confirmationBlink(), "confirmationBlink."},
        {&model.undoOffer(), "undoOffer."},
        {&model.otherManagerNotice(), "otherManagerNotice."},
    };
    for (const auto& [sender, prefix] : senders) {
        m_prefixes[sender] = prefix;
        const QMetaObject& meta = *sender->metaObject();
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (meta.method(i).methodType() == QMetaMethod::Signal) connect(sender, meta.method(i), this, slot);
    }
}

void SignalLog::record() {
    m_names.push_back(m_prefixes[sender()] + sender()->metaObject()->method(senderSignalIndex()).name().toStdString());
}

PopoverTest::PopoverTest()
    : folder(testFolder()),
      temporaryFiles(time, folder / "temporary"),
      history(time, time, temporaryFiles),
      settings(defaults) {}

PopoverTest::~PopoverTest() {
    model.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

std::vector<ClipItem> PopoverTest::add(const std::vector<ClipItem>& items) {
    std::vector<ClipItem> added;
    for (const ClipItem& item : items) added.push_back(history.add(item));
    settleHistory();
    return added;
}

void PopoverTest::settleHistory() {
    for (int round = 0; round < 4; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
}

PopoverModel& PopoverTest::makeModel(SearchRunner* searchRunner) {
    model =
        std::make_unique<PopoverModel>(history, settings, Placement{},
                                       PopoverModel::Services{time, announcer, searchRunner ? *searchRunner : runner,
                                                              time, beeper, otherManagers, temporaryFiles});
    model->setActions(&actions);
    return *model;
}

Uuid PopoverTest::idOf(const std::string& title) const {
    for (const ClipItem& item : history.items())
        if (item.title() == title) return item.id;
    ADD_FAILURE() << "no item titled " << title;
    return Uuid();
}

std::string PopoverTest::titleOf(const std::optional<Uuid>& id) const {
    if (!id) return "none";
    const std::optional<ClipItem> item = history.item(*id);
    return item ? item->title() : "gone";
}

std::vector<std::string> PopoverTest::rowTitles() {
    std::vector<std::string> titles;
    for (const Uuid& id : model->layoutSearch().layout()->rowIDs()) titles.push_back(titleOf(id));
    return titles;
}

std::vector<std::string> PopoverTest::stripTitles() {
    std::vector<std::string> titles;
    for (const Uuid& id : model->layoutSearch().layout()->mediaIDs) titles.push_back(titleOf(id));
    return titles;
}

}  // namespace vanto::testing
