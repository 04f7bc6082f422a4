/*
 * Turns UTF-8 into VNI bytes by way of an intermediate Letter, so that precomposed and decomposed
 * text meet in one encoder. Utf8ToVni reads code points with NextCodePoint, finds letters with
 * LetterString or LetterOf and holds the last one in `pending` until something other than a
 * combining mark follows; then EncodeLetter writes its bytes. Code points that are no letter go
 * through Punctuation and then SignByte. The byte tables serve the encoder as well as IsVniByte,
 * which keeps signs from being written as bytes that VNI reads as marks or letters.
 */
#include "platform/base/vnitext.h"

#include "platform/base/windows1252.h"

#include <cstdint>
#include <strings.h>

namespace {

enum class Mark : std::uint8_t { None, Circumflex, Breve, Horn, Stroke };
// The numeric order is the column order of the byte tables below: the circumflex and breve tables
// are indexed by the value itself, kToneBytes and kIToneBytes by the value minus 1. Reordering
// this enum means reordering them all.
enum class Tone : std::uint8_t { None, Acute, Grave, Hook, Tilde, Dot };

// A letter as its base letter(s) and its diacritics. Only single-letter
// bases carry marks.
struct Letter {
    // Points at string literals, so a Letter can be copied freely and owns no text.
    const char* base = nullptr;   // nullptr: not a letter
    Mark mark = Mark::None;
    Tone tone = Tone::None;
};

constexpr Mark C = Mark::Circumflex;
constexpr Tone N = Tone::None;

// U+00C0 to U+00FF.
constexpr Letter kLatin1[64] = {
    {"A", Mark::None, Tone::Grave}, {"A", Mark::None, Tone::Acute}, {"A", C, N}, {"A", Mark::None, Tone::Tilde},
    {"A"}, {"A"}, {"AE"}, {"C"},
    {"E", Mark::None, Tone::Grave}, {"E", Mark::None, Tone::Acute}, {"E", C, N}, {"E"},
    {"I", Mark::None, Tone::Grave}, {"I", Mark::None, Tone::Acute}, {"I", C, N}, {"I"},
    {"D"}, {"N"}, {"O", Mark::None, Tone::Grave}, {"O", Mark::None, Tone::Acute},
    {"O", C, N}, {"O", Mark::None, Tone::Tilde}, {"O"}, {nullptr},
    {"O"}, {"U", Mark::None, Tone::Grave}, {"U", Mark::None, Tone::Acute}, {"U", C, N},
    {"U"}, {"Y", Mark::None, Tone::Acute}, {"TH"}, {nullptr},
    {"a", Mark::None, Tone::Grave}, {"a", Mark::None, Tone::Acute}, {"a", C, N}, {"a", Mark::None, Tone::Tilde},
    {"a"}, {"a"}, {"ae"}, {"c"},
    {"e", Mark::None, Tone::Grave}, {"e", Mark::None, Tone::Acute}, {"e", C, N}, {"e"},
    {"i", Mark::None, Tone::Grave}, {"i", Mark::None, Tone::Acute}, {"i", C, N}, {"i"},
    {"d"}, {"n"}, {"o", Mark::None, Tone::Grave}, {"o", Mark::None, Tone::Acute},
    {"o", C, N}, {"o", Mark::None, Tone::Tilde}, {"o"}, {nullptr},
    {"o"}, {"u", Mark::None, Tone::Grave}, {"u", Mark::None, Tone::Acute}, {"u", C, N},
    {"u"}, {"y", Mark::None, Tone::Acute}, {"th"}, {"y"},
};

// Base letters of U+0100 to U+017F; '*' marks a ligature or a letter with a
// mark VNI has, both handled in LatinExtendedA.
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDd"
    "**EeEeEeEeEeGgGg"
    "GgGgHhHh**IiIiIi"
    "Ii**JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo**RrRrRrSsSsSs"
    "SsTtTtTt**UuUuUu"
    "UuUuWwYyYZzZzZzs";
// 128 code points plus the closing NUL; a row that gained or lost a character would shift the
// letters after it.
static_assert(sizeof(kLatinExtendedA) == 129);

// One letter of the block U+1EA0 to U+1EF9, capital and small alternating.
struct VietnameseLetter {
    char base;
    Mark mark;
    Tone tone;
};

constexpr Mark B = Mark::Breve;
constexpr Mark H = Mark::Horn;
// No mark. In the table below a bare O is this constant, while 'O' in quotes is the letter.
constexpr Mark O = Mark::None;

// The position of an entry is its meaning: entry n stands for U+1EA0 + 2n and the small letter
// right after it, so 45 entries cover the 90 code points.
constexpr VietnameseLetter kVietnamese[45] = {
    {'A', O, Tone::Dot}, {'A', O, Tone::Hook}, {'A', C, Tone::Acute}, {'A', C, Tone::Grave},
    {'A', C, Tone::Hook}, {'A', C, Tone::Tilde}, {'A', C, Tone::Dot}, {'A', B, Tone::Acute},
    {'A', B, Tone::Grave}, {'A', B, Tone::Hook}, {'A', B, Tone::Tilde}, {'A', B, Tone::Dot},
    {'E', O, Tone::Dot}, {'E', O, Tone::Hook}, {'E', O, Tone::Tilde}, {'E', C, Tone::Acute},
    {'E', C, Tone::Grave}, {'E', C, Tone::Hook}, {'E', C, Tone::Tilde}, {'E', C, Tone::Dot},
    {'I', O, Tone::Hook}, {'I', O, Tone::Dot},
    {'O', O, Tone::Dot}, {'O', O, Tone::Hook}, {'O', C, Tone::Acute}, {'O', C, Tone::Grave},
    {'O', C, Tone::Hook}, {'O', C, Tone::Tilde}, {'O', C, Tone::Dot}, {'O', H, Tone::Acute},
    {'O', H, Tone::Grave}, {'O', H, Tone::Hook}, {'O', H, Tone::Tilde}, {'O', H, Tone::Dot},
    {'U', O, Tone::Dot}, {'U', O, Tone::Hook}, {'U', H, Tone::Acute}, {'U', H, Tone::Grave},
    {'U', H, Tone::Hook}, {'U', H, Tone::Tilde}, {'U', H, Tone::Dot},
    {'Y', O, Tone::Grave}, {'Y', O, Tone::Dot}, {'Y', O, Tone::Hook}, {'Y', O, Tone::Tilde},
};

// Single-letter strings for the bases built at run time.
constexpr const char* kAsciiLetters[26 * 2] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
};

