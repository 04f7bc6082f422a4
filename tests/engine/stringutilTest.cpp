/*
 * Checks the text, path and file helpers, mostly through tables of an input and its expected
 * result. The path and text helpers often edit the caller's buffer, so inputs are copied into
 * writable arrays first. Chunked writing is watched through a file class that records the size of
 * each write and through a forced write failure. Text measuring needs a device context with a real
 * font, which a small class sets up and takes down in the right order.
 */
#include "engine/stringutil.h"

#include "platform/base/CFile.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(PathHelpers, FileNameAndDirectory)
{
    struct Row {
        const char* path;
        const char* name;
        const char* directory;
    } rows[] = {
        {"C:\\maps\\city.glb", "city.glb", "C:\\maps"},
        {"city.glb", "city.glb", ""},
        {"C:\\maps\\", "", "C:\\maps"},
        {"", "", ""},
        {"a/b\\c/d", "c/d", "a/b"}, // forward slashes are not separators here
    };
    for (const Row& row : rows) {
        // The old content makes sure that an empty result is really written as an empty string.
        char buffer[64] = "garbage";
        EXPECT_STREQ(GetFileNameFromPath(buffer, row.path), row.name) << row.path;
        EXPECT_STREQ(GetDirectoryFromPath(buffer, row.path), row.directory) << row.path;
    }
}

TEST(PathHelpers, ResultsAreCutToTheDestinationAndNeverOverrun)
{
    // Six bytes hold five characters and the NUL, so "longname.glb" comes back as "longn".
    char small[6];
    std::memset(small, 'x', sizeof small);
    EXPECT_STREQ(GetFileNameFromPath(small, sizeof small, "C:\\maps\\longname.glb"), "longn");
    EXPECT_STREQ(GetDirectoryFromPath(small, sizeof small, "C:\\maps\\deep\\x.glb"), "C:\\ma");
    // With a size of 0 not even the terminating NUL may be stored.
    char none[1] = {'z'};
    GetFileNameFromPath(none, 0, "abc");
    EXPECT_EQ(none[0], 'z');
}

TEST(PathHelpers, ExtensionAndLastBackslashAreCutInPlace)
{
    struct Row {
        const char* path;
        const char* withoutExtension;
        const char* withoutName;
    } rows[] = {
        {"C:\\maps\\city.glb", "C:\\maps\\city", "C:\\maps"},
        {"C:\\maps.old\\city", "C:\\maps", "C:\\maps.old"},
        {"city", "city", "city"},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        char a[64], b[64];
        std::strcpy(a, row.path);
        std::strcpy(b, row.path);
        // The cut is at the last dot of the whole path, so a dot in a folder name counts:
        // C:\maps.old\city becomes C:\maps. Text without a dot or a backslash stays as it is.
        RemoveFileExtension(a);
        TruncateAtLastBackslash(b);
        EXPECT_STREQ(a, row.withoutExtension);
        EXPECT_STREQ(b, row.withoutName);
    }
}

TEST(FieldText, FieldsWithoutTheirNulAreReadToTheFieldEnd)
{
    // All four bytes are used and no NUL follows, so the length has to come from the array; a
    // plain string read would run past its end.
    const char full[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(GetFieldText(full), CString("ABCD"));
    const char shortText[8] = "AB";
    EXPECT_EQ(GetFieldText(shortText), CString("AB"));

    char field[5];
    SetFieldText(field, "abcdefgh");
    // Comparing five bytes by length looks behind the first NUL. A long text is cut to four
    // characters, and a short one has the rest of the field cleared.
    EXPECT_EQ(std::string(field, 5), std::string("abcd\0", 5));
    SetFieldText(field, "x");
    EXPECT_EQ(std::string(field, 5), std::string("x\0\0\0\0", 5));
}

TEST(TextHelpers, TrimIdentifierAndSuffix)
{
    char text[] = "  \tname value \t\n\n";
    // The result points into the same buffer, which must be writable because the end is cut there.
    // Blank text gives a null pointer, not an empty string.
    char* start = TrimWhitespace(text);
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start, "name value");
    char blank[] = " \t\n";
    EXPECT_EQ(TrimWhitespace(blank), nullptr);
    char empty[] = "";
    EXPECT_EQ(TrimWhitespace(empty), nullptr);

    // Outer blanks go first; then each blank or punctuation mark becomes one underscore, with no
    // merging, so "): " turns into three.
    EXPECT_EQ(MakeIdentifierText("  Area (m2): total, net; ok?  "), CString("Area__m2___total__net__ok_"));

    char path[32] = "C:\\maps\\city.glb";
    EXPECT_TRUE(InsertJustifySuffix(path, sizeof path));
    EXPECT_STREQ(path, "C:\\maps\\city_Justify.glb");
    char bare[16] = "city";
    EXPECT_TRUE(InsertJustifySuffix(bare, sizeof bare));
    EXPECT_STREQ(bare, "_Justifycity");
    // "abc_Justify.d" needs 13 characters and a NUL, more than the 12 bytes here. The call must
    // fail before it changes anything.
    char tight[12] = "abc.d";
    EXPECT_FALSE(InsertJustifySuffix(tight, sizeof tight));
    EXPECT_STREQ(tight, "abc.d");
}

