#include "Findings.h"

#include "core/sensitive/KnownKeyPrefixes.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/sensitive/TokenFinder.h"

#include <gtest/gtest.h>

#include <set>

using namespace vanto;
using namespace vanto::testing;
namespace Detector = vanto::SensitiveDataDetector;

namespace {

std::vector<Finding> keysIn(std::string_view text) {
    return findings(text, {SensitiveKind::apiKey});
}

// A body of `length` bytes from the format's alphabet, with a digit and both cases where the alphabet allows.
std::string bodyFor(const KnownKeyPrefixes::Format& format, int length) {
    std::string allowed;
    for (char c : std::string("aB3")) {
        if (KnownKeyPrefixes::allows(format.body, static_cast<std::uint8_t>(c))) allowed += c;
    }
    std::string body;
    for (int i = 0; i < length; ++i) body += allowed[static_cast<std::size_t>(i) % allowed.size()];
    return body;
}

}  // namespace

TEST(KnownKeyPrefixes, EveryFormNeedsItsMinimumBody) {
    const auto& formats = KnownKeyPrefixes::formats();
    ASSERT_EQ(formats.size(), 92u);
    std::set<std::string> prefixes;
    for (const auto& format : formats) {
        EXPECT_TRUE(prefixes.insert(format.prefix).second) << "duplicate " << format.prefix;
        EXPECT_GE(format.prefix.size(), 2u);
        EXPECT_LE(format.prefix.size(), 26u);

        std::string token = format.prefix + bodyFor(format, format.minimumBody);
        EXPECT_EQ(keysIn("key: " + token + " end"),
                  (std::vector<Finding>{{SensitiveKind::apiKey, token, format.prefix + bullets8}}))
            << format.prefix;
        std::string tooShort = format.prefix + bodyFor(format, format.minimumBody - 1);
        EXPECT_TRUE(KnownKeyPrefixes::matches("key: " + tooShort + " end").empty()) << format.prefix;
    }
}

