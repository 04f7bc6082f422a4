/*
 * Turns integers and texts into bytes and back, building the wider integers from the narrower
 * ones, low half first: U32 of 0x12345678 gives 78 56 34 12. The reader must ask for fields in the
 * order they were written, since the bytes carry no types or names.
 */
#include "platform/ui/framework/StateBytes.h"

#include <algorithm>

void StateWriter::U8(BYTE value)
{
    m_bytes.push_back(value);
}

void StateWriter::U16(WORD value)
{
    U8(static_cast<BYTE>(value & 0xFF));
    U8(static_cast<BYTE>(value >> 8));
}

void StateWriter::U32(DWORD value)
{
    U16(static_cast<WORD>(value & 0xFFFF));
    U16(static_cast<WORD>(value >> 16));
}

void StateWriter::Text(const CString& text)
{
    int length = std::min(text.GetLength(), 0xFFFF);
    U16(static_cast<WORD>(length));
    const char* bytes = text.GetString();
    m_bytes.insert(m_bytes.end(), bytes, bytes + length);
}

bool StateReader::Take(std::size_t n)
{
    // Comparing with the bytes left, rather than adding n to the position, cannot overflow.
    if (!m_ok || n > m_size - m_pos) {
        m_ok = false;
        return false;
    }
    return true;
}

BYTE StateReader::U8()
{
    if (!Take(1))
        return 0;
    return m_data[m_pos++];
}

WORD StateReader::U16()
{
    WORD lo = U8();
    WORD hi = U8();
    return static_cast<WORD>(lo | (hi << 8));
}

DWORD StateReader::U32()
{
    DWORD lo = U16();
    DWORD hi = U16();
    return lo | (hi << 16);
}

CString StateReader::Text()
{
    std::size_t length = U16();
    if (!Take(length))
        return CString();
    CString text(reinterpret_cast<const char*>(m_data + m_pos), static_cast<int>(length));
    m_pos += length;
    return text;
}

std::size_t StateReader::Count(std::size_t limit, std::size_t minBytes)
{
    std::size_t count = U32();
    std::size_t left = m_size - std::min(m_pos, m_size);
    // Dividing avoids overflow in count times minBytes. With 10 bytes left at 4 per item, a count
    // of 2 passes and 3 fails.
    if (!m_ok || count > limit || (minBytes > 0 && count > left / minBytes)) {
        m_ok = false;
        return 0;
    }
    return count;
}
