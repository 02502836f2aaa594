// What the migration adds to a launch that has nothing to migrate (the earlier edition never ran, the flags are
// set): LegacyMigration::run() on the main thread, on the settings the launch reads anyway (reading them is
// measured beside it); and the take-over in the store opening, beside the key lookup that the opening makes anyway.
// The program runs itself again inside the isolation wrapper's session, with its unlocked keyring.

#include "app/base/store/DataFolder.h"
#include "app/base/store/LegacyMigration.h"
#include "bench/support/IsolatedSession.h"
#include "core/store/KeychainKey.h"
#include "platform/linux/JsonFileDefaults.h"
#include "platform/linux/SecretServiceKeyring.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>

using namespace vanto;

namespace {

constexpr const char* service = "app.vanto.Vanto";

// Settings as a user who changed a few of them has them, with the flags of an earlier launch.
void prepareSettings() {
    static const bool prepared = [] {
        JsonFileDefaults defaults(Defaults::appDomain);
        defaults.set("hotKey", DefaultsValue{std::string("9:393216")});
        defaults.set("retentionDays", DefaultsValue{std::int64_t{7}});
        defaults.set("onboarded", DefaultsValue{true});
        defaults.set("pasteMode", DefaultsValue{std::string("pasteIntoApp")});
        defaults.set("shortcutTipOpensLeft", DefaultsValue{std::int64_t{0}});
        defaults.set("sensitiveKinds", DefaultsValue{DefaultsArray{DefaultsValue{std::string("card")},
                                                                   DefaultsValue{std::string("password")}}});
        QGuiApplication::setDesktopFileName(QString::fromLatin1(service));
        LegacyMigration::run(defaults);
        return true;
    }();
    (void)prepared;
}

void BM_ReadSettings(benchmark::State& state) {
    prepareSettings();
    for (auto _ : state) {
        JsonFileDefaults defaults(Defaults::appDomain);
        benchmark::DoNotOptimize(defaults.value("hotKey"));
    }
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMicrosecond);

void BM_RunWithNothingToMigrate(benchmark::State& state) {
    prepareSettings();
    JsonFileDefaults defaults(Defaults::appDomain);
    for (auto _ : state) benchmark::DoNotOptimize(LegacyMigration::run(defaults));
}
BENCHMARK(BM_RunWithNothingToMigrate)->Unit(benchmark::kMicrosecond);

SecretServiceKeyring& keyringWithKey() {
    static SecretServiceKeyring keyring;
    static const bool made = [] {
        KeychainKey::loadOrCreate(keyring, service, KeychainKey::historyAccount, false);
        std::filesystem::create_directories(DataFolder::path(DataFolder::vanto));
        return true;
    }();
    (void)made;
    return keyring;
}

void BM_LoadKey(benchmark::State& state) {
    SecretServiceKeyring& keyring = keyringWithKey();
    for (auto _ : state)
        benchmark::DoNotOptimize(KeychainKey::loadOrCreate(keyring, service, KeychainKey::historyAccount, false));
}
BENCHMARK(BM_LoadKey)->Unit(benchmark::kMicrosecond);

void BM_TakeOverWithNothingToMigrate(benchmark::State& state) {
    SecretServiceKeyring& keyring = keyringWithKey();
    for (auto _ : state)
        LegacyMigration::takeOverHistory(keyring, service, LegacyMigration::oldDataDirectory(),
                                         DataFolder::path(DataFolder::vanto), false);
}
BENCHMARK(BM_TakeOverWithNothingToMigrate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (const std::optional<int> exitCode = bench::runInsideSession("keyring", false, argc, argv)) return *exitCode;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