TEST(KnownKeyPrefixes, TokenBoundariesAndBodies) {
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    } cases[] = {
        {"My token is " + githubToken + ".", {githubToken}},  // the full stop stays outside
        {"x" + githubToken, {}},                              // glued to a letter: no token start
        {githubToken + "-x", {}},                             // goes on outside its alphabet
        {"\u00E9" + githubToken, {}},                         // bytes beyond ASCII continue a token
        {"(" + githubToken + ")", {githubToken}},
        {"sk-abcdefghijklmnopqrstuvwx", {}},  // the common AI key form needs a random body
        {"sk-abcdefghijklmnopqrstuvw1", {"sk-abcdefghijklmnopqrstuvw1"}},
        {"sk_live_4eC39HqLyjWDarjtT1zdp7dc", {"sk_live_4eC39HqLyjWDarjtT1zdp7dc"}},  // the longer prefix first
        {"https://hooks.slack.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX",
         {"hooks.slack.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> keys;
        for (const auto& m : KnownKeyPrefixes::matches(c.text))
            keys.push_back(c.text.substr(m.range.lower, m.range.size()));
        EXPECT_EQ(keys, c.keys) << c.text;
    }
    EXPECT_EQ(KnownKeyPrefixes::matches("sk_live_4eC39HqLyjWDarjtT1zdp7dc")[0].masked, "sk_live_" + bullets8);
}

TEST(PrivateKeys, ArmouredBlocks) {
    const std::string rsa = "-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA\nq0mR2Yx\n-----END RSA PRIVATE KEY-----";
    const std::string pgp = "-----BEGIN PGP PRIVATE KEY BLOCK-----\n\nlQOYBF\n-----END PGP PRIVATE KEY BLOCK-----";
    EXPECT_EQ(keysIn("key:\n" + rsa + "\nthanks"),
              (std::vector<Finding>{{SensitiveKind::apiKey, rsa, "Private key " + bullets4}}));
    EXPECT_EQ(keysIn(pgp + "\n" + rsa).size(), 2u);
    EXPECT_TRUE(keysIn("-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBg\n").empty());  // no closing boundary
    EXPECT_TRUE(keysIn("-----BEGIN PUBLIC KEY-----\nMIIBIjAN\n-----END PUBLIC KEY-----").empty());
    // An opening without its own closing boundary runs to the next one.
    const std::string two = "-----BEGIN PRIVATE KEY-----\na\n-----BEGIN PRIVATE KEY-----\nb\n-----END PRIVATE KEY-----";
    EXPECT_EQ(Detector::privateKeys(two).size(), 1u);
    EXPECT_EQ(Detector::privateKeys(two)[0].range, (ByteRange{0, two.size()}));
}

TEST(ApiKeys, AssignmentsBearerTokensAndWebhooks) {
    const std::string teams =
        "contoso.webhook.office.com/webhookb2/1a2b3c4d-1234-5678-9abc-def012345678@1a2b3c4d-1234-5678-9abc-"
        "def012345678/IncomingWebhook/0123456789abcdef0123456789abcdef/1a2b3c4d-1234-5678-9abc-def012345678";
    struct Case {
        std::string text;
        std::vector<std::string> values;
    } cases[] = {
        {"client_secret: \"a8f5f167f44f4964e6c998dee827110c\"", {"a8f5f167f44f4964e6c998dee827110c"}},
        {"AWS_SECRET_ACCESS_KEY=wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY",
         {"wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"}},
        {"secret_key: str = \"s3cr3t-value-123\"", {"s3cr3t-value-123"}},  // a typed declaration
        {"\"apiKey\": \"AbCdEf0123456789\"", {"AbCdEf0123456789"}},        // a quoted name
        {"let token = MyCustomTokenType", {}},                             // a type name, unquoted
        {"let token = \"MyCustomTokenType\"", {"MyCustomTokenType"}},
        {"token = MY_CONSTANT_NAME", {}},  // a constant's name
        {"token = \"MY_CONSTANT_NAME\"", {}},
        {"api_key = your_api_key_here", {}},  // a placeholder
        {"api_key = \"xxxxxxxxxxxxxxxx\"", {}},
        {"token = generateToken1234(seed)", {}},  // a call
        {"token = config.auth.token", {}},        // a member path
        {"Authorization: Bearer abcdef0123456789abcdef01", {"abcdef0123456789abcdef01"}},
        {"Authorization: bearer YOUR_ACCESS_TOKEN_HERE", {}},
        {"Authorization: Bearer short12345", {}},
        {"post to https://" + teams + " now", {teams}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> values;
        for (const auto& f : keysIn(c.text)) values.push_back(f.text);
        EXPECT_EQ(values, c.values) << c.text;
    }
    // Caseless matching folds KELVIN SIGN to "k", as an engine with Unicode-aware classes does.
    const std::string kelvin = "api_\u212Aey = a1b2c3d4e5f6g7h8i9";
    EXPECT_EQ(readable(kelvin, Detector::apiKeys(kelvin, {0, kelvin.size()})),
              (std::vector<Finding>{{SensitiveKind::apiKey, "a1b2c3d4e5f6g7h8i9", bullets8}}));

    auto webhook = keysIn("https://" + teams);
    ASSERT_EQ(webhook.size(), 1u);
    EXPECT_EQ(webhook[0].masked, "webhook.office.com/" + bullets8);
}

TEST(WebTokens, ThreeSegmentsStandingAlone) {
    const std::string token =
        "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U";
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"jwt: " + token + ".", {token}},  // a full stop ending a sentence
        {"x" + token, {}},
        {token + "\u00E9", {}},
        {token + ".bbbbbbbbbbbb.cccccccccccc", {}},  // an encrypted token has five segments
        {"eyJhbGciOi.short.eyJzdWIiOiIx", {}},
        {"they eye the key: " + token, {token}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tokens;
        for (const auto& f : findings(c.text, {SensitiveKind::jwt})) tokens.push_back(f.text);
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
}
