/*
 * Checks that a PrivateFile is a regular file of mode 0600, held by one opener at a time, and that
 * whatever fails these terms is refused with a matching CFileException cause. Each test works in
 * its own TempDir and judges the outcome from outside with lstat, TempDir::Read and EntryCount.
 * Inner scopes destroy the PrivateFile first, so the contents are read back once the object is
 * gone.
 */
#include "platform/base/PrivateFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Uses lstat so that a symbolic link still standing at the path shows as a link, not as the
// regular file it points to.
struct stat LinkStat(const std::string& path)
{
    struct stat st{};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st;
}

} // namespace

TEST(PrivateFile, CreateReplacesWhatStoodThereWithAnEmptyFileOnlyTheUserMayUse)
{
    TempDir dir;
    const std::string victim = dir.Write("victim", "keep me");
    const std::string work = dir.File("work.~mx");
    // With a link to victim at the work path, a Create that followed it would empty victim and
    // write "rows" there.
    ASSERT_EQ(::symlink(victim.c_str(), work.c_str()), 0);
    {
        PrivateFile f;
        ASSERT_TRUE(f.Create(work.c_str()));
        f.Write("rows", 4);
        f.SeekToBegin();
        char back[4];
        EXPECT_EQ(f.Read(back, 4), 4u);
    }
    EXPECT_EQ(TempDir::Read(victim), "keep me");
    const struct stat st = LinkStat(work);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(TempDir::Read(work), "rows");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 2); // no temporary name left behind

    PrivateFile again;
    ASSERT_TRUE(again.Create(work.c_str()));
    EXPECT_EQ(again.GetLength(), 0u);
    CFileException error;
    EXPECT_FALSE(again.Create(dir.File("missing/work.~mx").c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST(PrivateFile, OpenExistingKeepsTheContentsAndRefusesWhatIsNotPrivate)
{
    TempDir dir;
    const std::string work = dir.File("work.~st");
    {
        PrivateFile f;
        ASSERT_TRUE(f.Create(work.c_str()));
        f.Write("state", 5);
    }
    {
        PrivateFile f;
        ASSERT_TRUE(f.OpenExisting(work.c_str()));
        EXPECT_EQ(f.GetLength(), 5u);
        f.SeekToEnd();
        f.Write("+", 1);
    }
    EXPECT_EQ(TempDir::Read(work), "state+");

    CFileException error;
    PrivateFile f;
    EXPECT_FALSE(f.OpenExisting(dir.File("missing").c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    const std::string link = dir.File("link.~st");
    ASSERT_EQ(::symlink(work.c_str(), link.c_str()), 0);
    EXPECT_FALSE(f.OpenExisting(link.c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);

    // 0620 adds write access for the group, which is enough to make the same file, opened without
    // trouble above, refused.
    ASSERT_EQ(::chmod(work.c_str(), 0620), 0);
    EXPECT_FALSE(f.OpenExisting(work.c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);

    EXPECT_FALSE(f.OpenExisting(dir.Path().c_str(), &error));
}

TEST(PrivateFile, ASecondTaskOnTheSameFileIsRefusedUntilTheFirstCloses)
{
    TempDir dir;
    const std::string work = dir.File("work.~pa");
    PrivateFile first;
    ASSERT_TRUE(first.Create(work.c_str()));
    PrivateFile second;
    CFileException error;
    EXPECT_FALSE(second.OpenExisting(work.c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // Closing first is what lets second in; both objects live in one process, so the refusal also
    // holds within a process.
    first.Close();
    EXPECT_TRUE(second.OpenExisting(work.c_str()));
}
