/*
 * Converts between 8-bit text and its stored UTF-8 form, and compares stored names without
 * building decoded copies. NextUtf8Char is the one decoder: AssignFromSqlText and
 * CompareStoredNoCase both step through it, so malformed input reads alike in each. Both also have
 * a shorter path for ASCII, which must give the same result as the decoder. The functions share no
 * state.
 */
#include "platform/dao/sqltext.h"

#include <cstdint>
#include <cstring>

namespace {

unsigned FoldChar(unsigned cp)
{
    // FoldCase takes a single byte, so a code point above U+00FF passes unfolded instead of being
    // cut to its low byte.
    return cp <= 0xFF ? FoldCase(static_cast<unsigned char>(cp)) : cp;
}

// Where the plain ASCII start of text ends, looked at eight bytes at a time.
const unsigned char* AsciiPrefixEnd(const unsigned char* p, const unsigned char* end)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    for (std::uint64_t word; end - p >= 8; p += 8) {
        std::memcpy(&word, p, sizeof word);
        // p stays at the start of this word; the byte loop below then finds the exact byte.
        if (word & kHighBits)
            break;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

} // namespace

unsigned NextUtf8Char(const unsigned char*& p, const unsigned char* end)
{
    unsigned b0 = *p;
    if (b0 < 0x80) {
        ++p;
        return b0;
    }
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : 0;
    static const unsigned kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // A sequence cut short by end fails here, so the loop never reads past the text.
    if (extra > 0 && end - p > extra) {
        unsigned cp = b0 & (0x3F >> extra);
        bool wellFormed = true;
        for (int i = 1; i <= extra && wellFormed; ++i) {
            wellFormed = (p[i] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 would decode to 0, below 0x80, so C0 is
        // returned alone.
        if (wellFormed && cp >= kMinimum[extra]) {
            p += extra + 1;
            return cp;
        }
    }
    ++p;
    return b0;
}

std::string ToSqlText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            // For example, 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string FromSqlText(const unsigned char* text, int length)
{
    std::string out;
    AssignFromSqlText(out, text, length);
    return out;
}

void AssignFromSqlText(std::string& out, const unsigned char* text, int length)
{
    if (!text || length <= 0) {
        out.clear();
        return;
    }
    const unsigned char* end = text + length;
    // Plain ASCII, most of a table's text, is the same in both forms.
    const unsigned char* p = AsciiPrefixEnd(text, end);
    out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(p - text));
    if (p == end)
        return;
    // Each character consumes at least one stored byte and yields one, so length is enough.
    out.reserve(static_cast<std::size_t>(length));
    while (p < end) {
        unsigned cp = NextUtf8Char(p, end);
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    }
}

std::string QuoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (char c : ToSqlText(name)) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

unsigned char FoldCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    // 0xD7 is the multiplication sign; adding 0x20 would pair it with the division sign, 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

int CompareStoredNoCase(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB)
{
    const unsigned char* endA = a + (lengthA > 0 ? lengthA : 0);
    const unsigned char* endB = b + (lengthB > 0 ? lengthB : 0);
    while (a < endA && b < endB) {
        unsigned ca;
        unsigned cb;
        // Sorting a table's names compares mostly plain ASCII: it takes the
        // short way, with the same order as the full decoding.
        if (*a < 0x80 && *b < 0x80) {
            ca = *a++;
            cb = *b++;
            if (ca == cb)
                continue;
            // Below 'A' the unsigned subtraction wraps to a large value, so one test covers both
            // ends of A to Z.
            ca += (ca - 'A' < 26u) ? 0x20 : 0;
            cb += (cb - 'A' < 26u) ? 0x20 : 0;
        } else {
            ca = FoldChar(NextUtf8Char(a, endA));
            cb = FoldChar(NextUtf8Char(b, endB));
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With equal beginnings, the shorter text sorts first.
    if (a < endA)
        return 1;
    return b < endB ? -1 : 0;
}
