/*
 * Checks loading, saving, replacing, copying and freeing the style library. Files are built byte
 * by byte in a temporary folder, and the results are compared as raw bytes or through
 * STYLE_RECORD. The library is one state shared by the whole program, so it is emptied around each
 * test. Loading returns 0 for success, -1 for another format version, -2 for lack of memory and -6
 * for a file that cannot be read. A bad file leaves the old library in place, but a failed
 * allocation empties it.
 */
#include "kavel/kavel.h"

#include "tests/kavel/styleBytes.h"
#include "tests/support/TempDir.h"

#include "platform/base/CFile.h"
#include "platform/base/globalmem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace stylebytes;

namespace {

class StyleLibTest : public testing::Test {
protected:
    void SetUp() override { QLFreeStyleLib(); }
    void TearDown() override
    {
        // The simulated failures are global too. They are switched off here because a test that
        // stops at a failed assertion would otherwise pass them on to the next one.
        SetGlobalMemoryFailures(0);
        SetFileWriteFailures(0);
        QLFreeStyleLib();
    }

    // The library's records as the caller sees them, as raw bytes.
    static std::string LibraryBytes()
    {
        // QLGetStyleLib takes the caller's earlier copy through the same pointer and releases it
        // before giving a fresh one. The pointer must therefore start as null, with nothing to
        // hand back.
        STYLE_RECORD* records = nullptr;
        int count = -1;
        QLGetStyleLib(&records, &count);
        std::string bytes(reinterpret_cast<const char*>(records), static_cast<std::size_t>(count) * 256);
        QLGetStyleLib(&records, &count); // hand the copy back
        GlobalFree(GlobalHandle(records)); // the last copy is the caller's
        return bytes;
    }

    // Loads a file of `count` styles whose periods are 10, 11, ...
    void LoadStyles(int count)
    {
        std::string file = Header(3, count);
        for (int i = 0; i < count; ++i)
            file += Record(10 + i, {Dash(0, 5)});
        // ASSERT_EQ leaves only this helper when it fails; the calling test carries on.
        ASSERT_EQ(QLLoadStyleLib(m_dir.Write("loaded.lnz", file).c_str()), 0);
    }

