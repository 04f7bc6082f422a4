// The program's own fonts: the symbol font "Sorvad2000" written by the build
// into the Fonts folder beside the program (the test binaries live there
// too), its registration before the first font, and substitution when the
// folder holds no usable font.
#include "platform/gdi/winapi/programfonts.h"

#include "platform/base/appinfo.h"
#include "platform/gdi/qt/fontfaces.h"
#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"
#include "tests/support/TempDir.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

std::string SymbolFontPath() { return GetProgramFontFolder() + "Sorvad2000.ttf"; }

std::uint32_t Be32(const std::string& b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint32_t Sum(const std::string& b, std::size_t at, std::size_t length)
{
    std::string padded = b.substr(at, length);
    padded.resize((length + 3) / 4 * 4, '\0');
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4)
        sum += Be32(padded, i);
    return sum;
}

TEST(ProgramFonts, SymbolFontFileHoldsTogether)
{
    const std::string font = TempDir::Read(SymbolFontPath());
    ASSERT_GE(font.size(), 12u) << SymbolFontPath();
    EXPECT_EQ(Be32(font, 0), 0x00010000u);
    const std::size_t count = std::uint8_t(font[4]) << 8 | std::uint8_t(font[5]);
    ASSERT_LE(12 + 16 * count, font.size());

    std::map<std::string, std::pair<std::size_t, std::size_t>> tables;
    std::string previous;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t rec = 12 + 16 * i;
        const std::string tag = font.substr(rec, 4);
        const std::size_t offset = Be32(font, rec + 8), length = Be32(font, rec + 12);
        EXPECT_LT(previous, tag) << "tables out of order";
        previous = tag;
        ASSERT_LE(offset + length, font.size()) << tag;
        EXPECT_EQ(offset % 4, 0u) << tag;
        std::string data = font.substr(offset, length);
        if (tag == "head")   // summed with the adjustment taken as 0
            std::memset(data.data() + 8, 0, 4);
        EXPECT_EQ(Sum(data, 0, length), Be32(font, rec + 4)) << tag;
        tables[tag] = {offset, length};
    }
    for (const char* needed : {"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"})
        EXPECT_TRUE(tables.count(needed)) << needed;
    // The adjustment makes the whole file sum to the magic value.
    EXPECT_EQ(Sum(font, 0, font.size()), 0xB1B0AFBAu);
    EXPECT_EQ(Be32(font, tables["head"].first + 12), 0x5F0F3CF5u);
}

TEST(ProgramFonts, SymbolFontLoadsUnderItsFamily)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(SymbolFontPath()));
    ASSERT_GE(id, 0) << SymbolFontPath();
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{"Sorvad2000"});

    // The program's folder was registered before the first face was resolved.
    EXPECT_EQ(ResolveFontFamily("Sorvad2000", 0, SYMBOL_CHARSET), "Sorvad2000");
}

TEST(ProgramFonts, AddFontFolderSkipsWhatIsNoFont)
{
    TempDir dir;
    dir.Write("Broken.ttf", std::string("\0\1\0\0 not a font", 16));
    dir.Write("notes.txt", "no font either");
    std::filesystem::copy_file(SymbolFontPath(), dir.File("Copy.TTF"));
    EXPECT_EQ(AddFontFolder(dir.Path()), 1);
    EXPECT_EQ(AddFontFolder(dir.File("missing")), 0);
}

// One character drawn as the route view draws its markers: 35 pixels high,
// the character cell's top-left at the point less half the cell.
Pixels DrawSymbol(const char* face, char ch, int x, int y)
{
    TestCanvas canvas(2 * x, 2 * y);
    LOGFONT lf{};
    lf.lfHeight = 35;
    lf.lfCharSet = SYMBOL_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kBlue);
    SIZE cell{};
    GetTextExtentPoint32(canvas.dc(), &ch, 1, &cell);
    TextOut(canvas.dc(), x - cell.cx / 2, y - cell.cy / 2, &ch, 1);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    EXPECT_EQ(canvas.PixelsOf(kBlue), canvas.Ink()) << "ink of another colour";
    return canvas.PixelsOf(kBlue);
}