// Gives Letter::base a static string to point at. Anything but an ASCII letter gives nullptr,
// which also makes a '*' of kLatinExtendedA read as no letter.
const char* LetterString(char c)
{
    if (c >= 'A' && c <= 'Z')
        return kAsciiLetters[c - 'A'];
    if (c >= 'a' && c <= 'z')
        return kAsciiLetters[26 + c - 'a'];
    return nullptr;
}

// Needs a code point from U+0100 to U+017F, which LetterOf checks. The cases must cover each '*'
// of the table, or that character would count as no letter; U+0102 and U+0103 are plain A and a in
// the table and get their breve only here.
Letter LatinExtendedA(char32_t cp)
{
    switch (cp) {
    case 0x0102: return {"A", B, N};
    case 0x0103: return {"a", B, N};
    case 0x0110: return {"D", Mark::Stroke, N};
    case 0x0111: return {"d", Mark::Stroke, N};
    case 0x0128: return {"I", O, Tone::Tilde};
    case 0x0129: return {"i", O, Tone::Tilde};
    case 0x0132: return {"IJ"};
    case 0x0133: return {"ij"};
    case 0x0152: return {"OE"};
    case 0x0153: return {"oe"};
    case 0x0168: return {"U", O, Tone::Tilde};
    case 0x0169: return {"u", O, Tone::Tilde};
    default: return {LetterString(kLatinExtendedA[cp - 0x0100])};
    }
}

// A code point outside these ranges, or one with a null entry such as U+00D7, gives a Letter
// without a base, which sends Utf8ToVni on to Punctuation and SignByte.
Letter LetterOf(char32_t cp)
{
    if (cp >= 0x00C0 && cp <= 0x00FF)
        return kLatin1[cp - 0x00C0];
    if (cp >= 0x0100 && cp <= 0x017F)
        return LatinExtendedA(cp);
    switch (cp) {
    case 0x01A0: return {"O", H, N};
    case 0x01A1: return {"o", H, N};
    case 0x01AF: return {"U", H, N};
    case 0x01B0: return {"u", H, N};
    default: break;
    }
    if (cp >= 0x1EA0 && cp <= 0x1EF9) {
        // U+1EBF lies 31 past the start: entry 15 is E with circumflex and acute, and the odd
        // offset selects the small letter.
        const VietnameseLetter& v = kVietnamese[(cp - 0x1EA0) / 2];
        const bool small = (cp - 0x1EA0) % 2 == 1;
        return {LetterString(small ? static_cast<char>(v.base - 'A' + 'a') : v.base), v.mark, v.tone};
    }
    return {};
}

