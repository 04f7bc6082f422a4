/*
 * Checks how a stored Windows path is turned into the path of a file on disk. Each row builds a
 * Windows path into a fresh temporary folder and expects ResolvePath to drop the drive, turn the
 * separators and match each part without regard to ASCII letter case. The plain tests cover paths
 * that match nothing on disk, and the search for where the file name starts.
 */
#include "platform/base/winpath.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The temporary folder written the way a map list stores paths.
std::string AsWindows(const std::string& linux)
{
    // The drive is made up; ResolvePath has to drop it again.
    std::string out = "C:";
    for (char c : linux)
        out += c == '/' ? '\\' : c;
    return out;
}

struct PathCase {
    const char* name;
    const char* stored; // relative to the temporary folder, Windows form
    const char* found;  // relative to the temporary folder
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ResolvePathTest : public testing::TestWithParam<PathCase> {
protected:
    // Both and Twins each hold two names that differ only in letter case, so the tests need a file
    // system that tells them apart.
    void SetUp() override
    {
        dir.Write("Maps/Hanoi/Streets.GLB", "");
        dir.Write("Maps/Hanoi/streets.glt", "");
        dir.Write("Maps/Both/a.txt", "");
        dir.Write("Maps/Both/A.txt", "");
        dir.Write("Maps/Twins/A.TXT", "");
        dir.Write("Maps/Twins/a.Txt", "");
        dir.Write("Maps/Ha\xf8i/Ph\xe0.GLB", "");
    }
    TempDir dir;
};

TEST_P(ResolvePathTest, FindsTheFileOnDisk)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(ResolvePath((AsWindows(dir.Path()) + c.stored).c_str()), dir.Path() + c.found);
}

// An exact name wins over other spellings. In Twins neither name is exact, and A.TXT comes first
// because A (0x41) sorts before a (0x61). Once a folder is missing, the rest keeps its letter case
// as stored. Bytes above ASCII are not folded, so 0xD8 does not match 0xF8.
INSTANTIATE_TEST_SUITE_P(
    Windows, ResolvePathTest,
    testing::Values(PathCase{"ExactName", "\\Maps\\Hanoi\\Streets.GLB", "/Maps/Hanoi/Streets.GLB"},
                    PathCase{"OtherLetterCase", "\\MAPS\\hanoi\\STREETS.glb", "/Maps/Hanoi/Streets.GLB"},
                    PathCase{"SlashesToo", "/maps\\HANOI/streets.GLT", "/Maps/Hanoi/streets.glt"},
                    PathCase{"ExactNameWins", "\\maps\\both\\A.txt", "/Maps/Both/A.txt"},
                    PathCase{"FirstOfSeveralInByteOrder", "\\maps\\twins\\a.txt", "/Maps/Twins/A.TXT"},
                    PathCase{"NewFileKeepsItsName", "\\maps\\HANOI\\New.GLB", "/Maps/Hanoi/New.GLB"},
                    PathCase{"MissingFolderKeepsTheRest", "\\maps\\Nowhere\\HANOI\\x", "/Maps/Nowhere/HANOI/x"},
                    PathCase{"TrailingSeparatorKept", "\\maps\\hanoi\\", "/Maps/Hanoi/"},
                    PathCase{"DoubledSeparators", "\\\\maps\\\\hanoi\\streets.glb", "/Maps/Hanoi/Streets.GLB"},
                    PathCase{"OnlyAsciiLettersFold", "\\maps\\HA\xf8I\\PH\xe0.glb", "/Maps/Ha\xf8i/Ph\xe0.GLB"},
                    PathCase{"OtherBytesMustMatch", "\\maps\\ha\xd8i\\x", "/Maps/ha\xd8i/x"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(ResolvePath, KeepsPlainPathsAndDropsTheDrive)
{
    EXPECT_EQ(ResolvePath(nullptr), "");
    EXPECT_EQ(ResolvePath(""), "");
    EXPECT_EQ(ResolvePath("C:\\"), "/");
    EXPECT_EQ(ResolvePath("d:\\no-such-folder-here\\City.QLM"), "/no-such-folder-here/City.QLM");
    // A relative path stays relative; only its separators change.
    EXPECT_EQ(ResolvePath("no-such-folder-here\\City.QLM"), "no-such-folder-here/City.QLM");
    // Parent steps are kept, not worked out.
    EXPECT_EQ(ResolvePath("/no-such-folder-here/../x"), "/no-such-folder-here/../x");
}

TEST(ResolvePath, FileNamePositionTakesEitherSeparator)
{
    // The position is the index just after the last separator of either kind, or 0 when there is
    // none; both folder parts here are 8 characters long.
    EXPECT_EQ(FileNamePosition("C:\\maps\\city.glb"), 8u);
    EXPECT_EQ(FileNamePosition("/home/x\\city.glb"), 8u);
    EXPECT_EQ(FileNamePosition("city.glb"), 0u);
}

} // namespace
