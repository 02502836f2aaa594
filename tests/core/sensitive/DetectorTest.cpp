#include "Findings.h"

#include "core/sensitive/SensitiveDataDetector.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vanto;
using namespace vanto::testing;
namespace Detector = vanto::SensitiveDataDetector;

namespace {

const std::string jwt =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIy"
    "fQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";
const std::string phrase =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

std::vector<ByteRange> windows(std::string_view text, std::vector<std::string_view> words) {
    return Detector::regions(text, words);
}

}  // namespace

TEST(Detector, NothingToFind) {
    EXPECT_TRUE(Detector::matches("").empty());
    EXPECT_TRUE(Detector::matches("password=hunter2x9", {}).empty());
    EXPECT_TRUE(Detector::matches("Just an ordinary sentence, nothing to see.").empty());
    // Text must be valid UTF-8 (it is repaired where it enters the program).
    EXPECT_TRUE(Detector::matches("password=hunter2x9 \xFF").empty());
}

TEST(Detector, EarlierKindsWinOverlapsAndResultsAreSortedByStart) {
    // The assignment finder also captures the token, but web tokens come first.
    EXPECT_EQ(findings("api_key = " + jwt), (std::vector<Finding>{{SensitiveKind::jwt, jwt, "JWT " + bullets4}}));
    EXPECT_EQ(findings("Authorization: Bearer " + jwt),
              (std::vector<Finding>{{SensitiveKind::jwt, jwt, "JWT " + bullets4}}));
    // The password in a URL beats the e-mail address that the password, the at-sign and the host form.
    EXPECT_EQ(findings("https://admin:s3cr3tPw@example.com/path"),
              (std::vector<Finding>{{SensitiveKind::password, "s3cr3tPw", bullets8}}));
    // Within a kind the finder's order decides: the known prefix comes before the assignment over the same span.
    EXPECT_EQ(findings("token = " + githubToken),
              (std::vector<Finding>{{SensitiveKind::apiKey, githubToken, "ghp_" + bullets8}}));
    // Collected in priority order, returned in text order.
    EXPECT_EQ(findings("mail me: jane@example.org\npassword=hunter2x9\n" + jwt),
              (std::vector<Finding>{{SensitiveKind::email, "jane@example.org", "j\u2022\u2022\u2022@example.org"},
                                    {SensitiveKind::password, "hunter2x9", bullets8},
                                    {SensitiveKind::jwt, jwt, "JWT " + bullets4}}));
    // Only the kinds asked for.
    EXPECT_EQ(findings("password=hunter2x9 jane@example.org", {SensitiveKind::email}),
              (std::vector<Finding>{{SensitiveKind::email, "jane@example.org", "j\u2022\u2022\u2022@example.org"}}));
}

TEST(Detector, FindingsNeverSplitACharacter) {
    std::string text = "4111 1111 1111 1111\u0301";  // a combining accent on the last digit
    auto found = Detector::matches(text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].range, (ByteRange{0, text.size()}));
}

TEST(Detector, PrefilterWindowsLimitWhereValuesAreLookedFor) {
    // The value stands two lines below its key, beyond the key's window.
    std::string text = "token\n\n\n=\n\nabcdef123456xyz";
    EXPECT_TRUE(Detector::matches(text, {SensitiveKind::apiKey}, true).empty());
    EXPECT_EQ(readable(text, Detector::matches(text, {SensitiveKind::apiKey}, false)),
              (std::vector<Finding>{{SensitiveKind::apiKey, "abcdef123456xyz", bullets8}}));
}

TEST(Detector, KeywordWindows) {
    // The keyword's line plus the next line that holds more than white space.
    std::string text = "intro\nPASSWORD: x\n\n \t\nnext\nlast";
    EXPECT_EQ(windows(text, {"password"}), (std::vector<ByteRange>{{6, 27}}));
    EXPECT_EQ(text.substr(6, 21), "PASSWORD: x\n\n \t\nnext\n");
    // On the last line, the window runs to the end of the text.
    EXPECT_EQ(windows("one\nthe pin", {"pin"}), (std::vector<ByteRange>{{4, 11}}));
    EXPECT_EQ(windows("pin\n\n\n", {"pin"}), (std::vector<ByteRange>{{0, 6}}));
    // Words match inside longer words; overlapping windows merge; no occurrence, no window.
    EXPECT_EQ(windows("spinning\nx\ny\nkey\nz", {"pin", "key"}), (std::vector<ByteRange>{{0, 11}, {13, 18}}));
    EXPECT_TRUE(windows("nothing here", {"pass", "@"}).empty());
}

