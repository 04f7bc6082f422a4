#pragma once

// One Windows ANSI code page as a table of its 256 bytes, for turning the
// Unicode text of a Jet 4 database back into the 8-bit text the system
// wrote: the original program stored its 8-bit strings (VNI attribute texts
// among them) and the database engine widened each byte through the ANSI
// code page of the machine, so the reverse mapping gives the same bytes.
//
// Kept: single-byte code pages (1250-1258, 874, 437 and the like) as the C
// library's converter knows them; a byte the code page leaves undefined
// stands for the character of the same number, as Windows widens it.
// Left out: multi-byte code pages (Chinese, Japanese, Korean).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class AnsiCodePage {
public:
    inline static constexpr int kDefault = 1252;

    // The table of code page `number`; nullopt when the machine does not
    // know it or it is not a single-byte code page.
    static std::optional<AnsiCodePage> Load(int number);

    int Number() const { return m_number; }
    // The byte the character came from; '?' for one the code page lacks.
    char FromUnicode(char32_t c) const;
    // Text of UTF-16 units (little-endian byte pairs; an odd last byte is
    // dropped), and of UTF-8 (a byte that is no UTF-8 stands for the
    // character of its own value).
    std::string FromUtf16(std::string_view littleEndianUnits) const;
    std::string FromUtf8(std::string_view utf8) const;

private:
    int m_number = 0;
    std::array<char32_t, 256> m_characters{};
    std::unordered_map<char32_t, unsigned char> m_bytes;
};