// Applies a combining mark to the letter before it; false for a code point
// that is no combining mark.
bool ApplyCombining(char32_t cp, Letter& letter)
{
    if (cp < 0x0300 || cp > 0x036F)
        return false;
    // A new mark or tone replaces an earlier one of its own kind and leaves the other kind alone,
    // so e + U+0302 + U+0301 and e + U+0301 + U+0302 end as the same Letter.
    switch (cp) {
    case 0x0300: case 0x0340: letter.tone = Tone::Grave; break;
    case 0x0301: case 0x0341: letter.tone = Tone::Acute; break;
    case 0x0303: letter.tone = Tone::Tilde; break;
    case 0x0309: letter.tone = Tone::Hook; break;
    case 0x0323: letter.tone = Tone::Dot; break;
    case 0x0302: letter.mark = Mark::Circumflex; break;
    case 0x0306: letter.mark = Mark::Breve; break;
    case 0x031B: letter.mark = Mark::Horn; break;
    default: break;   // a mark VNI has no byte for
    }
    // True for the unknown marks too: the caller then skips them and keeps the letter open for
    // marks that follow.
    return true;
}

// Tone bytes in the order acute, grave, hook, tilde, dot below; small then capital.
constexpr unsigned char kToneBytes[2][5] = {{0xF9, 0xF8, 0xFB, 0xF5, 0xEF}, {0xD9, 0xD8, 0xDB, 0xD5, 0xCF}};
// Circumflex alone, then with each tone.
constexpr unsigned char kCircumflexBytes[2][6] = {{0xE2, 0xE1, 0xE0, 0xE5, 0xE3, 0xE4}, {0xC2, 0xC1, 0xC0, 0xC5, 0xC3, 0xC4}};
// Breve alone, then with each tone.
constexpr unsigned char kBreveBytes[2][6] = {{0xEA, 0xE9, 0xE8, 0xFA, 0xFC, 0xEB}, {0xCA, 0xC9, 0xC8, 0xDA, 0xDC, 0xCB}};
// The letters i with a tone, each one byte.
constexpr unsigned char kIToneBytes[2][5] = {{0xED, 0xEC, 0xE6, 0xF3, 0xF2}, {0xCD, 0xCC, 0xC6, 0xD3, 0xD2}};

void Put(std::string& out, unsigned char byte)
{
    out += static_cast<char>(byte);
}

// Needs a non-null base. Letters with a byte of their own are handled first and return before the
// base letter is written; the rest write the base letter and at most one mark byte. Diacritics
// that fit no branch are left out. U+1EBF becomes 'e' E1, and o-horn with a dot below becomes F4
// EF.
void EncodeLetter(const Letter& letter, std::string& out)
{
    const std::string_view base(letter.base);
    // A ligature is written without any marks that combining characters have put on it.
    if (base.size() != 1) {
        out += base;
        return;
    }
    const char c = base[0];
    // Doubles as the row index of the byte tables: 0 small, 1 capital.
    const int capital = (c >= 'A' && c <= 'Z') ? 1 : 0;
    const char small = capital ? static_cast<char>(c - 'A' + 'a') : c;
    const int tone = static_cast<int>(letter.tone);   // 0 none, then acute..dot
    if (letter.mark == Mark::Stroke && small == 'd') {
        Put(out, capital ? 0xD1 : 0xF1);
        return;
    }
    if (letter.mark == Mark::Horn && (small == 'o' || small == 'u')) {
        if (small == 'o')
            Put(out, capital ? 0xD4 : 0xF4);
        else
            Put(out, capital ? 0xD6 : 0xF6);
        if (tone)
            Put(out, kToneBytes[capital][tone - 1]);
        return;
    }
    // This byte stands for letter and tone together, so no base letter goes out. An i without a
    // tone falls through to the plain letter.
    if (small == 'i' && tone) {
        Put(out, kIToneBytes[capital][tone - 1]);
        return;
    }
    if (small == 'y' && letter.tone == Tone::Dot) {
        Put(out, capital ? 0xCE : 0xEE);
        return;
    }
    out += c;
    if (letter.mark == Mark::Circumflex && (small == 'a' || small == 'e' || small == 'o')) {
        Put(out, kCircumflexBytes[capital][tone]);
        return;
    }
    if (letter.mark == Mark::Breve && small == 'a') {
        Put(out, kBreveBytes[capital][tone]);
        return;
    }
    // Vowels whose mark found no byte above also get here: u with circumflex and acute keeps its
    // acute. A consonant loses its tone.
    const bool vowel = small == 'a' || small == 'e' || small == 'o' || small == 'u' || small == 'y';
    if (tone && vowel)
        Put(out, kToneBytes[capital][tone - 1]);
}

