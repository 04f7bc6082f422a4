#include "platform/base/ContentChecksum.h"

#include "platform/base/SaveJournal.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A writer hands the bytes over in pieces of whatever size it writes; the
// checksum of a file read back must be the same, or a journal would take its
// own new file for another.
TEST(ContentChecksum, PiecesOfAnySizeGiveTheChecksumOfTheWholeFile)
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>((i * 131 + 7) & 0xff);
    TempDir dir;
    std::uint64_t size = 0, whole = 0;
    ASSERT_TRUE(FileChecksum(dir.Write("f", bytes), size, whole));
    EXPECT_EQ(size, bytes.size());
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{31}, std::size_t{32}, std::size_t{33},
                                    std::size_t{1000}}) {
        ContentChecksum sum;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            sum.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(sum.Size(), bytes.size()) << piece;
        EXPECT_EQ(sum.Value(), whole) << piece;
    }
    // One byte changed anywhere, or one more at the end, is another file.
    for (const std::size_t at : {std::size_t{0}, std::size_t{500}, std::size_t{999}}) {
        std::string changed = bytes;
        changed[at] ^= 1;
        ContentChecksum sum;
        sum.Add(changed.data(), changed.size());
        EXPECT_NE(sum.Value(), whole) << at;
    }
    ContentChecksum longer;
    longer.Add((bytes + '\0').data(), bytes.size() + 1);
    EXPECT_NE(longer.Value(), whole);
}

} // namespace
