#pragma once

// Little-endian byte records of the toolbar library's saved states (the
// buttons of a toolbar, the items of a menu): a writer that appends fixed
// size integers and length-prefixed texts, and a reader that refuses to run
// past the end. A reader that has failed stays failed and reads zeros, so a
// caller checks once at the end whether the record held together.
//
// Internal to the toolbar library.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <cstddef>
#include <vector>

class StateWriter {
public:
    void U8(BYTE value);
    void U16(WORD value);
    void U32(DWORD value);
    void I32(LONG value) { U32(static_cast<DWORD>(value)); }
    // A u16 length and the bytes (longer texts are cut at 65535 bytes).
    void Text(const CString& text);
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

class StateReader {
public:
    StateReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    explicit StateReader(const std::vector<BYTE>& bytes) : StateReader(bytes.data(), bytes.size()) {}

    BYTE U8();
    WORD U16();
    DWORD U32();
    LONG I32() { return static_cast<LONG>(U32()); }
    CString Text();
    // A count read from the record that must not exceed `limit` (or the
    // bytes left, at `minBytes` bytes per item); a larger one fails the reader.
    std::size_t Count(std::size_t limit, std::size_t minBytes);

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_pos == m_size; }
    void Fail() { m_ok = false; }

private:
    bool Take(std::size_t n);

    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};
