#pragma once

// Text handed out into a caller's buffer, as the window, control and menu
// calls do: cut to the buffer with room for the closing NUL.

#include <string_view>

// Copies as much of `text` as fits into `buffer` of `size` bytes and closes
// it with a NUL; returns the bytes copied, 0 when there is no buffer or no
// room at all (the buffer is then left untouched).
int CopyTextToBuffer(std::string_view text, char* buffer, int size);