TEST(TextHelpers, AbbreviatePathKeepsRootAndTail)
{
    // The limit counts characters and may be reached exactly: "C:\dir1\...\filename.ext" has 24,
    // and adding "dir3\" makes 29, which fits 29 but not 25. Below 24 just the name is left. When
    // even its 12 characters exceed the limit, keepName decides between the name and an empty
    // text.
    struct Row {
        const char* path;
        int max;
        BOOL keepName;
        const char* result;
    } rows[] = {
        {"C:\\dir1\\dir2\\dir3\\filename.ext", 40, TRUE, "C:\\dir1\\dir2\\dir3\\filename.ext"},
        {"C:\\dir1\\dir2\\dir3\\filename.ext", 25, TRUE, "C:\\dir1\\...\\filename.ext"},
        {"C:\\dir1\\dir2\\dir3\\filename.ext", 29, TRUE, "C:\\dir1\\...\\dir3\\filename.ext"},
        {"C:\\dir1\\dir2\\dir3\\filename.ext", 15, TRUE, "filename.ext"},
        {"C:\\dir1\\dir2\\dir3\\filename.ext", 5, TRUE, "filename.ext"},
        {"C:\\dir1\\dir2\\dir3\\filename.ext", 5, FALSE, ""},
        {"\\\\server\\share\\abc\\def\\file.txt", 28, TRUE, "\\\\server\\share\\...\\file.txt"},
    };
    for (const Row& row : rows) {
        char buffer[64];
        std::strcpy(buffer, row.path);
        AbbreviatePath(buffer, row.max, row.keepName);
        EXPECT_STREQ(buffer, row.result) << row.path << " in " << row.max;
    }
}

namespace {

// A file that notes the size of every write it is given.
class RecordingFile : public CFile {
public:
    // The size is noted before the write is passed on, so a write that then throws would be listed
    // too.
    void Write(const void* buffer, UINT count) override
    {
        m_pieces.push_back(count);
        CFile::Write(buffer, count);
    }
    std::vector<UINT> m_pieces;
};

} // namespace

TEST(FileExists, FindsFilesByTheirStoredPath)
{
    TempDir dir;
    dir.Write("City.GLB", "x");
    EXPECT_TRUE(FileExists(dir.File("City.GLB").c_str()));
    // The lookup has to cope with a backslash and with letters in another case than on disk.
    std::string stored = dir.Path() + "\\city.glb"; // as a map list stores it
    EXPECT_TRUE(FileExists(stored.c_str()));
    EXPECT_FALSE(FileExists(dir.File("other.GLB").c_str()));
    EXPECT_FALSE(FileExists(dir.Path().c_str())) << "a folder is not a file";
}

TEST(WriteInChunks, WritesInPiecesOf32768AndReportsAFailedWrite)
{
    TempDir dir;
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13);

    RecordingFile file;
    ASSERT_TRUE(file.Open(dir.File("whole.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(WriteInChunks(file, bytes.data(), 70000), 0);
    // 70000 = 2 * 32768 + 4464. The last piece carries just the remainder.
    EXPECT_EQ(file.m_pieces, (std::vector<UINT>{32768, 32768, 4464}));
    EXPECT_EQ(WriteInChunks(file, bytes.data(), 0), 0);
    file.Close();
    EXPECT_EQ(TempDir::Read(dir.File("whole.bin")), bytes);

    CFile failing;
    ASSERT_TRUE(failing.Open(dir.File("part.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
    // Two writes succeed and the third fails, which leaves 2 * 32768 = 65536 bytes in the file and
    // gives -6.
    SetFileWriteFailures(1, 2);
    EXPECT_EQ(WriteInChunks(failing, bytes.data(), 70000), -6);
    SetFileWriteFailures(0);
    failing.Close();
    EXPECT_EQ(TempDir::Read(dir.File("part.bin")), bytes.substr(0, 65536)) << "the pieces written stay written";
}

namespace {

// A memory DC with a real font selected, so lines of different lengths
// measure differently.
class MeasuringDC {
public:
    MeasuringDC()
    {
        m_dc.CreateCompatibleDC(nullptr);
        LOGFONT lf{};
        lf.lfHeight = -16;
        std::strcpy(lf.lfFaceName, "Arial");
        m_font.CreateFontIndirect(&lf);
        m_old = m_dc.SelectObject(&m_font);
    }
    // The old font must go back before the members are destroyed: m_font goes before m_dc, and a
    // font still selected into a device context cannot be deleted properly.
    ~MeasuringDC() { m_dc.SelectObject(m_old); }
    CDC* dc() { return &m_dc; }
    CSize Line(const char* text) { return m_dc.GetTextExtent(text, static_cast<int>(std::strlen(text))); }

private:
    CDC m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};

} // namespace

TEST(GetMultiLineTextExtent, WidestLineAndSummedHeights)
{
    MeasuringDC m;
    // Sizes that no text can have show whether the call filled in both fields.
    SIZE size{-1, -1};
    EXPECT_EQ(GetMultiLineTextExtent(m.dc(), "ab\nlonger line", &size), 2);
    // Each line is measured together with its line feed, so the expected extents include it as
    // well.
    const CSize first = m.Line("ab\n"), second = m.Line("longer line");
    ASSERT_GT(second.cx, first.cx);
    EXPECT_EQ(size.cx, second.cx);
    EXPECT_EQ(size.cy, first.cy + second.cy);

    EXPECT_EQ(GetMultiLineTextExtent(m.dc(), "a wide first line\r\nb", &size), 2);
    EXPECT_EQ(size.cx, m.Line("a wide first line\r\n").cx) << "the CR and LF are measured with their line";

    EXPECT_EQ(GetMultiLineTextExtent(m.dc(), "one\n", &size), 1) << "no empty line after a final line feed";
    EXPECT_EQ(size.cy, m.Line("one\n").cy);
    EXPECT_EQ(GetMultiLineTextExtent(m.dc(), "x\n\n", &size), 2) << "a line of just the second line feed";
    EXPECT_EQ(size.cy, m.Line("x\n").cy + m.Line("\n").cy);

    // Empty text still counts as one line, but that line has no width and no height.
    EXPECT_EQ(GetMultiLineTextExtent(m.dc(), "", &size), 1);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
}
