/*
 * Checks reading and writing of INI files through the private profile calls. The read tests run
 * one fixture text in both line endings and cover lookups, numbers and name lists; the write tests
 * compare the whole file afterwards, so any line that should have been left alone is covered too.
 * The last test sets a process-wide configuration folder, in which bare file names are then found,
 * and clears it again.
 */
#include "platform/base/profile.h"

#include "platform/base/CFile.h"
#include "platform/base/appinfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A settings file as users and older writers leave them, with the given line ending.
std::string Fixture(const std::string& nl)
{
    // The lines hold the awkward cases: blanks around names and values, quoted values, a line with
    // no equals sign, and a section that comes twice in different letter case. SystemLibDir stands
    // only in the second copy and must still be found, while SymbolDir stands in both and the
    // first one wins.
    std::vector<std::string> lines = {
        "; written by hand",
        "[Directory]",
        "SymbolDir = C:\\Tovrin\\symbols\\   ",
        "PatternDir=\"C:\\Tovrin\\patterns\\\"",
        "MapDir='x'",
        "Empty=",
        "garbage line",
        "  [ TopoView ]  ",
        "Topo=3",
        "Neg=-5",
        "Mixed=12abc",
        "Text=abc",
        "[directory]",
        "SystemLibDir=C:\\Tovrin\\SystemLib\\",
        "SymbolDir=second",
    };
    std::string out;
    for (const std::string& l : lines)
        out += l + nl;
    return out;
}

class ProfileRead : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { m_path = m_dir.Write("city.ini", Fixture(GetParam())); }
    TempDir m_dir;
    std::string m_path;
};

TEST_P(ProfileRead, LookupsIgnoreCaseTrimAndFallBackToDefaults)
{
    // The returned length leaves out the NUL. Size 5 therefore keeps the four characters C:\T, and
    // size 1 holds only the NUL. A default also loses its trailing blanks, and a null default
    // reads as an empty string. A key with an empty value counts as present here, so its default
    // is not used.
    struct Row {
        const char* section;
        const char* key;
        const char* def;
        DWORD size;
        const char* expected;
    } rows[] = {
        {"DIRECTORY", "symboldir", "", 128, "C:\\Tovrin\\symbols\\"},
        {"Directory", "PatternDir", "", 128, "C:\\Tovrin\\patterns\\"},
        {"Directory", "MapDir", "", 128, "x"},
        {"Directory", "Empty", "d", 128, ""},
        {"Directory", "Missing", "def  ", 128, "def"},
        {"Nope", "x", nullptr, 128, ""},
        {"Directory", "garbage line", "none", 128, "none"},
        {"directory", "SystemLibDir", "", 128, "C:\\Tovrin\\SystemLib\\"},
        {"topoview", "TOPO", "", 128, "3"},
        {"Directory", "SymbolDir", "", 5, "C:\\T"},
        {"Directory", "SymbolDir", "", 1, ""},
    };
    for (const Row& row : rows) {
        char buf[128];
        DWORD n = GetPrivateProfileString(row.section, row.key, row.def, buf, row.size, m_path.c_str());
        EXPECT_STREQ(buf, row.expected) << row.section << "/" << row.key;
        EXPECT_EQ(n, std::string(row.expected).size()) << row.section << "/" << row.key;
    }
}

TEST_P(ProfileRead, NumbersStopAtTheFirstOtherCharacter)
{
    // Text that starts with no digit gives 0, not the default: Text=abc yields 0 although 4 was
    // offered. A negative value comes back as its unsigned bit pattern.
    struct Row {
        const char* key;
        INT def;
        UINT expected;
    } rows[] = {
        {"Topo", 0, 3}, {"Neg", 0, static_cast<UINT>(-5)}, {"Mixed", 0, 12}, {"Text", 4, 0}, {"Missing", 9, 9},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetPrivateProfileInt("TopoView", row.key, row.def, m_path.c_str()), row.expected) << row.key;
    EXPECT_EQ(GetPrivateProfileInt("Directory", "Empty", 7, m_path.c_str()), 7u) << "an empty value is missing";
    // A file that does not exist gives the default.
    EXPECT_EQ(GetPrivateProfileInt("Directory", "Topo", 1, m_dir.File("none.ini").c_str()), 1u);
}

TEST_P(ProfileRead, NameListsEndInTwoNulsAndAreCutToTheBuffer)
{
    char buf[128];
    // A null key asks for the key names of a section. The result counts each name with its NUL but
    // not the final one: 5 + 4 + 6 + 5 = 20, so n + 1 covers all 21 bytes.
    DWORD n = GetPrivateProfileString("TopoView", nullptr, "", buf, sizeof buf, m_path.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("Topo\0Neg\0Mixed\0Text\0\0", 21));
    // A null section lists the section names; the repeated section appears twice, each in its own
    // spelling.
    n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, m_path.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("Directory\0TopoView\0directory\0\0", 30));
    n = GetPrivateProfileString("TopoView", nullptr, "", buf, 8, m_path.c_str());
    // A cut list returns the size less 2, as both closing NULs must still fit: 8 - 2 = 6.
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(std::string(buf, 8), std::string("Topo\0N\0\0", 8));
}

