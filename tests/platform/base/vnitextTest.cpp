/*
 * Checks the conversion of UTF-8 names to VNI bytes, where a marked letter is usually a base
 * letter followed by a byte for its marks. The first test compares exact bytes row by row; the
 * second sends the result through the platform's own decoder, so that writer and reader are known
 * to agree.
 */
#include "platform/base/vnitext.h"

#include "platform/gdi/qt/textencoding.h"

#include <gtest/gtest.h>

namespace {

// One input with the exact bytes it must become; the name also serves as the test's name.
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

// A circumflex and its tone share one byte: U+1EBF becomes e and 0xE1. Letters with a horn have a
// byte of their own, with the tone after it, so U+1EDD becomes 0xF4 0xF8. Capitals take a
// different mark byte, 0xD9 for the acute where small letters take 0xF9. In malformed input each
// bad byte gives one question mark, and a valid byte after it is kept. Some literals are split
// because a hex escape would otherwise swallow a following letter such as c or e.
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
    {"LigaturesWrittenOut", "\u00c6r\u00f8 \u0152", "AEro OE"},
    {"SignsVniLeavesAloneKeepTheirByte", "Stra\u00dfe 3\u00d74 \u20ac \u00a9", "Stra\xdf" "e 3\xd7" "4 \x80 \xa9"},
    {"DecomposedMarksJoinTheirLetter", "e\u0301 o\u031b\u0300 a\u0308", "e\xf9 \xf4\xf8 a"},
    {"TypographicPunctuation", "K\u00e5ge\u2019s \u201cgr\u00e4nd\u201d \u2013 1\u20262", "Kage's \"grand\" - 1...2"},
    {"OtherCharactersAreQuestionMarks", "\u4e2d \u03a9", "? ?"},
    {"MalformedUtf8", "a\xc3\x28 \xe2\x82 \xc0\xaf \xed\xa0\x80", "a?( ?? ?? ???"},
    // Streets of central Hanoi, checked letter by letter against the VNI
    // keyboard table; together they hold every tone on every vowel form.
    {"HangGai", "H\u00e0ng Gai", "Ha\xf8ng Gai"},
    {"DinhTienHoang", "\u0110inh Ti\u00ean Ho\u00e0ng", "\xd1inh Tie\xe2n Hoa\xf8ng"},
    {"LyThuongKiet", "L\u00fd Th\u01b0\u1eddng Ki\u1ec7t", "Ly\xf9 Th\xf6\xf4\xf8ng Kie\xe4t"},
    {"NguyenThaiHoc", "Nguy\u1ec5n Th\u00e1i H\u1ecdc", "Nguye\xe3n Tha\xf9i Ho\xef" "c"},
    {"CuaNamAndHamTuQuan", "C\u1eeda Nam, H\u00e0m T\u1eed Quan", "C\xf6\xfb" "a Nam, Ha\xf8m T\xf6\xfb Quan"},
    {"DangDungAndBreveTones", "\u0110\u1eb7ng Dung \u1eaf \u1eb1 \u1eb3 \u1eb5", "\xd1" "a\xebng Dung a\xe9 a\xe8 a\xfa a\xfc"},
    {"CircumflexTones", "\u1ea5 \u1ea7 \u1ea9 \u1eab \u1ead \u1ed1 \u1ed3 \u1ed5 \u1ed7 \u1ed9",
     "a\xe1 a\xe0 a\xe5 a\xe3 a\xe4 o\xe1 o\xe0 o\xe5 o\xe3 o\xe4"},
    {"PlainVowelTones", "\u00e1 \u00e0 \u1ea3 \u00e3 \u1ea1 \u00fa \u00f9 \u1ee7 \u0169 \u1ee5",
     "a\xf9 a\xf8 a\xfb a\xf5 a\xef u\xf9 u\xf8 u\xfb u\xf5 u\xef"},
    {"HornTones", "\u1edb \u1edd \u1edf \u1ee1 \u1ee3 \u1ee9 \u1eeb \u1eed \u1eef \u1ef1",
     "\xf4\xf9 \xf4\xf8 \xf4\xfb \xf4\xf5 \xf4\xef \xf6\xf9 \xf6\xf8 \xf6\xfb \xf6\xf5 \xf6\xef"},
    {"ILettersAndY", "\u00ec \u1ec9 \u0129 \u1ef3 \u1ef7 \u1ef9 \u1ef2 \u1ef6", "\xec \xe6 \xf3 y\xf8 y\xfb y\xf5 Y\xd8 Y\xdb"},
    {"CapitalsTakeCapitalBytes", "\u1ebe \u1ea8 \u1eae \u01af\u1edc \u1ecc \u00cc \u1ec8",
     "E\xc1 A\xc5 A\xc9 \xd6\xd4\xd8 O\xcf \xcc \xc6"},
    {"ControlCharactersBecomeSpaces", "a\tb\x7f", "a b "},
};

// The row names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Names, Utf8ToVniCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program draws the written bytes back as the name, less the marks VNI
// has no byte for.
TEST(Utf8ToVni, ThePlatformsVniDecodingReadsTheNamesBack)
{
    // The input, then the text expected after the round trip. Swedish rings and dots are lost,
    // while the Vietnamese names come back unchanged.
    const std::pair<const char*, const char*> names[] = {
        {"G\u00f6taplatsen", "Gotaplatsen"},
        {"Linn\u00e9gatan", "Linn\u00e9gatan"},
        {"\u00c5 \u00c9 \u00e8 \u00ea \u00e2", "A \u00c9 \u00e8 \u00ea \u00e2"},
        {"\u0110\u01b0\u1eddng Tr\u1ea7n H\u01b0ng \u0110\u1ea1o", "\u0110\u01b0\u1eddng Tr\u1ea7n H\u01b0ng \u0110\u1ea1o"},
        {"\u1ef5 \u00ed \u0129", "\u1ef5 \u00ed \u0129"},
    };
    for (const auto& [utf8, drawn] : names) {
        const std::string vni = Utf8ToVni(utf8);
        // toStdString gives UTF-8, the encoding of the expected text, so the two compare byte for
        // byte.
        EXPECT_EQ(DecodeVni(vni.data(), static_cast<int>(vni.size())).toStdString(), drawn) << utf8;
    }
}

} // namespace
