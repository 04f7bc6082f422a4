/*
 * Pins the bytes that Utf8ToVni writes for UTF-8 names, then checks that the platform's decoder
 * reads them as intended. The table compares exact bytes, while the last test passes the
 * converter's output straight to DecodeVni, so a change of encoding on one side alone shows up
 * there.
 */
#include "tools/vnitext.h"

#include "platform/gdi/textencoding.h"

#include <gtest/gtest.h>

namespace {

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct VniCase {
    const char* name;
    const char* utf8;
    const char* vni;
};

class Utf8ToVniCase : public ::testing::TestWithParam<VniCase> {};

TEST_P(Utf8ToVniCase, WritesTheVniBytes)
{
    EXPECT_EQ(Utf8ToVni(GetParam().utf8), GetParam().vni);
}

// Most marked letters become the base letter and one byte for all its marks: U+1EBF, with
// circumflex and acute, is e and E1. Horn letters have a byte of their own, with the tone after
// it, so U+1EDD is F4 F8. Malformed input gives one question mark per rejected byte, and the valid
// byte after it is kept: C3 28 reads "?(".
const VniCase kCases[] = {
    {"AsciiUnchanged", "Vasagatan 12-14", "Vasagatan 12-14"},
    {"Empty", "", ""},
    {"SwedishLettersBecomeBaseLetters", "G\u00f6taplatsen \u00c5 \u00e4 \u00d6", "Gotaplatsen A a O"},
    {"AcuteKept", "Caf\u00e9 \u00c9", "Cafe\xf9 E\xd9"},
    {"CircumflexWithTone", "\u1ebf \u1ec6 \u00f4", "e\xe1 E\xc4 o\xe2"},
    {"Breve", "\u0103 \u1eb6", "a\xea A\xcb"},
    {"HornLettersAndStroke", "\u0110\u01b0\u1eddng", "\xd1\xf6\xf4\xf8ng"},
    {"ILettersAreOneByte", "\u00ed \u1ecb \u0128", "\xed \xf2 \xd3"},
    {"YDotBelowIsOneByte", "\u1ef5 \u1ef4 \u00fd", "\xee \xce y\xf9"},
    {"MarksVniLacksAreDropped", "\u00fb \u00ee \u0144 \u00f1", "u i n n"},
    {"LigaturesWrittenOut", "\u00c6r\u00f8 Stra\u00dfe \u0152", "AEro Strasse OE"},
    {"DecomposedMarksJoinTheirLetter", "e\u0301 o\u031b\u0300 a\u0308", "e\xf9 \xf4\xf8 a"},
    {"TypographicPunctuation", "K\u00e5ge\u2019s \u201cgr\u00e4nd\u201d \u2013 1\u20262", "Kage's \"grand\" - 1...2"},
    {"OtherCharactersAreQuestionMarks", "\u4e2d \u00d7", "? ?"},
    {"MalformedUtf8", "a\xc3\x28 \xe2\x82 \xc0\xaf \xed\xa0\x80", "a?( ?? ?? ???"},
    {"ControlCharactersBecomeSpaces", "a\tb\x7f", "a b "},
};

INSTANTIATE_TEST_SUITE_P(Names, Utf8ToVniCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program draws the written bytes back as the name, less the marks VNI
// has no byte for.
TEST(Utf8ToVni, ThePlatformsVniDecodingReadsTheNamesBack)
{
    // Each pair holds the input and the text expected after the round trip.
    const std::pair<const char*, const char*> names[] = {
        {"G\u00f6taplatsen", "Gotaplatsen"},
        {"Linn\u00e9gatan", "Linn\u00e9gatan"},
        {"\u00c5 \u00c9 \u00e8 \u00ea \u00e2", "A \u00c9 \u00e8 \u00ea \u00e2"},
        {"\u0110\u01b0\u1eddng Tr\u1ea7n H\u01b0ng \u0110\u1ea1o", "\u0110\u01b0\u1eddng Tr\u1ea7n H\u01b0ng \u0110\u1ea1o"},
        {"\u1ef5 \u00ed \u0129", "\u1ef5 \u00ed \u0129"},
    };
    for (const auto& [utf8, drawn] : names) {
        const std::string vni = Utf8ToVni(utf8);
        EXPECT_EQ(DecodeVni(vni.data(), static_cast<int>(vni.size())).toStdString(), drawn) << utf8;
    }
}

} // namespace