TEST(Detector, SharedHelpers) {
    EXPECT_EQ(Detector::digits("4111 1111-1111 1111"), "4111111111111111");
    EXPECT_EQ(Detector::digits("no digits"), "");

    using Ranges = std::vector<ByteRange>;
    EXPECT_EQ(Detector::stringRanges({{5, 8}, {0, 5}}, "0123456789"), (Ranges{{0, 8}}));  // touching ranges merge
    EXPECT_EQ(Detector::stringRanges({{6, 8}, {0, 5}, {1, 2}}, "0123456789"), (Ranges{{0, 5}, {6, 8}}));
    EXPECT_EQ(Detector::stringRanges({}, "abc"), Ranges{});

    EXPECT_EQ(Detector::privateKeyMask(), "Private key " + bullets4);
}

TEST(Detector, LabelOfALoneFindingNamesIt) {
    auto labelOf = [](const std::string& text) { return Detector::label(text, Detector::matches(text)); };
    EXPECT_EQ(labelOf("  4111111111111111\n"), "Visa " + bullets4 + " 1111");
    EXPECT_EQ(labelOf("3622 720627 1667"), "Card " + bullets4 + " 1667");  // a network without a name
    EXPECT_EQ(labelOf("3782 822463 10005"), "Amex " + bullets4 + " 0005");
    EXPECT_EQ(labelOf(githubToken), "API key " + bullets4);
    EXPECT_EQ(labelOf("token = a1b2c3d4e5f6g7h8i9"), "token = " + bullets8);
    EXPECT_EQ(labelOf("-----BEGIN RSA PRIVATE KEY-----\nMIIEow\nIBAAK\n-----END RSA PRIVATE KEY-----\n"),
              "Private key " + bullets4);
    EXPECT_EQ(labelOf("\n" + phrase + "\n"), "Recovery phrase (12 words)");
    EXPECT_EQ(labelOf(jwt), "JWT " + bullets4);
    EXPECT_EQ(labelOf("jane@example.org"), "j\u2022\u2022\u2022@example.org");
    // A finding that covers only part of the text, or several findings: the redacted text, line breaks kept.
    EXPECT_EQ(labelOf("Card for rent: 4111111111111111"), "Card for rent: " + bullets4 + " 1111");
    EXPECT_EQ(labelOf("user: jane@example.org\npassword=hunter2x9\n"),
              "user: j\u2022\u2022\u2022@example.org\npassword=" + bullets8 + "\n");
    EXPECT_EQ(labelOf("nothing"), "nothing");
}

// Whatever is written around a card, its expiry and security code never show beside its last four digits.
TEST(Detector, TheLabelOfACardHidesItsExpiryAndSecurityCode) {
    const struct {
        std::string text;
        std::string label;
    } cases[] = {
        {"Card 5555 5555 5555 4444 exp 09/27 cvc 731",
         "Card " + bullets4 + " 4444 exp \u2022\u2022/\u2022\u2022 cvc \u2022\u2022\u2022"},
        {"Visa: 4111111111111111\nExpires: 09/2027\nCVV: 731\nName: Ada Lovelace\n",
         "Visa: " + bullets4 + " 1111\nExpires: \u2022\u2022/" + bullets4 +
             "\nCVV: \u2022\u2022\u2022\nName: Ada Lovelace\n"},
        {"4111 1111 1111 1111 \u0660\u0669/\u0662\u0667 731, pin: 4821",
         bullets4 + " 1111 \u2022\u2022/\u2022\u2022 \u2022\u2022\u2022, pin: " + bullets8},
    };
    for (const auto& c : cases) EXPECT_EQ(Detector::label(c.text, Detector::matches(c.text)), c.label) << c.text;
    // Without a card, digits beside a finding stay as they are.
    EXPECT_EQ(Detector::label("room 42, pin: 4821", Detector::matches("room 42, pin: 4821")),
              "room 42, pin: " + bullets8);
}

TEST(Detector, RedactionSkipsMatchesItCannotPlace) {
    std::vector<SensitiveMatch> matches = {{SensitiveKind::password, {6, 9}, "**"},
                                           {SensitiveKind::card, {0, 2}, "#"},
                                           {SensitiveKind::card, {1, 3}, "overlaps"},
                                           {SensitiveKind::card, {8, 40}, "outside"}};
    EXPECT_EQ(Detector::redacted("abcdefghij", matches), "#cdef**j");
    EXPECT_EQ(Detector::redacted("abc", {}), "abc");
}

TEST(Detector, SafeToUseFromManyThreadsAtOnce) {
    const std::string text = "card 4111111111111111, " + githubToken + ", " + jwt + "\n" + phrase + "\npin: 4821\n";
    const auto expected = Detector::matches(text);
    ASSERT_EQ(expected.size(), 5u);
    std::vector<std::vector<SensitiveMatch>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) result = Detector::matches(text);
        });
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}
