/*
 * Drives MapFolder through its staged build against real files in a temporary folder, and checks
 * what the destination holds afterwards. Each test calls Begin, writes to the paths StagedPath
 * hands out, then either commits or lets the object go out of scope. The fixture's old files carry
 * bytes different from the new ones, so reading a file back tells which build it belongs to.
 */
#include "tools/MapFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a later Commit has to move it. It creates no parent folders and reports no
    // failure.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names in the folder, the staging folder included while it exists.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

class MapFolderTest : public ::testing::Test {
protected:
    // A folder holding an earlier build of the map and a file of its own.
    void SetUp() override
    {
        m_folder = m_dir.File("maps/city");
        fs::create_directories(m_folder);
        WriteFile(m_folder + "/city.QLM", "old list");
        WriteFile(m_folder + "/streets.GLB", "old streets");
        WriteFile(m_folder + "/README", "about the map");
    }

    std::string Read(const std::string& name) const { return TempDir::Read(m_folder + "/" + name); }

    TempDir m_dir;
    std::string m_folder;
};

TEST_F(MapFolderTest, FilesAppearOnlyOnCommit)
{
    // Neither this folder nor its parents are created here, unlike the fixture's own folder.
    const std::string fresh = m_dir.File("new/nested/city");
    MapFolder folder(fresh);
    std::string error;
    ASSERT_TRUE(folder.Begin(error)) << error;
    WriteFile(folder.StagedPath("city.QLM"), "list");
    WriteFile(folder.StagedPath("streets.GLB"), "streets");
    EXPECT_FALSE(fs::exists(fresh + "/city.QLM"));
    ASSERT_TRUE(folder.Commit(error)) << error;
    // The exact list also proves that no staging folder is left behind.
    EXPECT_EQ(Listing(fresh), (std::vector<std::string>{"city.QLM", "streets.GLB"}));
    EXPECT_EQ(TempDir::Read(fresh + "/streets.GLB"), "streets");
}

TEST_F(MapFolderTest, ReplacesTheMapsFilesAndKeepsOthers)
{
    MapFolder folder(m_folder);
    std::string error;
    ASSERT_TRUE(folder.Begin(error)) << error;
    WriteFile(folder.StagedPath("city.QLM"), "new list");
    WriteFile(folder.StagedPath("streets.GLB"), "new streets");
    ASSERT_TRUE(folder.Commit(error)) << error;
    EXPECT_EQ(Read("city.QLM"), "new list");
    EXPECT_EQ(Read("streets.GLB"), "new streets");
    EXPECT_EQ(Read("README"), "about the map");
    // Two replaced files and README make three; a leftover staging folder would make four.
    EXPECT_EQ(Listing(m_folder).size(), 3u);
}

TEST_F(MapFolderTest, AnAbandonedBuildLeavesTheOldMap)
{
    {
        // The inner block destroys the folder without a Commit before the checks below run.
        MapFolder folder(m_folder);
        std::string error;
        ASSERT_TRUE(folder.Begin(error)) << error;
        WriteFile(folder.StagedPath("city.QLM"), "half");
    }
    EXPECT_EQ(Read("city.QLM"), "old list");
    EXPECT_EQ(Listing(m_folder).size(), 3u);
}

TEST_F(MapFolderTest, AFileNeverWrittenStopsTheCommit)
{
    MapFolder folder(m_folder);
    std::string error;
    ASSERT_TRUE(folder.Begin(error)) << error;
    WriteFile(folder.StagedPath("city.QLM"), "new list");
    // Asking for the path is enough to make Commit expect the file, so the unused result is
    // deliberate.
    folder.StagedPath("streets.GLB");
    EXPECT_FALSE(folder.Commit(error));
    EXPECT_NE(error.find("streets.GLB"), std::string::npos) << error;
    // Even the file that was fully written stays out when another is missing.
    EXPECT_EQ(Read("city.QLM"), "old list");
}

TEST_F(MapFolderTest, AFailedMovePutsBackWhatWasMoved)
{
    fs::create_directories(m_folder + "/labels.GLB");   // a file cannot replace a folder
    MapFolder folder(m_folder);
    std::string error;
    ASSERT_TRUE(folder.Begin(error)) << error;
    WriteFile(folder.StagedPath("city.QLM"), "new list");
    WriteFile(folder.StagedPath("streets.GLB"), "new streets");
    WriteFile(folder.StagedPath("labels.GLB"), "new labels");
    EXPECT_FALSE(folder.Commit(error));
    EXPECT_NE(error.find("labels.GLB"), std::string::npos) << error;
    EXPECT_EQ(Read("city.QLM"), "old list");
    EXPECT_EQ(Read("streets.GLB"), "old streets");
}

} // namespace
