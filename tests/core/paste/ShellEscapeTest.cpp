#include "core/paste/PasteFormats.h"
#include "core/paste/SmartPaste.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

using namespace vanto;

namespace {

// What bash makes of `printf %s <word>`: the word after quote removal and tilde expansion.
std::string throughBash(const std::string& word) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "<pipe failed>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string script = "printf %s " + word;
    char* argv[] = {const_cast<char*>("bash"), const_cast<char*>("--norc"), const_cast<char*>("-c"),
                    const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "bash", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return "<spawn failed>";
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// File names chosen to break out of a command line.
const char* const hostileNames[] = {
    "/tmp/a b",
    "/tmp/it's",
    "/tmp/$(touch pwned)",
    "/tmp/`id`",
    "/tmp/a;\u0301touch pwned",  // ";" carrying a combining mark
    "/tmp/a|\u200Dcat",          // "|" followed by a joiner
    "/tmp/x\u0600;y",            // ";" inside a character after a prepended mark
    "/tmp/line\nbreak; touch pwned",
    "/tmp/cr\rtouch pwned",
    "/tmp/esc\x1B[201~; touch pwned",
    "/tmp/tab\there",
    "/tmp/del\x7F\u00E9c1\xC2\x85",
    "/tmp/sep\u2028arator 'q'",
    "/tmp/*?[a]{b,c}!#~&<>\"\\=^",
    "/tmp/caf\u00E9 \U0001F600 \U0001F468\u200D\U0001F469",
    "-rf",
    // Names that are not UTF-8: Latin-1, a cut sequence, an encoded surrogate, an overlong "/", stray bytes.
    "/tmp/caf\xE9 it's",
    "/tmp/cut\xC3",
    "/tmp/\xED\xA0\x80;id",
    "/tmp/over\xC0\xAF",
    "/tmp/\xFF\xFE\xEF\xBF\xBD\xEF\xBF\n",
};

}  // namespace

TEST(ShellEscape, EscapesForTerminals) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/tmp/a b", "/tmp/a\\ b"},
        {"/tmp/it's", "/tmp/it\\'s"},
        {"/tmp/a;\u0301b", "/tmp/a\\;\u0301b"},
        {"/tmp/caf\u00E9", "/tmp/caf\u00E9"},
        {"~/x", "\\~/x"},
        {"/tmp/a\nb", "'/tmp/a'$'\\n''b'"},
        {"/tmp/it's\n", "'/tmp/it'\\''s'$'\\n'"},
        {"\x1B[1m", "$'\\x1b''[1m'"},
        {"/tmp/caf\xE9", "'/tmp/caf'$'\\xe9'"},
        {"/tmp/\xEF\xBF\xBD\xFF", "'/tmp/\xEF\xBF\xBD'$'\\xff'"},
        {"/tmp/a\u2028b's", "'/tmp/a\u2028b'\\''s'"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SmartPaste::shellEscaped(c.path), c.expected) << c.path;
}

TEST(ShellEscape, QuotesPathRenderings) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"~/My Notes/\u00E4.txt", "~/My\\ Notes/\\\u00E4.txt"},
        {"/a/b~c", "/a/b\\~c"},
        {"/tmp/a;\u0301b", "/tmp/a\\;\u0301b"},
        {"/tmp/e\u0301", "/tmp/e\u0301"},  // a mark inside a safe character needs nothing
        {"~/tab\there", "~/'tab'$'\\t''here'"},
        {"~/\xFFx", "~/$'\\xff''x'"},
        {"/usr/bin/env", "/usr/bin/env"},
    };
    for (const Case& c : cases) EXPECT_EQ(PasteFormats::shellEscaped(c.path), c.expected) << c.path;
}

TEST(ShellEscape, BashReadsEveryHostileNameBackAsOneWord) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const char* name : hostileNames) {
        EXPECT_EQ(throughBash(SmartPaste::shellEscaped(name)), name) << name;
        EXPECT_EQ(throughBash(PasteFormats::shellEscaped(name)), name) << name;
    }
    // The path rendering leaves "~" for the shell to expand.
    EXPECT_EQ(throughBash(PasteFormats::shellEscaped("~/a b\tc")), home + "/a b\tc");
    EXPECT_EQ(throughBash(SmartPaste::shellEscaped("~/a b")), "~/a b");
}

TEST(ShellEscape, JoinsFilePathsByDestination) {
    const std::vector<std::string> paths = {"/tmp/a b", "/tmp/it's"};
    EXPECT_EQ(SmartPaste::paths(paths, PasteDestination::terminal, {}), "/tmp/a\\ b /tmp/it\\'s");
    EXPECT_EQ(SmartPaste::paths(paths, PasteDestination::document, {}), "/tmp/a b\n/tmp/it's");
    SmartPasteRules unsafe;
    unsafe.safeTerminal = false;
    EXPECT_EQ(SmartPaste::paths(paths, PasteDestination::terminal, unsafe), "/tmp/a b\n/tmp/it's");
    EXPECT_EQ(SmartPaste::paths({}, PasteDestination::terminal, {}), "");
}