    TempDir m_dir;
};

TEST_F(StyleLibTest, LoadsRecordsAsTheFileHoldsThem)
{
    std::string first = Record(10, {Dash(0, 5), Element{6, {{7, -2}}, 3, 9}}, true);
    std::string second = Record(300, {Element{2, {{0, 0}, {5, 5}, {10, 0}}}});
    std::string path = m_dir.Write("styles.lnz", Header(3, 2) + first + second);

    EXPECT_EQ(QLLoadStyleLib(path.c_str()), 0);
    EXPECT_EQ(QLGetNumUseStyles(), 2);
    // Nothing is normalised on loading: the records come back byte for byte in file order.
    EXPECT_EQ(LibraryBytes(), first + second);

    STYLE_RECORD* records = nullptr;
    int count = 0;
    QLGetStyleLib(&records, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[0].nElementCount, 2);
    EXPECT_EQ(records[0].wPeriod, 10);
    EXPECT_EQ(records[0].bEndsOnly, 1);
    EXPECT_EQ(records[0].elements[1].bKind, 6);
    EXPECT_EQ(records[0].elements[1].bAttribute, 9);
    // An element stores its x values and its y values in separate arrays, which is why a radius
    // can follow as one more x.
    EXPECT_EQ(records[0].elements[1].x[0], 7);
    EXPECT_EQ(records[0].elements[1].y[0], -2);
    EXPECT_EQ(records[0].elements[1].x[1], 3); // the radius follows the last point
    // 300 is 1 * 256 + 44, so this holds only if both bytes of the period are read in the right
    // order.
    EXPECT_EQ(records[1].wPeriod, 300);
    QLGetStyleLib(&records, &count);
    GlobalFree(GlobalHandle(records));
}

TEST_F(StyleLibTest, OtherVersionLeavesTheLibraryAsItWas)
{
    LoadStyles(4);
    std::string before = LibraryBytes();
    // The file is complete apart from its version byte, 2 where 3 is expected, so the version
    // alone causes the refusal.
    std::string path = m_dir.Write("v2.lnz", Header(2, 1) + Record(20, {Dash(0, 1)}));

    EXPECT_EQ(QLLoadStyleLib(path.c_str()), -1);
    EXPECT_EQ(QLGetNumUseStyles(), 4);
    EXPECT_EQ(LibraryBytes(), before);
}

TEST_F(StyleLibTest, UnreadableFilesLeaveTheLibraryAsItWas)
{
    LoadStyles(3);
    std::string before = LibraryBytes();
    std::string shortHeader = m_dir.Write("short.lnz", Header(3, 1).substr(0, 100));
    std::string empty = m_dir.Write("empty.lnz", "");

    // A missing file, a header of 100 bytes instead of 256, an empty file and a folder all count
    // as unreadable.
    for (std::string path : {m_dir.File("missing.lnz"), shortHeader, empty, m_dir.Path()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(QLLoadStyleLib(path.c_str()), -6);
        EXPECT_EQ(QLGetNumUseStyles(), 3);
        EXPECT_EQ(LibraryBytes(), before);
    }
    EXPECT_EQ(QLLoadStyleLib(nullptr), -6);
}

TEST_F(StyleLibTest, EmptyLibraryLoads)
{
    LoadStyles(2);
    // A count of zero is a valid library: it loads and replaces the two styles.
    std::string path = m_dir.Write("none.lnz", Header(3, 0));
    EXPECT_EQ(QLLoadStyleLib(path.c_str()), 0);
    EXPECT_EQ(QLGetNumUseStyles(), 0);
}

// The header's count is believed only as far as the file holds whole records.
struct CountCase {
    const char* name;
    std::uint32_t announced;
    int wholeRecords;
    int extraBytes;
    int loaded;
};

class StyleLibCountTest : public StyleLibTest, public testing::WithParamInterface<CountCase> {};

TEST_P(StyleLibCountTest, LoadsOnlyWhatTheFileHolds)
{
    const CountCase& c = GetParam();
    std::string file = Header(3, c.announced);
    for (int i = 0; i < c.wholeRecords; ++i)
        file += Record(10 + i, {Dash(0, 5)});
    // These bytes do not fill a record. With 5 announced, two records and 100 bytes more make 612
    // bytes after the header, which hold only 2 whole records.
    file += std::string(static_cast<std::size_t>(c.extraBytes), '\x7f');

    EXPECT_EQ(QLLoadStyleLib(m_dir.Write("styles.lnz", file).c_str()), 0);
    EXPECT_EQ(QLGetNumUseStyles(), c.loaded);
    std::string bytes = LibraryBytes();
    EXPECT_EQ(bytes, file.substr(256, static_cast<std::size_t>(c.loaded) * 256));
}

// The two largest counts would go wrong in 32-bit arithmetic: 0x80000001 * 256 wraps to 256, and
// both are negative when read as signed numbers. The loaded number has to come from the smaller of
// the announced count and the whole records present.
INSTANTIATE_TEST_SUITE_P(Counts, StyleLibCountTest,
                         testing::Values(CountCase{"exact", 3, 3, 0, 3},
                                         CountCase{"bytesAfterTheLastRecordIgnored", 2, 3, 17, 2},
                                         CountCase{"fewerRecordsThanAnnounced", 5, 2, 0, 2},
                                         CountCase{"partialRecordDropped", 5, 2, 100, 2},
                                         CountCase{"hugeCountFromATinyFile", 0xffffffffu, 1, 0, 1},
                                         CountCase{"countAboveTheSignedRange", 0x80000001u, 0, 255, 0}),
                         [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(StyleLibTest, OutOfMemoryWhileLoadingLeavesAnEmptyLibrary)
{
    LoadStyles(2);
    std::string path = m_dir.Write("styles.lnz", Header(3, 1) + Record(10, {Dash(0, 5)}));
    // One allocation is made to fail. The old library is already gone by then, so the count drops
    // to 0 instead of staying at 2, and a later load works normally.
    SetGlobalMemoryFailures(1);
    EXPECT_EQ(QLLoadStyleLib(path.c_str()), -2);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(QLGetNumUseStyles(), 0);
    EXPECT_EQ(QLLoadStyleLib(path.c_str()), 0);
    EXPECT_EQ(QLGetNumUseStyles(), 1);
}

TEST_F(StyleLibTest, SavingOverALongerFileKeepsItsLength)
{
    std::string five = Header(3, 5);
    for (int i = 0; i < 5; ++i)
        five += Record(50 + i, {Dot(1)});
    std::string path = m_dir.Write("styles.lnz", five);
    LoadStyles(3);

    EXPECT_EQ(QLSaveStyleLib(path.c_str()), 0);
    std::string saved = TempDir::Read(path);
    ASSERT_EQ(saved.size(), five.size());
    // Three styles fill 256 + 3 * 256 = 1024 bytes of the 1536, and the last two old records stay
    // behind them. The header's new count of 3 keeps them from being loaded.
    EXPECT_EQ(saved.substr(256 + 3 * 256), five.substr(256 + 3 * 256));

    QLFreeStyleLib();
    EXPECT_EQ(QLLoadStyleLib(path.c_str()), 0);
    EXPECT_EQ(QLGetNumUseStyles(), 3);
    // Bytes 12 and 13 hold the first period, 10, low byte first. The length of 2 is given because
    // a plain C string would end at the zero byte.
    EXPECT_EQ(LibraryBytes().substr(12, 2), std::string("\x0a\x00", 2));
}

TEST_F(StyleLibTest, SaveKeepsTheHeaderBytesAndCreatesNewFiles)
{
    // The filler 0x5a stands in the header bytes that are neither version nor count, so it shows
    // whether saving carries them over.
    std::string file = Header(3, 1, '\x5a') + Record(10, {Dash(0, 5)});
    ASSERT_EQ(QLLoadStyleLib(m_dir.Write("in.lnz", file).c_str()), 0);

    std::string out = m_dir.File("out.lnz");
    EXPECT_EQ(QLSaveStyleLib(out.c_str()), 0);
    EXPECT_EQ(TempDir::Read(out), file);

    // A replaced library keeps the header's other bytes.
    STYLE_RECORD two[2] = {};
    two[0].wPeriod = 7;
    two[1].wPeriod = 8;
    // Replacing the records updates the count in the header but not its other bytes.
    QLSetStyleLib(two, 2);
    EXPECT_EQ(QLSaveStyleLib(out.c_str()), 0);
    std::string saved = TempDir::Read(out);
    ASSERT_EQ(saved.size(), 256u + 2 * 256);
    EXPECT_EQ(saved.substr(0, 256), Header(3, 2, '\x5a'));
}

TEST_F(StyleLibTest, FailedSaveLeavesNothingBehind)
{
    std::string path = m_dir.File("no-such-folder/styles.lnz");
    EXPECT_EQ(QLSaveStyleLib(path.c_str()), -6);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("no-such-folder")));

    // A folder in the way of the file: the folder stays, no temporary is left.
    std::filesystem::create_directory(m_dir.File("taken"));
    EXPECT_EQ(QLSaveStyleLib(m_dir.File("taken").c_str()), -6);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.File("taken")));
    // Only the folder "taken" should be found; a leftover temporary file would make it two.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(m_dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(StyleLibTest, FailedWriteLeavesTheOldFileWhole)
{
    std::string old = Header(3, 1) + Record(33, {Dot(2)});
    std::string path = m_dir.Write("styles.lnz", old);
    LoadStyles(4);
    // `skip` lets that many writes through first, so the failure falls on each of the first five
    // writes in turn. The old file has to survive them all, including those where part of the new
    // one was already written.
    for (int skip = 0; skip < 5; ++skip) {
        SetFileWriteFailures(1, skip);
        EXPECT_EQ(QLSaveStyleLib(path.c_str()), -6) << skip;
        EXPECT_EQ(TempDir::Read(path), old);
    }
    SetFileWriteFailures(0);
    EXPECT_EQ(QLSaveStyleLib(path.c_str()), 0);
    EXPECT_EQ(TempDir::Read(path).size(), 256u + 4 * 256);
}

// The program passes its system-library folder as stored, with backslashes,
// and the file's name in its own spelling.
TEST_F(StyleLibTest, StoredWindowsPathFindsTheFile)
{
    // The file is stored under a lower-case name, then asked for in mixed case and behind a
    // backslash, so both differences have to be bridged.
    m_dir.Write("linestyles.lnz", Header(3, 1) + Record(10, {Dash(0, 5)}));
    std::string stored = m_dir.Path() + "\\LineStyles.LNZ";
    EXPECT_EQ(QLLoadStyleLib(stored.c_str()), 0);
    EXPECT_EQ(QLGetNumUseStyles(), 1);
}

TEST_F(StyleLibTest, FreeThenLoad)
{
    LoadStyles(2);
    // Freeing needs no set-up call afterwards; the next load works straight away.
    EXPECT_EQ(QLFreeStyleLib(), 1);
    EXPECT_EQ(QLGetNumUseStyles(), 0);
    LoadStyles(2);
    EXPECT_EQ(QLGetNumUseStyles(), 2);
}

TEST_F(StyleLibTest, SetAndGetCopy)
{
    // Memory blocks are counted from here, while the library is empty, so the later counts show
    // exactly what the library and its copies hold.
    std::size_t blocks = GlobalBlockCount();
    STYLE_RECORD mine[3] = {};
    for (int i = 0; i < 3; ++i)
        mine[i].wPeriod = static_cast<WORD>(100 + i);
    EXPECT_EQ(QLSetStyleLib(mine, 3), 1);
    mine[1].wPeriod = 1; // the library holds its own copy
    EXPECT_EQ(QLGetNumUseStyles(), 3);

    STYLE_RECORD* copy = nullptr;
    int count = 0;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(QLGetStyleLib(&copy, &count), 1);
        ASSERT_EQ(count, 3);
        EXPECT_EQ(copy[1].wPeriod, 101);
        // The next round expects 101 again, so this change must not reach the library.
        copy[1].wPeriod = 2; // and each caller's copy is fresh
    }
    // Handing an earlier copy back releases it: the library and one copy are alive.
    EXPECT_EQ(GlobalBlockCount(), blocks + 2);
    QLSetStyleLib(nullptr, 0);
    // The last copy is handed back here. As the library is empty no new block is made, the pointer
    // becomes null, and the block count returns to its starting value.
    QLGetStyleLib(&copy, &count);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GlobalBlockCount(), blocks);
}

TEST_F(StyleLibTest, SetWithoutMemoryLeavesAnEmptyLibrary)
{
    LoadStyles(2);
    STYLE_RECORD mine[1] = {};
    SetGlobalMemoryFailures(1);
    // The result is 1 even when the allocation fails, so a caller learns of the loss only from the
    // number of styles. A negative count likewise gives an empty library.
    EXPECT_EQ(QLSetStyleLib(mine, 1), 1);
    EXPECT_EQ(QLGetNumUseStyles(), 0);
    EXPECT_EQ(QLSetStyleLib(mine, -4), 1);
    EXPECT_EQ(QLGetNumUseStyles(), 0);
}

} // namespace
