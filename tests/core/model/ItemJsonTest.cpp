/*
 * Checks the JSON form of clip items and of removed-secret records in both directions. Fixture
 * files fix the stored format, and a fully filled item shows that values survive exactly. Most
 * refusal tests start from the minimal fixture, change one key and compare the error text, so a
 * failure points to that key. Decoding is lenient about unknown keys and null optionals but strict
 * about types, names and encodings, and encoding refuses values that could not be read back.
 */
#include "core/model/ItemJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace vanto {
namespace {

using nlohmann::json;

// The directory comes from the build through VANTO_JSON_FIXTURES. A missing or empty file is
// reported by name here and the empty text is still returned, so a parse error may follow it.
std::string fixture(const std::string& name) {
    std::ifstream file(std::string(VANTO_JSON_FIXTURES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    if (text.str().empty()) ADD_FAILURE() << "missing fixture " << name;
    return text.str();
}

// Success returns "decoded", so a check for an error text fails readably if bad input is accepted.
// Other exception types pass through and fail the test.
std::string decodeError(const std::string& text) {
    try {
        ItemJson::decode(text);
    } catch (const JsonError& error) {
        return error.what();
    }
    return "decoded";
}

// The minimal fixture with one key replaced (or removed, when `value` is absent).
std::string minimalWith(const std::string& key, std::optional<json> value) {
    // Passing nullptr stores a JSON null, while std::nullopt removes the key; the tests rely on
    // that difference.
    json item = json::parse(fixture("minimal-item.json"));
    if (value)
        item[key] = *value;
    else
        item.erase(key);
    return item.dump();
}

ClipItem fullItem() {
    // The values sit at the edges of their types: the largest and smallest 64-bit integers, a zero
    // byte inside a text, quotes and a backslash, an empty title, a negative date and a tiny one.
    // The smallest integer is written as a subtraction because its digits alone do not fit a
    // signed literal.
    MediaInfo media{.name = "clip.mp4",
                    .art = MediaInfo::Art::video,
                    .typeIdentifier = "public.mpeg-4",
                    .fileURL = URL::fileURL("/home/ana/Videos/a b#c?.mp4"),
                    .pixelWidth = 1920,
                    .pixelHeight = 1080,
                    .byteCount = 9'223'372'036'854'775'807,
                    .thumbnailPNG = Bytes{0x89, 'P', 'N', 'G', 0, 0xFF},
                    .durationSeconds = 12.345678901234567,
                    .moreFileURLs = std::vector{URL::fileURL("/tmp/\u00E9"), *URL::parse("https://example.com/x")}};
    ClipItem item{.content = ClipContent::media(media),
                  .contentKey = "file:/home/ana/Videos/a b#c?.mp4",
                  .copiedAt = Date{767225623.1234567},
                  .sourceAppName = "Files \u2014 \"quoted\" \\ /",
                  .sourceBundleID = "org.gnome.Nautilus",
                  .isPinned = true,
                  .pinOrder = -9'223'372'036'854'775'807 - 1,
                  .customTitle = "",
                  .liveText = std::string("line 1\nline 2\t") + '\0' + "end",
                  .expiresAt = Date{-0.1}};
    // These states would not normally meet in one item. The point is that each field is stored on
    // its own, whatever the others hold.
    item.expiredAt = Date{1e-300};
    item.removal = SecretRemoval::quit;
    item.notSaved = NotSaved{true, 0};
    item.pastedFormatID = "plain";
    return item;
}

TEST(ItemJsonTest, FixturesDecodeAndEncodeToTheSameJson) {
    for (const char* name : {"minimal-item.json", "color-item.json", "media-item.json", "secret-item.json"}) {
        SCOPED_TRACE(name);
        std::string text = fixture(name);
        ClipItem item = ItemJson::decode(text);
        std::string encoded = ItemJson::encode(item);
        // Comparing parsed JSON ignores key order and spacing, so the fixtures can be laid out for
        // reading.
        EXPECT_EQ(json::parse(encoded), json::parse(text));
        EXPECT_EQ(ItemJson::decode(encoded), item);
    }
}

TEST(ItemJsonTest, FixturesHoldTheExpectedValues) {
    ClipItem minimal = ItemJson::decode(fixture("minimal-item.json"));
    EXPECT_EQ(minimal.id.text(), "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");
    EXPECT_EQ(minimal.content.asRichText()->plain, "hi");
    EXPECT_EQ(minimal.kind(), ClipKind::text);
    EXPECT_EQ(minimal.copiedAt, Date{767225623.25});
    EXPECT_FALSE(minimal.sourceAppName.has_value());
    // Absent optional fields are left out of the output, not written as null.
    EXPECT_EQ(json::parse(ItemJson::encode(minimal)).size(), 6u);

    ColorValue color = *ItemJson::decode(fixture("color-item.json")).content.asColor();
    EXPECT_EQ(color.original, "#FF880080");
    EXPECT_EQ(color.copiedFormat, ColorFormat::hex);
    EXPECT_EQ(color.string(ColorFormat::hex), "#FF880080");

    ClipItem mediaItem = ItemJson::decode(fixture("media-item.json"));
    // This refers into the decoded item, which is why that item has a name; a temporary would be
    // gone after this statement.
    const MediaInfo& media = *mediaItem.content.asMedia();
    EXPECT_EQ(media.fileURL, URL::fileURL("/home/ana/My Photos/shot #1.png"));
    EXPECT_EQ(media.fileURL->filePath(), "/home/ana/My Photos/shot #1.png");
    EXPECT_EQ((*media.moreFileURLs)[1].filePath(), "/home/ana/caf\u00E9.pdf");
    EXPECT_EQ(media.thumbnailPNG, (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(media.fileCount(), 3);
    EXPECT_EQ(mediaItem.title(), "shot #1.png and 2 more");

    ClipItem secret = ItemJson::decode(fixture("secret-item.json"));
    EXPECT_EQ(secret.content.asSecret()->kinds, (std::vector{SensitiveKind::card, SensitiveKind::email}));
    EXPECT_TRUE(secret.content.asSecret()->isMarkedPrivate);
    EXPECT_EQ(secret.removal, SecretRemoval::expired);
    EXPECT_EQ(secret.expiredAt, Date{767225990.75});
}

TEST(ItemJsonTest, EveryFieldSurvivesTheRoundTripExactly) {
    ClipItem item = fullItem();
    std::string encoded = ItemJson::encode(item);
    ClipItem decoded = ItemJson::decode(encoded);
    EXPECT_EQ(decoded, item);
    // Dates and durations are compared without tolerance, so the encoder must write enough digits
    // to restore the same double; a fixed six decimals would turn 1e-300 into 0.
    EXPECT_EQ(decoded.copiedAt.seconds, 767225623.1234567);
    EXPECT_EQ(decoded.content.asMedia()->durationSeconds, 12.345678901234567);
    EXPECT_EQ(decoded.expiredAt->seconds, 1e-300);
    EXPECT_EQ(ItemJson::encode(decoded), encoded);
    // Compact, and the file URL written escaped.
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    // A space, # and ? in a path must be escaped, or the last two would start a fragment or a
    // query when the URL is read back.
    EXPECT_THAT(encoded, testing::HasSubstr("\"fileURL\":\"file:///home/ana/Videos/a%20b%23c%3F.mp4\""));
    EXPECT_THAT(encoded, testing::HasSubstr("\"content\":{\"media\":{\"_0\":{"));

    // The remaining content cases. The code case has an empty RTF, which must come back as present
    // and empty, not as absent.
    for (ClipContent content :
         {ClipContent::code({.plain = "x", .rtf = Bytes{}, .html = Bytes{'<', 'b', '>'}}),
          ClipContent::link("https://example.com/?a=1"), ClipContent::color(ColorValue::fromRGB(0.1, 0.2, 0.3, 0.4)),
          ClipContent::secret({.maskedLabel = "m", .value = "v"})}) {
        ClipItem other{.content = content, .contentKey = "k"};
        EXPECT_EQ(ItemJson::decode(ItemJson::encode(other)), other);
    }
}

// The list of further files is written into the text after the rest: texts that look like its key must not
// draw it elsewhere.
TEST(ItemJsonTest, TheFileListLandsInItsPlaceWhateverTheTextsHold) {
    // Inside a JSON string these quotes gain backslashes, so a search for the exact unescaped key
    // can tell this text from the real one. It is put in fields within the media payload and
    // outside it.
    const std::string lookalike = "\"moreFileURLs\":null,\"moreFileURLs\":\"";
    // The empty list matters as well: it must be written as an empty array, since leaving it out
    // would read back as absent and break equality.
    for (const std::vector<URL>& files :
         {std::vector<URL>{}, std::vector{URL::fileURL("/a"), URL::fileURL("/b \"c\"")}}) {
        ClipItem item = fullItem();
        MediaInfo& media = *item.content.asMedia();
        media.name = lookalike;
        media.typeIdentifier = lookalike;
        media.moreFileURLs = FileList(files);
        item.contentKey = lookalike;
        item.customTitle = lookalike;
        const std::string encoded = ItemJson::encode(item);
        EXPECT_EQ(ItemJson::decode(encoded), item);
        const json written = json::parse(encoded)["content"]["media"]["_0"];
        EXPECT_EQ(written["name"], lookalike);
        ASSERT_TRUE(written["moreFileURLs"].is_array());
        EXPECT_EQ(written["moreFileURLs"].size(), files.size());
    }
}

TEST(ItemJsonTest, OptionalKeysMayBeNullRequiredOnesMayNot) {
    // For an optional key null means the same as leaving it out. A required key fails both ways,
    // with separate messages for missing and null.
    EXPECT_FALSE(ItemJson::decode(minimalWith("customTitle", nullptr)).customTitle.has_value());
    EXPECT_FALSE(ItemJson::decode(minimalWith("notSaved", nullptr)).notSaved.has_value());
    EXPECT_EQ(ItemJson::decode(minimalWith("unknownKey", 5)).content.asRichText()->plain, "hi");
    EXPECT_THAT(decodeError(minimalWith("contentKey", std::nullopt)), testing::HasSubstr("\"contentKey\" not found"));
    EXPECT_THAT(decodeError(minimalWith("contentKey", nullptr)),
                testing::HasSubstr("Null value for key \"contentKey\""));
    EXPECT_THAT(decodeError(minimalWith("isPinned", 0)), testing::HasSubstr("a Boolean at \"isPinned\""));
    // An integer field takes a number by its value: 2.0 is accepted as 2, while 1.5 and
    // 9223372036854775808, one past the largest signed 64-bit integer, are refused.
    EXPECT_THAT(decodeError(minimalWith("pinOrder", 1.5)), testing::HasSubstr("\"pinOrder\""));
    EXPECT_THAT(decodeError(minimalWith("pinOrder", 9223372036854775808ULL)), testing::HasSubstr("\"pinOrder\""));
    EXPECT_EQ(ItemJson::decode(minimalWith("pinOrder", 2.0)).pinOrder, 2);
    EXPECT_THAT(decodeError(minimalWith("copiedAt", "767225623")), testing::HasSubstr("a number at \"copiedAt\""));
    EXPECT_THAT(decodeError(minimalWith("removal", "paused")), testing::HasSubstr("\"paused\""));
    EXPECT_EQ(ItemJson::decode(minimalWith("removal", "locked")).removal, SecretRemoval::locked);
    EXPECT_THAT(decodeError(minimalWith("notSaved", json{{"isImage", true}})),
                testing::HasSubstr("notSaved.byteCount"));
    EXPECT_THAT(decodeError("[]"), testing::HasSubstr("Expected an object"));
    EXPECT_THAT(decodeError("{\"id\": "), testing::HasSubstr("not valid JSON"));
    EXPECT_THAT(decodeError(fixture("minimal-item.json") + "x"), testing::HasSubstr("not valid JSON"));
    // This number overflows a double. It is spliced in as text just after the opening brace,
    // because a json value would hold infinity and print it as null.
    EXPECT_THAT(decodeError(minimalWith("copiedAt", std::nullopt).replace(1, 0, "\"copiedAt\":1e999,")),
                testing::HasSubstr("not valid JSON"));
}

TEST(ItemJsonTest, IdentifiersReadInEitherCaseAndWriteInUpperCase) {
    // Either case reads as the same id, but one spelling is written, so stored texts of equal ids
    // match.
    ClipItem item = ItemJson::decode(minimalWith("id", "6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8"));
    EXPECT_EQ(item.id.text(), "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");
    EXPECT_THAT(ItemJson::encode(item), testing::HasSubstr("\"id\":\"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8\""));
    // Empty, without hyphens, in braces, and with a letter that is not a hex digit: the right
    // length or digits alone are not enough.
    for (const char* bad : {"", "6F1C2A3B4D5E4F60817293A4B5C6D7E8", "{6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8}",
                            "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7EG"})
        EXPECT_THAT(decodeError(minimalWith("id", bad)), testing::HasSubstr("Invalid UUID")) << bad;
}

TEST(ItemJsonTest, ContentNeedsExactlyOneCaseKey) {
    const char* invalidCount = "Invalid number of keys found, expected one.";
    json text = {{"_0", {{"plain", "hi"}}}};
    // Unknown keys are not counted, so "other" does no harm beside "text". For the same reason
    // "Text" counts as no case at all and gives the same message as an empty object.
    EXPECT_EQ(ItemJson::decode(minimalWith("content", json{{"text", text}, {"other", 1}})).kind(), ClipKind::text);
    EXPECT_EQ(decodeError(minimalWith("content", json{{"text", text}, {"code", text}})), invalidCount);
    EXPECT_EQ(decodeError(minimalWith("content", json{{"Text", text}})), invalidCount);
    EXPECT_EQ(decodeError(minimalWith("content", json::object())), invalidCount);
    EXPECT_THAT(decodeError(minimalWith("content", json{{"text", {{"plain", "hi"}}}})),
                testing::HasSubstr("\"content.text._0\" not found"));
    EXPECT_THAT(decodeError(minimalWith("content", json{{"link", {{"_0", 5}}}})),
                testing::HasSubstr("a string at \"content.link._0\""));
    EXPECT_THAT(decodeError(minimalWith("content", "text")), testing::HasSubstr("Expected an object at \"content\""));
    // Further keys beside "_0" are ignored too.
    json extra = {{"_0", {{"plain", "hi"}}}, {"_1", 2}};
    EXPECT_EQ(ItemJson::decode(minimalWith("content", json{{"code", extra}})).kind(), ClipKind::code);
}

TEST(ItemJsonTest, PayloadValuesAreChecked) {
    // Starts from a payload that decodes and overrides just the given keys, so an error can be
    // traced to them.
    auto media = [](json changes) {
        json payload = {{"name", "a"}, {"art", "photo"}, {"typeIdentifier", "public.png"}, {"byteCount", 1}};
        payload.update(changes);
        return minimalWith("content", json{{"media", {{"_0", payload}}}});
    };
    EXPECT_EQ(ItemJson::decode(media(json::object())).content.asMedia()->art, MediaInfo::Art::photo);
    EXPECT_THAT(decodeError(media({{"art", "gif"}})), testing::HasSubstr("\"gif\""));
    EXPECT_THAT(decodeError(media({{"fileURL", ""}})),
                testing::HasSubstr("Invalid URL at \"content.media._0.fileURL\""));
    EXPECT_THAT(decodeError(media({{"fileURL", "file:///a b"}})), testing::HasSubstr("Invalid URL"));
    // The second entry has no scheme. The error names its index, which is what makes a fault in a
    // long list findable.
    EXPECT_THAT(decodeError(media({{"moreFileURLs", {"file:///a", "/relative"}}})),
                testing::HasSubstr("content.media._0.moreFileURLs[1]"));
    EXPECT_THAT(decodeError(media({{"moreFileURLs", "file:///a"}})), testing::HasSubstr("an array"));
    // An empty string is valid Base64 for no bytes, so the thumbnail is present but empty.
    EXPECT_EQ(ItemJson::decode(media({{"thumbnailPNG", ""}})).content.asMedia()->thumbnailPNG, Bytes{});
    // In order: missing padding, a line break, too much padding, padding in the middle, leftover
    // bits that are not zero, characters outside the alphabet, and the URL variant of the
    // alphabet. The fifth differs from a valid text in its last letter alone, a bit that lenient
    // decoders drop.
    for (const char* bad :
         {"iVBORw0KGgo", "iVBORw0K\nGgo=", "iVBORw0KGgo==", "iVBO=w0KGgo=", "iVBORw0KGgp=", "****", "iVBORw0KGg-_"})
        EXPECT_THAT(decodeError(media({{"thumbnailPNG", bad}})), testing::HasSubstr("Invalid Base64")) << bad;

    auto secret = [](json changes) {
        json payload = {{"maskedLabel", "m"}, {"value", ""}, {"kinds", json::array()}, {"isMarkedPrivate", false}};
        payload.update(changes);
        return minimalWith("content", json{{"secret", {{"_0", payload}}}});
    };
    EXPECT_TRUE(ItemJson::decode(secret(json::object())).content.asSecret()->kinds.empty());
    // Overriding keys cannot remove one, so the text is parsed again to erase it. The list of
    // kinds is required even when it would be empty.
    json withoutKinds = json::parse(secret(json::object()));
    withoutKinds["content"]["secret"]["_0"].erase("kinds");
    EXPECT_THAT(decodeError(withoutKinds.dump()), testing::HasSubstr("\"content.secret._0.kinds\" not found"));
    // One unknown name fails the decoding; it is not skipped, which would silently lose a kind.
    EXPECT_THAT(decodeError(secret({{"kinds", {"card", "Card"}}})), testing::HasSubstr("\"Card\""));
    EXPECT_THAT(decodeError(secret({{"kinds", {nullptr}}})), testing::HasSubstr("kinds[0]"));

    auto color = [](json changes) {
        json payload = {{"red", 2}, {"green", -1}, {"blue", 0.5}, {"alpha", 1}};
        payload.update(changes);
        return minimalWith("content", json{{"color", {{"_0", payload}}}});
    };
    ColorValue stored = *ItemJson::decode(color(json::object())).content.asColor();
    // Stored channels are taken as they are, without clamping.
    EXPECT_EQ(stored.red, 2);
    EXPECT_EQ(stored.green, -1);
    EXPECT_FALSE(stored.original.has_value());
    EXPECT_FALSE(stored.copiedFormat.has_value());
    EXPECT_FALSE(stored.isBareHex());
    // The format is stored as its number, here 2 for hsl. 3 is past the last format, and names are
    // not accepted.
    EXPECT_EQ(ItemJson::decode(color({{"copiedFormat", 2}})).content.asColor()->copiedFormat, ColorFormat::hsl);
    EXPECT_THAT(decodeError(color({{"copiedFormat", 3}})), testing::HasSubstr("copiedFormat"));
    EXPECT_THAT(decodeError(color({{"copiedFormat", "hex"}})), testing::HasSubstr("copiedFormat"));
}

TEST(ItemJsonTest, EncodingRefusesWhatCouldNotBeReadBack) {
    ClipItem item = ItemJson::decode(fixture("minimal-item.json"));
    ClipItem infinite = item;
    // JSON has no way to write infinity or NaN, so the encoder must throw instead of storing a
    // null that a date could not be read from.
    infinite.expiresAt = Date{INFINITY};
    // The inner catch checks the message and throws again, so that the outer check still sees the
    // exception and its type.
    EXPECT_THROW(
        {
            try {
                ItemJson::encode(infinite);
            } catch (const JsonError& error) {
                EXPECT_THAT(error.what(), testing::HasSubstr("expiresAt"));
                throw;
            }
        },
        JsonError);

    ClipItem nanColor = item;
    ColorValue color;
    color.red = NAN;
    nanColor.content = ClipContent::color(color);
    EXPECT_THROW(ItemJson::encode(nanColor), JsonError);

    ClipItem nanDuration = item;
    nanDuration.content = ClipContent::media({.name = "v", .durationSeconds = NAN});
    EXPECT_THROW(ItemJson::encode(nanDuration), JsonError);

    ClipItem badText = item;
    // This byte opens a two-byte UTF-8 sequence whose second byte is absent, so the text ends
    // mid-character.
    badText.sourceAppName = "Bad \xC3";
    try {
        ItemJson::encode(badText);
        // Reached just when nothing was thrown; without it, accepting the bad text would pass
        // unnoticed.
        ADD_FAILURE() << "encoded invalid UTF-8";
    } catch (const JsonError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("sourceAppName"));
    }
    ClipItem badPlain = item;
    badPlain.content = ClipContent::text({.plain = "\xFF"});
    EXPECT_THROW(ItemJson::encode(badPlain), JsonError);

    // The records go through their own entry point, which must refuse such numbers as well.
    EXPECT_THROW(ItemJson::encodeRemovedSecrets({RemovedSecret{.copiedAt = Date{NAN}}}), JsonError);
}

TEST(ItemJsonTest, RemovedSecretsArray) {
    std::vector<RemovedSecret> records = ItemJson::decodeRemovedSecrets(fixture("removed-secrets.json"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (RemovedSecret{.kind = SensitiveKind::card,
                                         .copiedAt = Date{767225900},
                                         .removedAt = Date{767225990.75},
                                         .reason = SecretRemoval::expired,
                                         .sourceAppName = "Password Safe",
                                         .sourceBundleID = "org.example.safe"}));
    EXPECT_FALSE(records[1].kind.has_value());
    EXPECT_EQ(records[1].reason, SecretRemoval::quit);

    std::string encoded = ItemJson::encodeRemovedSecrets(records);
    // The second record has no kind, so this comparison also covers how an absent kind is written.
    EXPECT_EQ(json::parse(encoded), json::parse(fixture("removed-secrets.json")));
    EXPECT_EQ(ItemJson::decodeRemovedSecrets(encoded), records);
    EXPECT_EQ(ItemJson::encodeRemovedSecrets({}), "[]");

    try {
        // One bad record fails the whole call, and the message gives its index and key; no partial
        // list is returned.
        ItemJson::decodeRemovedSecrets(fixture("removed-secrets-bad-element.json"));
        ADD_FAILURE() << "a bad element must fail the whole array";
    } catch (const JsonError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("[1].reason"));
    }
    // An object in place of the array, a null element, and a record without removedAt are each
    // refused.
    EXPECT_THROW(ItemJson::decodeRemovedSecrets("{}"), JsonError);
    EXPECT_THROW(ItemJson::decodeRemovedSecrets("[null]"), JsonError);
    EXPECT_THROW(ItemJson::decodeRemovedSecrets("[{\"copiedAt\":1,\"reason\":\"quit\"}]"), JsonError);
}

}  // namespace
}  // namespace vanto
