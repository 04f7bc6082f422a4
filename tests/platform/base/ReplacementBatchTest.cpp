#include "platform/base/ReplacementBatch.h"

#include "platform/base/SafeFileWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

void Save(const std::string& path, const std::string& bytes)
{
    SafeFileWriter f;
    CFileException error;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    f.Close();
}

} // namespace

TEST(ReplacementBatch, FilesAreReplacedOnlyByTheCommit)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    const std::string b = dir.File("b.GLB"); // a new file
    {
        ReplacementBatch batch;
        Save(a, "first a");
        Save(a, "new a"); // written twice: the later bytes count
        Save(b, "new b");
        EXPECT_EQ(TempDir::Read(a), "old a");
        EXPECT_FALSE(std::filesystem::exists(b));
        batch.Commit();
    }
    EXPECT_EQ(TempDir::Read(a), "new a");
    EXPECT_EQ(TempDir::Read(b), "new b");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 2);
    // With no batch open a writer replaces its file at once again.
    Save(a, "later a");
    EXPECT_EQ(TempDir::Read(a), "later a");
}

TEST(ReplacementBatch, ABatchLeftWithoutCommitChangesNothing)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    {
        ReplacementBatch batch;
        Save(a, "new a");
        Save(dir.File("b.GLB"), "new b");
    }
    EXPECT_EQ(TempDir::Read(a), "old a");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 1);
}

// The second target turns into a folder before the commit, so it cannot be
// replaced: the first, already replaced, gets its old bytes back.
TEST(ReplacementBatch, ATargetThatCannotBeReplacedUndoesTheOthers)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    const std::string b = dir.File("b.GLB");
    const std::string c = dir.File("c.GLB");
    ReplacementBatch batch;
    Save(a, "new a");
    Save(c, "new c");
    Save(b, "new b");
    std::filesystem::create_directory(b);
    std::filesystem::create_directory(b + "/inside");
    try {
        batch.Commit();
        ADD_FAILURE() << "the commit went through";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_strFileName, b);
    }
    EXPECT_EQ(TempDir::Read(a), "old a");
    EXPECT_FALSE(std::filesystem::exists(c));
    EXPECT_TRUE(std::filesystem::is_directory(b + "/inside"));
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 2);
}
