#pragma once

// Reads a field of a packed record by value. The assertion macros take their
// arguments by reference, and a reference to a field that is not aligned for
// its type is undefined behaviour; a copy is not.
template <typename T>
constexpr T ByValue(T field)
{
    return field;
}
