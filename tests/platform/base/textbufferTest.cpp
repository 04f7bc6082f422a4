/*
 * Checks that CopyTextToBuffer cuts text to the buffer, closes it with a NUL and returns the
 * characters copied without that NUL.
 */
#include "platform/base/textbuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(CopyTextToBuffer, CutsToTheBufferWithRoomForTheNul)
{
    const struct {
        int size;
        int copied;
        std::string buffer;
    } cases[] = {
        {1, 0, ""}, {3, 2, "ab"}, {4, 3, "abc"}, {5, 4, "abcd"}, {9, 4, "abcd"},
    };
    for (const auto& c : cases) {
        char buffer[16];
        // The filler shows any write past the given size.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        EXPECT_EQ(CopyTextToBuffer("abcd", buffer, c.size), c.copied) << c.size;
        EXPECT_EQ(std::string(buffer), c.buffer) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "nothing past the buffer";
    }
    // Size 0 has no room even for the NUL, so nothing is written.
    char untouched[2] = {'x', 'x'};
    EXPECT_EQ(CopyTextToBuffer("abcd", untouched, 0), 0);
    EXPECT_EQ(untouched[0], 'x');
    EXPECT_EQ(CopyTextToBuffer("abcd", nullptr, 8), 0);
}