INSTANTIATE_TEST_SUITE_P(LineEndings, ProfileRead, testing::Values("\r\n", "\n"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // raw line ending cannot serve as one.
                             return std::string(info.param[0] == '\r' ? "CRLF" : "LF");
                         });

TEST(ProfileWrite, CreatesSectionsAndKeysAndKeepsEveryOtherLine)
{
    TempDir dir;
    std::string path = dir.File("city.cfg");
    EXPECT_TRUE(WritePrivateProfileString("Configuration", "Unit Type", "3", path.c_str()));
    // A new file is written with CRLF line endings.
    EXPECT_EQ(TempDir::Read(path), "[Configuration]\r\nUnit Type=3\r\n");

    dir.Write("city.cfg", "; mine\r\n[Configuration]\r\nUnit Type = 3 \r\n\r\n[Other]\r\nodd line\r\n");
    // Replacing a value keeps the key's spelling in the file but drops the blanks around the
    // equals sign.
    EXPECT_TRUE(WritePrivateProfileString("configuration", "unit type", "5", path.c_str()));
    // The new key goes after the section's last line with text, ahead of the blank line that parts
    // it from the next section.
    EXPECT_TRUE(WritePrivateProfileString("Configuration", "Auto Search", "1", path.c_str()));
    // The value ends at its first line break; otherwise it would add a section of its own to the
    // file.
    EXPECT_TRUE(WritePrivateProfileString("New", "Key", "v\r\n[Injected]", path.c_str()));
    EXPECT_EQ(TempDir::Read(path), "; mine\r\n[Configuration]\r\nUnit Type=5\r\nAuto Search=1\r\n\r\n"
                                   "[Other]\r\nodd line\r\n[New]\r\nKey=v\r\n");

    // A null value removes the key and a null key removes the whole section. Removing what is not
    // there still succeeds, but a null section is refused.
    EXPECT_TRUE(WritePrivateProfileString("CONFIGURATION", "UNIT TYPE", nullptr, path.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("other", nullptr, nullptr, path.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Gone", "Key", nullptr, path.c_str()));
    EXPECT_EQ(TempDir::Read(path), "; mine\r\n[Configuration]\r\nAuto Search=1\r\n\r\n[New]\r\nKey=v\r\n");
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "Key", "v", path.c_str()));
}

TEST(ProfileWrite, LfFilesStayLfAndALastLineGetsItsEnding)
{
    TempDir dir;
    std::string path = dir.Write("a.ini", "[TopoView]\nTopo=2");
    // The last line has no ending, so it must get one first or Road would run on from Topo=2.
    EXPECT_TRUE(WritePrivateProfileString("TopoView", "Road", "4", path.c_str()));
    EXPECT_EQ(TempDir::Read(path), "[TopoView]\nTopo=2\nRoad=4\n");
}

TEST(ProfileWrite, AFailedWriteLeavesTheFileAsItWas)
{
    TempDir dir;
    std::string path = dir.Write("a.ini", "[S]\r\nK=old\r\n");
    // Makes the next file write fail; the 0 below turns this off for later tests.
    SetFileWriteFailures(1);
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", path.c_str()));
    SetFileWriteFailures(0);
    EXPECT_EQ(TempDir::Read(path), "[S]\r\nK=old\r\n");
}

TEST(ProfileFiles, BareNamesLiveInTheConfigurationFolder)
{
    TempDir dir;
    SetConfigFolder(dir.File("config"));
    // An empty result means that no such file exists yet.
    EXPECT_EQ(FindProfileFile("Tovrin.ini"), "");
    EXPECT_TRUE(WritePrivateProfileString("directory", "MapDir", "C:\\Maps\\", "Tovrin.ini"));
    EXPECT_EQ(TempDir::Read(dir.File("config/Tovrin.ini")), "[directory]\r\nMapDir=C:\\Maps\\\r\n");
    char buf[127];
    EXPECT_EQ(GetPrivateProfileString("Directory", "mapdir", "", buf, sizeof buf, "TOVRIN.INI"), 8u);
    EXPECT_STREQ(buf, "C:\\Maps\\");

    std::string stored = dir.Path() + "\\CONFIG\\tovrin.INI"; // a stored path with other letter case
    // 0 proves that the file was found: its value starts with no digit, while a missing file would
    // have given the default, 5.
    EXPECT_EQ(GetPrivateProfileInt("directory", "MapDir", 5, stored.c_str()), 0u);
    SetConfigFolder("");
}

} // namespace
