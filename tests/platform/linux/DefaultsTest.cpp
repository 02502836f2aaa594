// What every Defaults must do, run against the JSON files and against the fake that app tests use.
#include "platform/fake/FakeDefaults.h"
#include "platform/linux/JsonFileDefaults.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QStandardPaths>

#include <cmath>
#include <functional>
#include <limits>

using namespace vanto;

namespace {

using Factory = std::function<std::unique_ptr<Defaults>()>;

struct Implementation {
    const char* name;
    Factory make;
};

class DefaultsContract : public ::testing::TestWithParam<Implementation> {
protected:
    void SetUp() override {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vanto").removeRecursively();
        defaults = GetParam().make();
    }
    std::unique_ptr<Defaults> defaults;
};

DefaultsValue nested() {
    return DefaultsValue{DefaultsDictionary{
        {"kinds", DefaultsValue{DefaultsArray{DefaultsValue{std::string("card")}, DefaultsValue{std::int64_t{2}},
                                              DefaultsValue{2.0}, DefaultsValue{false}}}},
        {"keys", DefaultsValue{DefaultsDictionary{{"original", DefaultsValue{std::string("return")}},
                                                  {"data", DefaultsValue{Bytes{0, 255}}}}}},
        {"empty", DefaultsValue{DefaultsArray{}}},
    }};
}

// `depth` arrays and dictionaries, alternating, around one Boolean.
DefaultsValue nestedTo(int depth) {
    DefaultsValue value{true};
    for (int level = 0; level < depth; ++level)
        value = level % 2 ? DefaultsValue{DefaultsDictionary{{"d", value}}} : DefaultsValue{DefaultsArray{value}};
    return value;
}

Bytes everyByte() {
    Bytes bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

}  // namespace

TEST_P(DefaultsContract, EveryTypeReadsBackExactlyAsWrittenAlsoAfterReopening) {
    const std::vector<std::pair<std::string, DefaultsValue>> cases = {
        {"true", DefaultsValue{true}},
        {"false", DefaultsValue{false}},
        {"int", DefaultsValue{std::int64_t{10}}},
        {"intZero", DefaultsValue{std::int64_t{0}}},
        {"intMin", DefaultsValue{std::numeric_limits<std::int64_t>::min()}},
        {"intMax", DefaultsValue{std::numeric_limits<std::int64_t>::max()}},
        {"doubleWhole", DefaultsValue{1.0}},
        {"doubleFraction", DefaultsValue{-0.1}},
        {"doubleTiny", DefaultsValue{5e-324}},
        {"string", DefaultsValue{std::string("9:393216")}},
        {"stringEmpty", DefaultsValue{std::string()}},
        {"stringUnicode", DefaultsValue{std::string("Grüße \"✓\" 🎉\n\\")}},
        {"data", DefaultsValue{everyByte()}},
        {"dataEmpty", DefaultsValue{Bytes{}}},
        {"nested", nested()},
    };
    for (const auto& [key, value] : cases) defaults->set(key, value);

    const auto reopened = defaults->domain(Defaults::appDomain);
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(defaults->value(key), value) << key;
        EXPECT_EQ(reopened->value(key), value) << key;
    }
    // Equal numbers of different types stay apart.
    EXPECT_NE(reopened->value("doubleWhole"), (DefaultsValue{std::int64_t{1}}));
    EXPECT_EQ(reopened->value("missing"), std::nullopt);
}

TEST_P(DefaultsContract, RemovingKeysAndDomains) {
    EXPECT_EQ(defaults->entries(), std::nullopt);
    defaults->remove("never-there");
    EXPECT_EQ(defaults->domain(Defaults::appDomain)->entries(), std::nullopt);

    defaults->set("a", DefaultsValue{true});
    defaults->set("b", DefaultsValue{std::int64_t{2}});
    defaults->set("a", DefaultsValue{std::string("replaced")});
    defaults->remove("b");
    const DefaultsDictionary expected{{"a", DefaultsValue{std::string("replaced")}}};
    EXPECT_EQ(defaults->entries(), expected);
    EXPECT_EQ(defaults->domain(Defaults::appDomain)->entries(), expected);

    // Another domain is separate.
    const auto earlier = defaults->domain(Defaults::earlierEditionDomain);
    EXPECT_EQ(earlier->entries(), std::nullopt);
    earlier->set("a", DefaultsValue{false});
    EXPECT_EQ(defaults->value("a"), (DefaultsValue{std::string("replaced")}));
    EXPECT_EQ(defaults->domain(Defaults::earlierEditionDomain)->value("a"), (DefaultsValue{false}));

    earlier->removeDomain();
    EXPECT_EQ(earlier->entries(), std::nullopt);
    EXPECT_EQ(defaults->domain(Defaults::earlierEditionDomain)->entries(), std::nullopt);
    EXPECT_EQ(defaults->domain(Defaults::appDomain)->entries(), expected);
}

TEST_P(DefaultsContract, ValuesThatCannotBeStoredAreRefusedAndLeaveTheKeyAlone) {
    defaults->set("k", DefaultsValue{std::int64_t{1}});
    const std::vector<DefaultsValue> refused = {
        DefaultsValue{std::nan("")},
        DefaultsValue{std::numeric_limits<double>::infinity()},
        DefaultsValue{std::string("bad \xff byte")},
        DefaultsValue{DefaultsArray{DefaultsValue{true}, DefaultsValue{-std::numeric_limits<double>::infinity()}}},
        DefaultsValue{DefaultsDictionary{{"\xc3", DefaultsValue{true}}}},
        nestedTo(DefaultsValue::maximumDepth + 1),
    };
    for (const DefaultsValue& value : refused) EXPECT_THROW(defaults->set("k", value), std::invalid_argument);
    EXPECT_THROW(defaults->set("bad \xff key", DefaultsValue{true}), std::invalid_argument);
    EXPECT_EQ(defaults->domain(Defaults::appDomain)->entries(),
              (DefaultsDictionary{{"k", DefaultsValue{std::int64_t{1}}}}));

    // As deep as allowed reads back whole.
    defaults->set("deep", nestedTo(DefaultsValue::maximumDepth));
    EXPECT_EQ(defaults->domain(Defaults::appDomain)->value("deep"), nestedTo(DefaultsValue::maximumDepth));
}

INSTANTIATE_TEST_SUITE_P(
    Implementations, DefaultsContract,
    ::testing::Values(Implementation{"JsonFile",
                                     [] { return std::make_unique<JsonFileDefaults>(Defaults::appDomain); }},
                      Implementation{"Fake", [] { return std::make_unique<FakeDefaults>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FakeDefaults, RecordsEveryWriteEvenOfAnUnchangedValue) {
    FakeDefaults defaults;
    defaults.set("onboarded", DefaultsValue{true});
    defaults.set("onboarded", DefaultsValue{true});
    defaults.remove("absent");
    defaults.remove("onboarded");
    EXPECT_EQ(defaults.writes(), (std::vector<std::string>{"onboarded", "onboarded", "onboarded"}));
}
