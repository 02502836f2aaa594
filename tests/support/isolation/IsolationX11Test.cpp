// x11 tests share the run's display: the clipboard works there like on a desktop.
#include "Shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

using namespace vanto::testing;

TEST(IsolationX11, TheClipboardOfTheDisplayCarriesUtf8TextBetweenClients) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");

    // Unique per run, so that an earlier copy cannot pass for this one.
    const std::string text = "Grüße ✓ 🎉 " + std::to_string(getpid());
    // xclip owns the selection before it returns, and serves this one request before it exits; its background
    // half must not hold on to the output pipe.
    ASSERT_EQ(shell("printf '%s' '" + text + "' | xclip -selection clipboard -loops 1 >/dev/null 2>&1").status, 0);
    const ShellResult pasted = shell("xclip -selection clipboard -o");
    EXPECT_EQ(pasted.status, 0);
    EXPECT_EQ(pasted.output, text);
}
