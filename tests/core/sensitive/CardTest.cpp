#include "Findings.h"

#include "core/sensitive/CardFinder.h"
#include "core/sensitive/CardNetwork.h"
#include "core/sensitive/SensitiveDataDetector.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;
namespace Detector = vanto::SensitiveDataDetector;

namespace {

std::vector<std::string> cardsIn(std::string_view text, bool prefiltered = true) {
    std::vector<std::string> out;
    for (const auto& f : readable(text, Detector::matches(text, {SensitiveKind::card}, prefiltered)))
        out.push_back(f.text);
    return out;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(Cards, FindsNumbersCopiedTheWayPeopleCopyCards) {
    struct Case {
        std::string text;
        Texts cards;
    } cases[] = {
        {"\n4111111111111111\n", {"4111111111111111"}},          // the number alone
        {"4111111111111112", {}},                                // one digit changed: fails Luhn
        {"6666666666666", {}},                                   // one digit repeated, though Luhn holds
        {"Order 4111111111111111", {}},                          // ungrouped after an ordinary word
        {"Order 4111 1111 1111 1111", {"4111 1111 1111 1111"}},  // grouped like a card
        {"Order 4111-1111-1111-1111 today", {"4111-1111-1111-1111"}},
        {"Card: 4111111111111111", {"4111111111111111"}},  // a card word before it on its line
        {"my VISA is 4111111111111111", {"4111111111111111"}},
        {"pay by cc 4111111111111111 please", {"4111111111111111"}},
        {"creditcard 4111111111111111", {}},                                  // card words count only whole
        {"card\nOrder 4111111111111111", {}},                                 // ... and only on the number's line
        {"card, then forty-one characters of words.. 4111111111111111", {}},  // ... within 40 characters
        {"see https://example.com/pay/4111 1111 1111 1111", {}},              // glued to a URL
        {"card https://example.com/pay/4111 1111 1111 1111", {"4111 1111 1111 1111"}},
        {"see \"https://x.io/\"4111 1111 1111 1111", {"4111 1111 1111 1111"}},  // a quote ends the URL token
        {"41111111111111111111", {}},                                           // 20 digits: no separator, no card
        {"id 94111111111111111", {}},                                           // a digit right before it
        {"4111111111111111 1 card", {}},                                        // 17 digits with the separator
        {"card 4111111111111111x", {"4111111111111111"}},                       // a letter after it is fine
        {"card 4111 1111  1111 1111", {}},                                      // two blanks split it into short runs
        {"3782 822463 10005", {"3782 822463 10005"}},                           // Amex, 4-6-5
        {"Amex 378282246310005", {"378282246310005"}},
        {"note 3622 720627 1667", {"3622 720627 1667"}},   // 4-6-4
        {"2221 0000 0000 0009", {"2221 0000 0000 0009"}},  // Mastercard's 2-series
        {"2721 0000 0000 0004", {}},                       // no network starts with 2721
        {"card 4111111111111111, card 5555555555554444", {"4111111111111111", "5555555555554444"}},
    };
    for (const auto& c : cases) EXPECT_EQ(cardsIn(c.text), c.cards) << c.text;
}

TEST(Cards, MaskKeepsTheLastFourDigits) {
    auto found = Detector::matches("card 5555 5555 5555 4444", {SensitiveKind::card});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].masked, bullets4 + " 4444");
}

TEST(Cards, UnfilteredFormSearchesDecimalDigitsOfEveryScript) {
    // Fullwidth digits are decimal digits, but no network reads them as a leading number.
    EXPECT_EQ(cardsIn("\uFF14\uFF11\uFF11\uFF11 1111 1111 1111", false), Texts{});
    EXPECT_EQ(cardsIn("card 4111111111111111", false), Texts{"4111111111111111"});
}

TEST(Cards, Regions) {
    using Ranges = std::vector<ByteRange>;
    EXPECT_EQ(Detector::cardRegions("ab 4111 1111-1111 1111 cd"), (Ranges{{3, 22}}));
    EXPECT_EQ(Detector::cardRegions("12345678901"), Ranges{});  // 11 digits are no region
    EXPECT_EQ(Detector::cardRegions("123456789012"), (Ranges{{0, 12}}));
    // Two separators in a row, or one at an end, end the run.
    EXPECT_EQ(Detector::cardRegions("1234 5678 9012  3456 7890 1234-"), (Ranges{{0, 14}, {16, 30}}));
    EXPECT_EQ(Detector::cardRegions("1234 5678 90 -1234"), Ranges{});
}

TEST(Cards, NetworksAndLuhn) {
    struct Case {
        const char* digits;
        const char* brand;  // "" for an unnamed network, nullptr for none
    } cases[] = {
        {"4111111111111", "Visa"},     {"4111111111111111", "Visa"},       {"4111111111111111111", "Visa"},
        {"411111111111111", nullptr},  {"5105105105105100", "Mastercard"}, {"2720990000000000", "Mastercard"},
        {"378282246310005", "Amex"},   {"6011111111111117", "Discover"},   {"6445644564456445", "Discover"},
        {"30569309025904", ""},        {"3530111333300000", ""},           {"6200000000000005", ""},
        {"5018000000000000", ""},      {"2200000000000000", ""},           {"9792000000000000", ""},
        {"2721000000000000", nullptr}, {"1234567812345678", nullptr},
    };
    for (const auto& c : cases) {
        const Detector::CardNetwork* network = Detector::cardNetwork(c.digits);
        if (!c.brand) {
            EXPECT_EQ(network, nullptr) << c.digits;
            continue;
        }
        ASSERT_NE(network, nullptr) << c.digits;
        EXPECT_EQ(network->name.value_or(""), c.brand) << c.digits;
        EXPECT_EQ(Detector::cardBrand(c.digits), network->name);
    }

    EXPECT_TRUE(Detector::passesLuhn("4111111111111111"));
    EXPECT_TRUE(Detector::passesLuhn("79927398713"));
    EXPECT_FALSE(Detector::passesLuhn("79927398710"));
    EXPECT_TRUE(Detector::passesLuhn(""));
    EXPECT_TRUE(Detector::passesLuhn("\u0667\u0669\u0669\u0662\u0667\u0663\u0669\u0668\u0667\u0661\u0663"));
    EXPECT_FALSE(Detector::passesLuhn("4111\u00BD"));  // a fraction has no whole-number value
}
