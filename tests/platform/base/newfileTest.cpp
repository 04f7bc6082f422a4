#include "platform/base/newfile.h"

#include "platform/base/faultpoint.h"
#include "platform/base/fileapi.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {

struct PlacingCase {
    const char* name;
    NewFilePlacing placing;
    bool replacesAFile;
};

class NewFilePlacingTest : public ::testing::TestWithParam<PlacingCase> {};

} // namespace

// A new name gets the whole file with its permission bits; a name that is
// taken is replaced only by Replace, and nothing but the target is left.
TEST_P(NewFilePlacingTest, PutsTheWholeFileInPlaceOrLeavesTheTargetAsItWas)
{
    TempDir dir;
    NewFileId id;
    const std::string fresh = dir.File("fresh.GLB");
    ASSERT_EQ(WriteNewFile(fresh, "new bytes", 0640, GetParam().placing, &id), 0);
    EXPECT_EQ(TempDir::Read(fresh), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(id.inode, st.st_ino);

    const std::string taken = dir.Write("taken.GLB", "old bytes");
    const int error = WriteNewFile(taken, "new bytes", 0644, GetParam().placing);
    EXPECT_EQ(error, GetParam().replacesAFile ? 0 : EEXIST);
    EXPECT_EQ(TempDir::Read(taken), GetParam().replacesAFile ? "new bytes" : "old bytes");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 2);
}

INSTANTIATE_TEST_SUITE_P(Placings, NewFilePlacingTest,
                         ::testing::Values(PlacingCase{"Replace", NewFilePlacing::Replace, true},
                                           PlacingCase{"NoReplace", NewFilePlacing::NoReplace, false},
                                           PlacingCase{"Link", NewFilePlacing::Link, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each step in turn fails: the target keeps its bytes and no new file stays
// beside it, until the write goes through.
TEST(NewFile, AFailureAtAnyStepLeavesTheTargetWholeAndNothingBeside)
{
    TempDir dir;
    const std::string target = dir.Write("map.QLM", "old bytes");
    int failures = 0;
    for (int at = 1;; ++at) {
        ArmFaultPoint(at, FaultAction::Fail);
        const int error = WriteNewFile(target, "new bytes", 0644, NewFilePlacing::Replace);
        DisarmFaultPoint();
        if (error == 0)
            break;
        ++failures;
        EXPECT_EQ(error, EIO) << at;
        EXPECT_EQ(TempDir::Read(target), "old bytes") << at;
        EXPECT_EQ(TempDir::EntryCount(dir.Path()), 1) << at;
        ASSERT_LT(at, 20) << "the write never went through";
    }
    // Made, written, synced, put in place.
    EXPECT_GE(failures, 4);
    EXPECT_EQ(TempDir::Read(target), "new bytes");
}

TEST(NewFile, WithoutHardLinksLinkingSaysSoAndLeavesNothing)
{
    TempDir dir;
    SimulateNoHardLinks(EPERM);
    const int error = WriteNewFile(dir.File("map.QLM-lock"), "lock", 0644, NewFilePlacing::Link);
    SimulateNoHardLinks(0);
    EXPECT_EQ(error, EPERM);
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 0);
}
