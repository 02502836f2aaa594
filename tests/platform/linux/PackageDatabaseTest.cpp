// Which Debian package installed a file: dpkg's answer read strictly, and a question that never blocks the caller.
#include "platform/linux/DpkgPackageDatabase.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <sys/stat.h>

#include <fstream>

using namespace vanto;
using namespace std::chrono_literals;

namespace {

struct Answer {
    bool arrived = false;
    PackageDatabase::Owner owner;
};

// Asks, checks that the question returned before its answer, and waits for the answer.
Answer ask(PackageDatabase& packages, const std::filesystem::path& file) {
    vanto::testing::platformApplication();
    auto answer = std::make_shared<Answer>();
    packages.findOwner(file, [answer](PackageDatabase::Owner owner) {
        answer->arrived = true;
        answer->owner = std::move(owner);
    });
    EXPECT_FALSE(answer->arrived) << "answered before returning";
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer->arrived; }, 20000));
    return *answer;
}

TEST(DpkgOutput, OnlyAPackageThatOwnsExactlyThisFileCounts) {
    const std::filesystem::path file = "/usr/bin/vanto";
    const struct {
        const char* output;
        PackageDatabase::Owner owner;
    } cases[] = {
        {"vanto: /usr/bin/vanto\n", "vanto"},
        {"libvanto1:amd64, libvanto1:i386: /usr/bin/vanto\n", "libvanto1:amd64"},
        // dpkg reads its argument as a pattern, which can name other files too.
        {"vanto-tools: /usr/bin/vanto-helper\nvanto: /usr/bin/vanto\n", "vanto"},
        {"vanto-tools: /usr/bin/vanto-helper\n", std::nullopt},
        {"diversion by vanto-wrapper from: /usr/bin/vanto\ndiversion by vanto-wrapper to: /usr/bin/vanto.real\n",
         std::nullopt},
        {"Vanto Stuff: /usr/bin/vanto\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [output, owner] : cases) EXPECT_EQ(DpkgPackageDatabase::ownerIn(output, file), owner) << output;
}

TEST(DpkgPackageDatabase, NamesThePackageOfAnInstalledFileAndNoneForOthers) {
    DpkgPackageDatabase packages;
    EXPECT_EQ(ask(packages, "/usr/bin/dpkg").owner, "dpkg");
    const std::filesystem::path ownFile = std::filesystem::path(qEnvironmentVariable("TMPDIR").toStdString()) / "vanto";
    std::ofstream(ownFile) << "program";
    EXPECT_EQ(ask(packages, ownFile).owner, std::nullopt);
    // As a pattern this would match dpkg's own program.
    EXPECT_EQ(ask(packages, "/usr/bin/dpk?").owner, std::nullopt);
    EXPECT_EQ(ask(packages, "/usr/bin/dp*").owner, std::nullopt);
}

TEST(DpkgPackageDatabase, AQuestionWithoutAnswerEndsAtTheDeadline) {
    const std::filesystem::path silent = std::filesystem::path(qEnvironmentVariable("TMPDIR").toStdString()) / "dpkg";
    std::ofstream(silent) << "#!/bin/sh\nexec sleep 60\n";
    ::chmod(silent.c_str(), 0755);
    DpkgPackageDatabase packages(300ms, silent.string());
    QElapsedTimer timer;
    timer.start();
    const Answer answer = ask(packages, "/usr/bin/dpkg");
    EXPECT_TRUE(answer.arrived);
    EXPECT_EQ(answer.owner, std::nullopt);
    EXPECT_LT(timer.elapsed(), 15000);

    DpkgPackageDatabase missing(3s, "/nonexistent/dpkg");
    EXPECT_EQ(ask(missing, "/usr/bin/dpkg").owner, std::nullopt);
}

}  // namespace
