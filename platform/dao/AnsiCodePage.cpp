#include "platform/dao/AnsiCodePage.h"

#include "platform/dao/sqltext.h"

#include <iconv.h>

namespace {

// The character of one byte in the converter's code page; nullopt when the
// code page does not define it (or the converter buffers it for a
// following byte, as combining code pages do, which means it is no single
// character on its own).
std::optional<char32_t> CharacterOf(iconv_t converter, unsigned char byte)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char32_t out[4] = {};
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    if (sizeof out - outLeft != sizeof(char32_t))
        return std::nullopt;
    return out[0];
}

} // namespace

std::optional<AnsiCodePage> AnsiCodePage::Load(int number)
{
    if (number <= 0 || number > 65535)
        return std::nullopt;
    const std::string name = "CP" + std::to_string(number);
    iconv_t converter = iconv_open("UTF-32LE", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    AnsiCodePage page;
    page.m_number = number;
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        std::optional<char32_t> c = CharacterOf(converter, static_cast<unsigned char>(b));
        defined += c.has_value();
        page.m_characters[static_cast<std::size_t>(b)] = c.value_or(static_cast<char32_t>(b));
    }
    iconv_close(converter);
    // A multi-byte code page leaves most of its upper half undefined alone.
    if (defined < 192)
        return std::nullopt;
    for (int b = 255; b >= 0; --b)
        page.m_bytes[page.m_characters[static_cast<std::size_t>(b)]] = static_cast<unsigned char>(b);
    return page;
}

char AnsiCodePage::FromUnicode(char32_t c) const
{
    auto it = m_bytes.find(c);
    return it == m_bytes.end() ? '?' : static_cast<char>(it->second);
}

std::string AnsiCodePage::FromUtf16(std::string_view units) const
{
    std::string out;
    out.reserve(units.size() / 2);
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const char32_t unit = static_cast<unsigned char>(units[i]) | (static_cast<unsigned char>(units[i + 1]) << 8);
        // A character beyond the basic plane takes two units; no ANSI code
        // page has it, so the pair becomes one '?'.
        if (unit >= 0xDC00 && unit <= 0xDFFF && i >= 2) {
            const unsigned char high = static_cast<unsigned char>(units[i - 1]);
            if (high >= 0xD8 && high <= 0xDB)
                continue;
        }
        out += FromUnicode(unit);
    }
    return out;
}

std::string AnsiCodePage::FromUtf8(std::string_view utf8) const
{
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* end = p + utf8.size();
    while (p < end)
        out += FromUnicode(NextUtf8Char(p, end));
    return out;
}
