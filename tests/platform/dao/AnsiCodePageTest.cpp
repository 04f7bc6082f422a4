/*
 * Checks the conversion of UTF-16 and UTF-8 text to the single bytes of a Windows code page. A
 * parameterized test loads the page that its case names and compares the converted bytes. A
 * separate test covers code pages that must not load and the UTF-8 entry point.
 */
#include "platform/dao/AnsiCodePage.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    int codePage;
    std::string utf16; // little-endian units
    std::string bytes;
};

std::string Units(std::initializer_list<unsigned> units)
{
    std::string out;
    for (unsigned u : units) {
        // Low byte first, so 0x20AC becomes the bytes AC 20. A value above 0xFFFF would lose its
        // upper bits here, which is why the case beyond the basic plane is given as two surrogate
        // units.
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

class AnsiCodePageCase : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiCodePageCase, GivesTheBytesTheTextWasWidenedFrom)
{
    const std::optional<AnsiCodePage> page = AnsiCodePage::Load(GetParam().codePage);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->FromUtf16(GetParam().utf16), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiCodePageCase,
    ::testing::Values(Case{"AsciiAndLatin1", 1252, Units({'T', 0xE9, 0xFF}), "T\xe9\xff"},
                      Case{"EuroSignOfTheUpperHalf", 1252, Units({0x20AC, 0x201C}), "\x80\x93"},
                      Case{"UndefinedByteStandsForItself", 1252, Units({0x81, 0x9D}), "\x81\x9d"},
                      Case{"VietnameseDWithStroke", 1258, Units({0x0111, 0x0110}), "\xf0\xd0"},
                      Case{"CharacterTheCodePageLacks", 1252, Units({0x4E2D}), "?"},
                      Case{"PairBeyondTheBasicPlaneIsOneQuestionMark", 1252, Units({0xD83D, 0xDE00, 'x'}), "?x"},
                      Case{"OddLastByteDropped", 1252, Units({'a'}) + "b", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnsiCodePage, RefusesUnknownAndMultiByteCodePages)
{
    EXPECT_FALSE(AnsiCodePage::Load(0));
    EXPECT_FALSE(AnsiCodePage::Load(4711));
    EXPECT_FALSE(AnsiCodePage::Load(932)) << "Japanese needs two bytes for most characters";
    // The euro sign's three UTF-8 bytes shrink to the one byte 0x80, while the lone 0xFF, which
    // cannot occur in valid UTF-8, comes through unchanged.
    EXPECT_EQ(AnsiCodePage::Load(1252)->FromUtf8("Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xff"), "Gr\xfc\xdf \x80 \xff");
}

} // namespace
