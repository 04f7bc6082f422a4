/*
 * Exercises the file class on real files in a temporary folder: open modes, positions and lengths,
 * name lookup, rename and remove, and the cause carried by each kind of error. Open reports
 * failure through its return value and an error object, while the constructor and the other
 * operations throw CFileException. Most checks end by closing the file and reading it back through
 * TempDir, so they see what reached the disk and not what the object believes.
 */
#include "platform/base/CFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

// Turns a path of this machine into the form with backslashes that stored names use.
std::string Backslashed(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

struct OpenCase {
    const char* name;
    bool exists;
    UINT flags;
    BOOL opens;
    int cause;            // when it does not open
    const char* contents; // after opening, when it opens
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class CFileOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(CFileOpen, ModesCreateTruncateOrKeep)
{
    const OpenCase& c = GetParam();
    TempDir dir;
    std::string path = dir.File("layer.GLB");
    if (c.exists)
        dir.Write("layer.GLB", "old");
    CFile f;
    CFileException error;
    // The error object is filled in on failure, and the cause and name are compared below. A fatal
    // assertion is used since the remaining checks make no sense with the wrong outcome.
    ASSERT_EQ(f.Open(path.c_str(), c.flags, &error), c.opens);
    if (!c.opens) {
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_strFileName, path);
        // A failed Open must leave the object without a handle, so that it counts as closed.
        EXPECT_EQ(f.m_hFile, CFile::hFileNull);
        return;
    }
    f.Close();
    EXPECT_EQ(TempDir::Read(path), c.contents);
}

// modeCreate makes a missing file and empties an existing one, unless modeNoTruncate is added,
// which keeps the old text. Without modeCreate a missing file is an error even for writing.
INSTANTIATE_TEST_SUITE_P(
    Modes, CFileOpen,
    testing::Values(
        OpenCase{"ReadMissing", false, CFile::modeRead, FALSE, CFileException::fileNotFound, nullptr},
        OpenCase{"WriteMissing", false, CFile::modeWrite, FALSE, CFileException::fileNotFound, nullptr},
        OpenCase{"ReadExisting", true, CFile::modeRead | CFile::shareDenyWrite, TRUE, 0, "old"},
        OpenCase{"CreateTruncates", true, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, TRUE, 0, ""},
        OpenCase{"CreateMakesTheFile", false, CFile::modeCreate | CFile::modeReadWrite, TRUE, 0, ""},
        OpenCase{"NoTruncateKeeps", true, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, TRUE, 0,
                 "old"}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(CFile, ReadsWritesSeeksAndSizes)
{
    TempDir dir;
    CFile f(dir.File("data.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_EQ(f.GetLength(), 10u);
    // Four back from the end of ten bytes is position 6, so the read below finds 6789 and stops
    // short of the 16 asked for.
    EXPECT_EQ(f.Seek(-4, CFile::end), 6);
    // Zeroed so that the four bytes read are followed by a terminator and can be compared as a
    // string.
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 4u) << "fewer bytes at the end, no exception";
    EXPECT_STREQ(buf, "6789");
    EXPECT_EQ(f.Read(buf, 4), 0u);
    f.SeekToBegin();
    EXPECT_EQ(f.Seek(3, CFile::current), 3);
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "34");

    // Lengthening from 10 to 12 must fill bytes 10 and 11 with zeros, which the read below checks
    // over the old digits in buf.
    f.SetLength(12);
    EXPECT_EQ(f.SeekToEnd(), 12u);
    f.Seek(10, CFile::begin);
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0);
    f.SetLength(3);
    EXPECT_EQ(f.GetLength(), 3u);

    try {
        // A bad position is reported by an exception, so the return value of Seek never has to be
        // tested for failure.
        f.Seek(-1, CFile::begin);
        FAIL() << "a position before the start must throw";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
    f.Close();
    EXPECT_EQ(TempDir::Read(dir.File("data.bin")), "012");
}

TEST(CFile, WritingAFileOpenedForReadingIsDenied)
{
    TempDir dir;
    CFile f(dir.Write("a.txt", "abc").c_str(), CFile::modeRead);
    try {
        f.Write("x", 1);
        FAIL();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
        EXPECT_EQ(e.m_strFileName, dir.File("a.txt"));
    }
}

TEST(CFile, OnlyRegularFilesOpen)
{
    TempDir dir;
    // The file inside is there to bring the folder into being.
    dir.Write("folder/x", "");
    // A plain open of a pipe for reading waits until somebody opens it for writing. Nobody does
    // here, so a blocking open would hang the test.
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    CFile f;
    CFileException error;
    EXPECT_FALSE(f.Open(dir.File("folder").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(f.Open(dir.File("pipe").c_str(), CFile::modeRead, &error)) << "must not block either";
    EXPECT_THROW(CFile(dir.File("missing").c_str(), CFile::modeRead), CFileException);
}

TEST(CFile, BackslashPathWithOtherLetterCaseIsFoundOnDisk)
{
    TempDir dir;
    dir.Write("Maps/Hanoi/streets.GLB", "GLB");
    // The drive letter, the backslashes and the letter case all differ from the path on disk, and
    // Open must still find the file.
    std::string stored = "C:" + Backslashed(dir.Path()) + "\\MAPS\\hanoi\\Streets.glb";
    CFile f;
    ASSERT_TRUE(f.Open(stored.c_str(), CFile::modeRead));
    char buf[3];
    EXPECT_EQ(f.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "GLB");
    EXPECT_STREQ(f.GetFilePath(), stored.c_str()) << "the name stays as given";
    EXPECT_STREQ(f.GetFileName(), "Streets.glb");
    EXPECT_STREQ(f.GetFileTitle(), "Streets");
}

TEST(CFile, RenameKeepsAnExistingTargetAndRemoveReportsAMissingFile)
{
    TempDir dir;
    dir.Write("a", "A");
    dir.Write("b", "B");
    try {
        CFile::Rename(dir.File("a").c_str(), dir.File("b").c_str());
        FAIL() << "rename must not replace an existing file";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(TempDir::Read(dir.File("b")), "B");

    // After the refused rename the file a is still there, and the name A finds it. The same holds
    // for C and c in the removal below.
    CFile::Rename(dir.File("A").c_str(), dir.File("c").c_str()); // found without regard to case
    EXPECT_EQ(TempDir::Read(dir.File("c")), "A");
    CFile::Remove(dir.File("C").c_str());
    try {
        CFile::Remove(dir.File("c").c_str());
        FAIL();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST(CFile, InjectedWriteFailureThrowsAndWritesNothing)
{
    TempDir dir;
    CFile f(dir.File("x").c_str(), CFile::modeCreate | CFile::modeWrite);
    // The second argument lets one write pass before the first argument's single failure. So a is
    // written, b throws and c is written again, which leaves ac in the file.
    SetFileWriteFailures(1, 1);
    f.Write("a", 1);
    try {
        f.Write("b", 1);
        FAIL() << "the second write was to fail";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    f.Write("c", 1);
    SetFileWriteFailures(0);
    f.Close();
    EXPECT_EQ(TempDir::Read(dir.File("x")), "ac");
}

} // namespace