bool IsMarkByte(unsigned char byte)
{
    for (int capital = 0; capital < 2; ++capital) {
        for (unsigned char b : kToneBytes[capital])
            if (b == byte)
                return true;
        for (int k = 0; k < 6; ++k)
            if (kCircumflexBytes[capital][k] == byte || kBreveBytes[capital][k] == byte)
                return true;
    }
    return false;
}

// Whether VNI gives a byte a meaning of its own (a mark, or a letter such as
// d-stroke); every other byte reads as in Windows-1252.
bool IsVniByte(unsigned char byte)
{
    if (IsMarkByte(byte))
        return true;
    for (int capital = 0; capital < 2; ++capital)
        for (unsigned char b : kIToneBytes[capital])
            if (b == byte)
                return true;
    for (unsigned char b : {0xD1, 0xF1, 0xD4, 0xF4, 0xD6, 0xF6, 0xCE, 0xEE})
        if (b == byte)
            return true;
    return false;
}

// The Windows-1252 byte of a sign that VNI texts show as it is; -1 when the
// sign has no such byte.
int SignByte(char32_t cp)
{
    const int byte = Windows1252Byte(cp);
    // The lower bound turns away -1 before the cast, and ASCII with it. A byte that VNI uses is
    // refused because it would show as a mark or another letter.
    return byte >= 0x80 && !IsVniByte(static_cast<unsigned char>(byte)) ? byte : -1;
}

// ASCII stand-ins for the punctuation names carry; nullptr when there is none.
const char* Punctuation(char32_t cp)
{
    switch (cp) {
    case 0x00A0: return " ";
    case 0x00B4: case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return "'";
    case 0x00AB: case 0x00BB: case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
    case 0x2026: return "...";
    default: return nullptr;
    }
}

// Lies above U+10FFFF, so it cannot equal a decoded character, and ApplyCombining rejects it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[i], advancing i; kInvalid (one byte
// consumed) for a malformed, overlong or surrogate sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    // The caller guarantees i < text.size().
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int length = 0;
    char32_t cp = 0;
    // The high bits of the lead byte give the length, its low bits the top of the value: C3 A9
    // starts with 3, and (3 << 6) | 0x29 gives U+00E9.
    if ((b & 0xE0) == 0xC0) {
        length = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        cp = b & 0x07;
    } else {
        ++i;
        return kInvalid;
    }
    // Checked before the continuation bytes are read. The bytes left over are then tried one by
    // one, so E2 82 at the end of a text gives two invalid results.
    if (i + length > text.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets a good character right after it survive: C3
            // 41 gives an invalid result and then 'A'.
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by length; a smaller value would have fitted a shorter sequence, so C0 80, which
    // decodes to 0, is refused.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += length;
    return cp;
}

} // namespace

std::string Utf8ToVni(std::string_view utf8)
{
    std::string out;
    // Enough for the whole result, as no character takes more bytes here than in UTF-8.
    out.reserve(utf8.size());
    Letter pending;   // the last letter, open to combining marks that follow it
    auto flush = [&] {
        if (pending.base)
            EncodeLetter(pending, out);
        // Clears mark and tone as well; an ASCII letter sets only the base and would otherwise
        // inherit them.
        pending = Letter();
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (pending.base && ApplyCombining(cp, pending))
            continue;
        // The previous letter can no longer change, and it must go out before whatever this code
        // point adds.
        flush();
        if (cp == kInvalid) {
            out += '?';
        } else if (cp < 0x80) {
            // Control characters, NUL and line breaks included, become spaces.
            const char c = static_cast<char>(cp);
            if (const char* letter = LetterString(c))
                pending.base = letter;
            else
                out += (cp < 0x20 || cp == 0x7F) ? ' ' : c;
        } else if (Letter letter = LetterOf(cp); letter.base) {
            pending = letter;
        } else if (const char* ascii = Punctuation(cp)) {
            // Comes before SignByte, which would otherwise keep the Windows-1252 byte of a sign
            // such as U+201C.
            out += ascii;
        } else if (const int byte = SignByte(cp); byte >= 0) {
            Put(out, static_cast<unsigned char>(byte));
        } else if (cp < 0x0300 || cp > 0x036F) {
            out += '?';
        }
        // A combining mark with no letter before it is dropped.
    }
    flush();
    return out;
}

// A combining mark on its own gives an empty string, as no letter in the same call can take it.
// U+00E9 becomes C3 A9 and then 'e' F9.
std::string CharacterToVni(char32_t c)
{
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return Utf8ToVni(utf8);
}

// False for bytes that are whole letters, such as F4 for o-horn.
bool IsVniMarkByte(unsigned char byte)
{
    return IsMarkByte(byte);
}

// A null face counts as not VNI.
bool IsVniFace(const char* face)
{
    return face && strncasecmp(face, "VNI-", 4) == 0;
}
