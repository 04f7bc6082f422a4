/*
 * Checks that SafeFileWriter keeps new bytes away from the target until Close, so a save that
 * fails or is given up leaves the old file as it was. The tests write through the class, then
 * compare the target's contents with the number of entries in its folder, which would show a
 * temporary file left behind. SetFileWriteFailures is shared state outside the writer, so a test
 * that sets it must clear it again.
 */
#include "platform/base/SafeFileWriter.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and sticky.
mode_t ModeOf(const std::string& path)
{
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Saves three pieces the way a layer save does.
void Save(const std::string& path)
{
    SafeFileWriter f;
    CFileException error;
    if (!f.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite, &error))
        throw error;
    f.Write("new ", 4);
    f.Write("layer ", 6);
    f.Write("bytes", 5);
    f.Close();
}

TEST(SafeFileWriter, AFailedSaveLeavesTheOldFileWholeForEveryFailingWrite)
{
    TempDir dir;
    std::string path = dir.Write("city.GLB", "old layer");
    chmod(path.c_str(), 0640);
    // Each round lets skip writes through and fails the next: round 0 fails the first write, round
    // 1 the second. The loop ends with the first round in which no write is left to fail, so it
    // needs no fixed count of writes; the limit of 10 stops it if saves never succeed.
    for (int skip = 0;; ++skip) {
        SetFileWriteFailures(1, skip);
        bool failed = false;
        try {
            Save(path);
        } catch (CFileException& e) {
            failed = true;
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
        }
        // In the last round the armed failure was never used up, so it has to be cleared before
        // anything else writes.
        SetFileWriteFailures(0);
        EXPECT_EQ(TempDir::EntryCount(dir.Path()), 1) << "no temporary file is left behind, write " << skip + 1;
        if (!failed)
            break;
        EXPECT_EQ(TempDir::Read(path), "old layer") << "write " << skip + 1 << " failed";
        ASSERT_LT(skip, 10);
    }
    EXPECT_EQ(TempDir::Read(path), "new layer bytes");
    EXPECT_EQ(ModeOf(path), 0640u) << "the replaced file keeps its permissions";
}

TEST(SafeFileWriter, NothingReplacesTheTargetBeforeClose)
{
    TempDir dir;
    std::string path = dir.Write("a.QLM", "old");
    {
        SafeFileWriter f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("partial", 7);
        EXPECT_EQ(TempDir::Read(path), "old");
        EXPECT_EQ(f.TargetPath(), path);
    } // destroyed without Close, as when an exception passes
    EXPECT_EQ(TempDir::Read(path), "old");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 1);

    SafeFileWriter g;
    ASSERT_TRUE(g.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    g.Write("x", 1);
    g.Abort();
    EXPECT_EQ(TempDir::Read(path), "old");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 1);
}

TEST(SafeFileWriter, NoTruncateStartsFromTheOldBytesForInPlaceChanges)
{
    TempDir dir;
    std::string path = dir.Write("map.QLM", "MIFLIST 5.5 record");
    SafeFileWriter f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetLength(), 18u);
    // "MIFLIST 5.5 " takes 7 + 1 + 3 + 1 = 12 bytes, so offset 12 is the start of "record" and the
    // six new bytes overwrite exactly that word.
    f.Seek(12, CFile::begin);
    f.Write("RECORD", 6);
    char head[8] = {};
    f.SeekToBegin();
    EXPECT_EQ(f.Read(head, 7), 7u);
    EXPECT_STREQ(head, "MIFLIST");
    f.Close();
    EXPECT_EQ(TempDir::Read(path), "MIFLIST 5.5 RECORD");
}

TEST(SafeFileWriter, NewFilesLinksAndRefusals)
{
    TempDir dir;
    dir.Write("Maps/real.glb", "old");
    ASSERT_EQ(symlink("real.glb", dir.File("Maps/link.glb").c_str()), 0);
    SafeFileWriter f;
    std::string stored = dir.Path() + "\\MAPS\\Link.GLB"; // the link, found without regard to case
    ASSERT_TRUE(f.Open(stored.c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Write("new", 3);
    f.Close();
    EXPECT_EQ(TempDir::Read(dir.File("Maps/real.glb")), "new");
    struct stat st;
    ASSERT_EQ(lstat(dir.File("Maps/link.glb").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";

    ASSERT_TRUE(f.Open(dir.File("Maps/fresh.way").c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Write("w", 1);
    f.Close();
    EXPECT_EQ(TempDir::Read(dir.File("Maps/fresh.way")), "w");

    ASSERT_TRUE(f.Open(dir.File("Maps/fresh.way").c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Write("again", 5);
    // fresh.way already exists with "w", so closing without the right to replace throws and the
    // "again" bytes never reach it.
    EXPECT_THROW(f.CloseNoReplace(), CFileException);
    EXPECT_EQ(TempDir::Read(dir.File("Maps/fresh.way")), "w");

    CFileException error;
    EXPECT_FALSE(f.Open(dir.File("Maps").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(f.Open(dir.File("Nowhere/x").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // The three are real.glb, link.glb and fresh.way; the thrown close and the refused opens added
    // nothing.
    EXPECT_EQ(TempDir::EntryCount(dir.File("Maps")), 3);
}

} // namespace
