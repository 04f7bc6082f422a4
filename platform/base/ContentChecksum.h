#pragma once

// A checksum of a file's bytes, taken from pieces of any size as they are
// written or read, so that a save's journal can tell its new file from any
// other (the old file it replaces above all) without reading it back. Not a
// defence against a file made to match: FNV-1a in four lanes of eight bytes,
// the bytes after the last whole 32 going into the first lane one by one.

#include <cstddef>
#include <cstdint>

class ContentChecksum {
public:
    void Add(const void* data, std::size_t size);
    std::uint64_t Size() const { return m_size; }
    // The checksum of the bytes added so far.
    std::uint64_t Value() const;

private:
    static constexpr std::uint64_t kBasis = 14695981039346656037ull;
    std::uint64_t m_lanes[4] = {kBasis, kBasis ^ 1, kBasis ^ 2, kBasis ^ 3};
    unsigned char m_carry[32] = {};
    std::size_t m_carried = 0;
    std::uint64_t m_size = 0;
};