struct SymbolCase {
    char ch;
    const char* shape;
    bool box;
};

void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.shape; }

class SorvadSymbols : public testing::TestWithParam<SymbolCase> {};

TEST_P(SorvadSymbols, DrawnCentredOnThePointInTheirOwnShape)
{
    const SymbolCase& c = GetParam();
    TestCanvas probe(1, 1);
    LOGFONT lf{};
    lf.lfHeight = 35;
    lf.lfCharSet = SYMBOL_CHARSET;
    std::strcpy(lf.lfFaceName, "Sorvad2000");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(probe.dc(), font);
    SIZE cell{};
    GetTextExtentPoint32(probe.dc(), &c.ch, 1, &cell);
    SelectObject(probe.dc(), old);
    DeleteObject(font);
    // A square cell, so the symbol is centred at any escapement.
    EXPECT_EQ(cell.cx, 35);
    EXPECT_EQ(cell.cy, 35);

    const Pixels ink = DrawSymbol("Sorvad2000", c.ch, 50, 50);
    ASSERT_GT(ink.size(), 60u) << c.shape;
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
    for (const auto& [x, y] : ink) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    EXPECT_NEAR((l + r) / 2.0, 50.0, 1.5) << c.shape;
    EXPECT_NEAR((t + b) / 2.0, 50.0, 1.5) << c.shape;
    EXPECT_GE(b - t + 1, 18) << c.shape << ": too small to read";
    EXPECT_LE(b - t + 1, 35) << c.shape;
    if (c.box) {
        EXPECT_EQ(ink.count({50, 50}), 0u) << "the box is not empty";
    }
    // Not the substituted face's letter.
    EXPECT_NE(ink, DrawSymbol("NoSuchSymbolFace", c.ch, 50, 50)) << c.shape;
}

INSTANTIATE_TEST_SUITE_P(Table, SorvadSymbols,
                         testing::Values(SymbolCase{'G', "flag", false}, SymbolCase{'K', "pin", false},
                                         SymbolCase{'A', "empty box", true}, SymbolCase{'\xE9', "empty box", true}));

TEST(ProgramFonts, FlagAndPinDiffer)
{
    EXPECT_NE(DrawSymbol("Sorvad2000", 'G', 50, 50), DrawSymbol("Sorvad2000", 'K', 50, 50));
    EXPECT_TRUE(DrawSymbol("Sorvad2000", ' ', 50, 50).empty());
}

// Runs in a fresh process, where no font has been made yet: the program's
// fonts come from `folder`, and the symbol face must still draw. The process
// ends without running destructors, so it removes a folder of its own.
[[noreturn]] void CheckSubstitutionWithFontsFrom(const std::string& folder, bool removeFolder = false)
{
    SetProgramFontFolder(folder);
    const QString family = ResolveFontFamily("Sorvad2000", 0, SYMBOL_CHARSET);
    bool ok = family != "Sorvad2000" && family == ResolveFontFamily("Wingdings", 0, SYMBOL_CHARSET);
    ok = ok && !QFontDatabase::hasFamily("Sorvad2000");
    ok = ok && DrawSymbol("Sorvad2000", 'G', 50, 50).size() > 20;
    if (removeFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::_Exit(ok ? 0 : 1);
}

class ProgramFontsDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProgramFontsDeathTest, MissingFolderLeavesSubstitution)
{
    EXPECT_EXIT(CheckSubstitutionWithFontsFrom("/nonexistent/tovrin/Fonts/"), testing::ExitedWithCode(0), "");
}

TEST_F(ProgramFontsDeathTest, FolderOfBrokenFilesLeavesSubstitution)
{
    TempDir dir;
    dir.Write("Sorvad2000.ttf", std::string(64, '\xFF'));
    EXPECT_EXIT(CheckSubstitutionWithFontsFrom(dir.Path(), true), testing::ExitedWithCode(0), "");
}

}  // namespace
