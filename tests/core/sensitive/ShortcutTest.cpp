#include "ShortcutCheck.h"

#include "core/sensitive/AssignmentPattern.h"
#include "core/text/Utf8.h"

#include <gtest/gtest.h>

using namespace vanto;

// The shortcuts know which characters the engine takes for white space and which match ASCII letters caselessly
// (where a name can start, which bytes a card word starts with). An engine that changes its mind must fail here.
TEST(Shortcuts, KnowTheEngineCharacterClasses) {
    const Regex space(R"(\s)", Regex::whole);
    const Regex letter("(?i)[a-z]", Regex::whole);
    std::vector<char32_t> caseless;
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        std::string character;
        Utf8::append(character, c);
        ASSERT_EQ(isPatternSpace(c), space.matches(character)) << std::hex << static_cast<unsigned>(c);
        if (c >= 0x80 && letter.matches(character)) caseless.push_back(c);
    }
    EXPECT_EQ(caseless, (std::vector<char32_t>{0x017F, 0x212A}));  // LONG S, KELVIN SIGN
}

// Texts that lead the shortcuts to their edges: names written with letters that match caselessly (KELVIN SIGN,
// LONG S), blanks PCRE2 counts as white space, annotations with and without closed brackets, quotes left open,
// at-signs and "ey" runs that fail, numbers far apart, in long tokens, after marks that join them.
TEST(Shortcuts, FindWhatThePlainWayFinds) {
    const std::string cases[] = {
        "password = hunter2x9",
        "password: x[password: x[password: x[",
        "password: str[int] = \"s3cret\" pass: a[b] = 'x' pwd='' pin: 1234",
        "token: x[token: x[token: abcdefghijklmnopqrstuvwxyz]",
        "to\u212Aen = abcdefghijklmnop1 \u017Fecret: 'ABCDEFGHIJKLMNOP' api_\u212Aey\u180E= 0123456789abcdef",
        "pa\u017F\u017F: hunter22 credential\u017F = abcdefghijklmnop /:secret/:secret: abcdefghijklmnop",
        "token\u180E\u180E\u180E\u180E\u180E\u180E\u180E\u180E\u180E\u180E\u180E\u180E\u180E\u180E= abcdefghijklmnop",
        "\"client_secret\"\u3000:\u2003 \"abcDEF123456789\"\nsigning-key\n=\nQWERTYUIOPASDFGH",
        "PASSWORD\t:\t\"a\nb\" passwd='open passphrase=\"also open",
        "credentials: Dict[str, str] = x credential:Foo[bar = abcdefghijklmnop",
        "a@b a@b.c a@b.cc x.y@a.b-c.dé foo@@bar.com a@a@a@a.io %+@x.y.zz @ab.cd",
        "eyeyeyAAAAAAAAAAAA.BBBBBBBBBB.CCCCCCCCCC eyAAAAAAAAAA.BBBBBBBBB.CCCCCCCCCC ey.ey..",
        "x-y.webhook.office.com/webhookb2/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa .webhook.office.com/webhookb2/",
        "abandon, 1) ability 2. able \u00A0about\u0663 above! absent-absorb\u3000abstract \u2028 ab,cd",
        "-----BEGIN RSA PRIVATE KEY-----\nMII\n-----END RSA PRIVATE KEY----- -----BEGIN PRIVATE KEY----- "
        "-----END-----END PRIVATE KEY BLOCK-----",
        "card 4111 1111 1111 1111\n4111-1111-1111-1111x4111-1111-1111-1111 http://4111 1111 1111 1111",
        "   4111111111111111  \u3000 \u0600"
        "4111 1111 1111 1111 \"4111 1111 1111 1111",
        "\U0001F1FA\U0001F1F8\U0001F1FA4111 1111 1111 1111\u0301 \r\n4111 1111 1111 1111\u2028card\u00A0"
        "4111111111111111",
        // Readings before a code, the expiry and code forms and the words naming them, a number first in the copy.
        "4111 1111 11111111 111.x 4111111111111111 - 05/29 - 382 MC 5555555555554444 exp: 09-27 cvc: 731\n"
        "4111111111111111 0529 382, 6011 1111 1111 1117 0729 123 | 4012888888881881 - exp 04/30 - cvv2 118",
        "6562 6563 6591 6590 65AF 666E\n4539148803436467 is the number, security code 123",
        "card\r4111111111111111 visa\u0085"
        "4111111111111111 cc\x0B"
        "4111111111111111\ncard\r\n\r\n4111111111111111",
        // Keywords in any case, several on a line, at both ends of the text; known keys at the start, glued to a
        // letter, inside another key, one after another.
        "Pass\nPWD\r\n\n \t\npIn://Bearer TOKEN SeCrEt Private Key credential WEBHOOK.office.com key@",
        "@",
        "ghp_abcdefghijklmnopqrstuvwxyz0123456789 xghp_abcdefghijklmnopqrstuvwxyz0123456789 "
        "sk-abc1ghp_abcdefghijklmnopqrstuvwxyz0123456789sk_live_abcdefghijklmnop1",
        "hooks.slack.com/services/T0000/B0000/XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX/sk-abcdefghijklmnopqrst1 pin",
    };
    for (const std::string& text : cases) EXPECT_EQ(vanto::testing::shortcutDifference(text), std::nullopt) << text;

    // A number far from the one before it starts a fresh walk back; a card word 40 characters before it counts.
    std::string far = "card 4111 1111 1111 1111 ";
    far += std::string(9000, 'x') + " visa " + std::string(34, 'y') + "4111111111111111 ";
    far += std::string(2100, 'z') + "://" + std::string(1990, 'z') + "4111 1111 1111 1111";
    EXPECT_EQ(vanto::testing::shortcutDifference(far), std::nullopt);
}

// The phrase regions are read 64 bytes at a time: runs of words, long and short words, numbers and no-break spaces
// across every block boundary, and runs that end the text.
TEST(Shortcuts, PhraseRegionsAcrossBlocks) {
    const std::string runs[] = {
        "able acid also apart about above absent absorb abstract absurd abuse access",
        "able acid also 1) apart 2. about,above\tabsent\u00A0absorb abstract absurd abuse access ambulance abc",
        "able acid also apart about above absent absorb abstract absurd abuse ab access",
        "able acid also apart.about above absent absorb abstract absurd abuse access extra",
        "abcdefgh abcdefghi abc abc abc abc abc abc abc abc abc abc abc abc 3.5 abc\u00E1bc abc",
        "\u00A0\u00A0abc abc abc abc abc abc abc abc abc abc abc abc)abc 1.) abc 12\u00A0\u00A0 abc abc",
    };
    for (const std::string& run : runs) {
        for (char pad : {' ', 'q', '7'}) {
            for (std::size_t offset = 0; offset <= 130; ++offset) {
                const std::string text = std::string(offset, pad) + run + " " + run;
                EXPECT_EQ(RecoveryPhrase::candidateRegions(text), vanto::testing::plainCandidateRegions(text))
                    << offset << " " << pad << " " << run;
            }
        }
    }
}
