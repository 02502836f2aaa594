#include "Findings.h"

#include "core/sensitive/SecretValue.h"
#include "core/sensitive/SensitiveDataDetector.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;
namespace Detector = vanto::SensitiveDataDetector;

namespace {

std::vector<std::string> found(std::string_view text, SensitiveKind kind) {
    std::vector<std::string> out;
    for (const auto& f : findings(text, {kind})) out.push_back(f.text);
    return out;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(Passwords, ValuesAssignedToPasswordWords) {
    struct Case {
        const char* text;
        Texts values;
    } cases[] = {
        {"password=hunter2x9", {"hunter2x9"}},
        {"Password: \"correct horse\"", {"correct horse"}},  // inside the quotes
        {"passwd = 'pa55'", {"pa55"}},
        {"PASSPHRASE: s3cret-phrase", {"s3cret-phrase"}},
        {"db_password=hunter2x9", {"hunter2x9"}},  // an underscore before the keyword is fine
        {"mypassword=hunter2x9", {}},              // the tail of another word
        {"user.password = hunter2x9", {}},         // a member access counts only quoted
        {"user.password = \"hunter2x9\"", {"hunter2x9"}},
        {"password: str = \"hunter2x9\"", {"hunter2x9"}},  // a typed declaration
        {"password=\"\"", {}},
        {"pin: 4821", {"4821"}},
        {"PIN=48213377", {"48213377"}},
        {"pin: 482", {}},
        {"pin: 482133771", {}},
        {"pin: 48a1", {}},
        {"pin: 4821,", {}},    // the captured value must be all numbers
        {"pass: hunter", {}},  // all letters
        {"pass: h7r", {}},     // too short
        {"pass: hun7er", {"hun7er"}},
        {"pass: 'abc'", {"abc"}},
        {"pwd: /home/jane", {}},  // a working directory
        {"pwd = ~/src", {}},
        {"pwd=s3cr3tpw", {"s3cr3tpw"}},
        {"password: hunter2x9;", {"hunter2x9;"}},  // trailing punctuation stays in the range
        {"password: hunter", {"hunter"}},
        {"password: hunter # the old one", {"hunter"}},
        {"password: hunter // the old one", {"hunter"}},
        {"password: hunter and more words", {}},  // words of a sentence
        {"https://jane:s3cr3tPw@example.com", {"s3cr3tPw"}},
        {"https://jane:password@example.com", {}},
        {"https://jane:<password>@example.com", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.text, SensitiveKind::password), c.values) << c.text;

    auto masked = findings("password=hunter2x9", {SensitiveKind::password});
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0].masked, bullets8);
}

// Whatever punctuation a password holds, before, inside or after it, and however it is written, no part of it stays
// readable in the label: a value runs to the next white space, or in a query string to the next parameter. The only
// values let through are those that read as code or as a placeholder, each named here.
TEST(Passwords, NoPartOfAValueStaysReadableWhateverPunctuationItHolds) {
    struct Form {
        const char* name;
        std::string before;
        std::string after;
        bool isQuoted;
    };
    const Form forms[] = {
        {"key=value", "password=", "", false},
        {"key: value", "id: 7 passcode: ", " (old)", false},
        {"double quotes", "{\"password\": \"", "\", \"user\": \"ada\"}", true},
        {"single quotes", "passphrase = '", "'", true},
        {"query", "https://example.com/login?user=ada&password=", "&next=%2Fhome", false},
    };
    const std::string punctuation = R"(!"#$%&'()*+,-./:;<=>?@[\]^_`{|}~)";
    // Where the punctuation mark stands: the value around it.
    const auto value = [](char mark, const std::string& where) {
        const std::string m(1, mark);
        if (where == "before") return m + "Tr0ub4dor3xY";
        if (where == "inside") return "Tr0ub" + m + "3xY";
        return "Tr0ub4dor3xY" + m;
    };
    // The values the finder takes for code or a placeholder.
    const auto letThrough = [](char mark, const std::string& where, bool isQuoted) {
        if (mark == '{') return true;                       // a template
        if (where == "before" && mark == '$') return true;  // a variable
        if (isQuoted) return false;
        if (where == "before") return std::string("=:?%`([/").find(mark) != std::string::npos;
        return mark == '(' || mark == '[';  // a call or subscript
    };
    for (const Form& form : forms)
        for (const char mark : punctuation)
            for (const std::string where : {"before", "inside", "after"}) {
                const std::string text = form.before + value(mark, where) + form.after;
                const std::string label = Detector::label(text, Detector::matches(text));
                const bool readable =
                    label.find("Tr0ub") != std::string::npos || label.find("3xY") != std::string::npos;
                EXPECT_EQ(readable, letThrough(mark, where, form.isQuoted))
                    << form.name << ", '" << mark << "' " << where << ": " << label;
            }
}

TEST(Passwords, AValueInAQueryStringEndsAtTheNextParameter) {
    EXPECT_EQ(found("https://x.org/a?password=Ab12&Cd34&pin=4821&next=/b", SensitiveKind::password),
              (Texts{"Ab12&Cd34", "4821"}));
    EXPECT_EQ(found("user=ada&password=hunter&remember=1", SensitiveKind::password), (Texts{"hunter"}));
    // Outside a query string an "&" and what follows belong to the value.
    EXPECT_EQ(found("password=Ab12&next=1", SensitiveKind::password), (Texts{"Ab12&next=1"}));
}

TEST(Passwords, PlaceholdersAndCodeAreNoSecrets) {
    for (const char* value : {"string",
                              "Required",
                              "null",
                              "$DB_PASS",
                              "{{secret}}",
                              "%s",
                              "\u2022\u2022\u2022\u2022",
                              "<your-password>",
                              "your_password",
                              "YOUR-PASSWORD",
                              "xxxxxxxx",
                              "password",
                              "changeme",
                              "getPassword()",
                              "userPassword1",
                              "config.db.pass",
                              "DB_PASS1",
                              "./secret",
                              "=x",
                              "$(cat pw)"}) {
        const std::string text = std::string("password: ") + value;
        EXPECT_TRUE(found(text, SensitiveKind::password).empty()) << text;
    }
    EXPECT_TRUE(Detector::isPlaceholder("Password", "PASSWORD"));
    EXPECT_TRUE(Detector::isPlaceholder("\u00E9\u00E9\u00E9", "pin"));
    EXPECT_FALSE(Detector::isPlaceholder("hunter2", "password"));
    EXPECT_TRUE(Detector::looksLikeCode("secret", U'('));
    EXPECT_TRUE(Detector::looksLikeCode("items", U'['));
    EXPECT_FALSE(Detector::looksLikeCode("hunter2", U' '));
    EXPECT_FALSE(Detector::looksLikeCode("hunter2", std::nullopt));
}

TEST(Emails, AddressesStandingApart) {
    struct Case {
        const char* text;
        Texts addresses;
    } cases[] = {
        {"mail jane.doe+news@mail.example.com now", {"jane.doe+news@mail.example.com"}},
        {"<jane@example.org>, (bob@example.net).", {"jane@example.org", "bob@example.net"}},
        {"\u00E4jane@example.org", {}},  // glued to a letter before
        {"jane@example.org\u00E4", {}},  // ... or after
        {"jane@example.com1", {}},
        {"jane@localhost", {}},
        {"@example.org", {}},
        {"a@b.co@c.org", {"a@b.co"}},
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.text, SensitiveKind::email), c.addresses) << c.text;

    auto masked = findings("write to jane@example.org", {SensitiveKind::email});
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0].masked, "j\u2022\u2022\u2022@example.org");
}
