/*
 * Copies a string view into a fixed buffer, any NULs inside it included.
 */
#include "platform/base/textbuffer.h"

#include <algorithm>
#include <cstring>

int CopyTextToBuffer(std::string_view text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // One byte is kept for the NUL: "Hanoi" with size 4 gives n = 3.
    const int n = static_cast<int>(std::min(text.size(), static_cast<std::size_t>(size - 1)));
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}
