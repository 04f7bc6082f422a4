#include "platform/gdi/textencoding.h"

#include <cstring>
#include <utility>
#include <vector>
#include <strings.h>

namespace {

// Windows-1252 bytes 0x80..0x9F; bytes that code page leaves undefined keep
// their own value, as Windows' conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t Cp1252Char(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kCp1252High[b - 0x80];
    return b;
}

constexpr char16_t kCircumflex = 0x0302;
constexpr char16_t kBreve = 0x0306;
constexpr char16_t kAcute = 0x0301;
constexpr char16_t kGrave = 0x0300;
constexpr char16_t kHook = 0x0309;
constexpr char16_t kTilde = 0x0303;
constexpr char16_t kDotBelow = 0x0323;

// What one VNI byte stands for: up to two combining marks for the letter
// before it, or a letter of its own. Lower-case and capital forms of a mark
// differ only in the glyph the VNI font draws.
struct VniByte {
    unsigned char lower;
    unsigned char upper;
    char16_t first;
    char16_t second;    // 0 when the byte is one mark
    bool letter;        // first/second are the lower/upper letter
};

constexpr VniByte kVniBytes[] = {
    {0xE1, 0xC1, kCircumflex, kAcute, false},
    {0xE0, 0xC0, kCircumflex, kGrave, false},
    {0xE5, 0xC5, kCircumflex, kHook, false},
    {0xE3, 0xC3, kCircumflex, kTilde, false},
    {0xE4, 0xC4, kCircumflex, kDotBelow, false},
    {0xE2, 0xC2, kCircumflex, 0, false},
    {0xEA, 0xCA, kBreve, 0, false},
    {0xE9, 0xC9, kBreve, kAcute, false},
    {0xE8, 0xC8, kBreve, kGrave, false},
    {0xFA, 0xDA, kBreve, kHook, false},
    {0xFC, 0xDC, kBreve, kTilde, false},
    {0xEB, 0xCB, kBreve, kDotBelow, false},
    {0xF9, 0xD9, kAcute, 0, false},
    {0xF8, 0xD8, kGrave, 0, false},
    {0xFB, 0xDB, kHook, 0, false},
    {0xF5, 0xD5, kTilde, 0, false},
    {0xEF, 0xCF, kDotBelow, 0, false},
    {0xF4, 0xD4, 0x01A1, 0x01A0, true},   // o-horn
    {0xF6, 0xD6, 0x01B0, 0x01AF, true},   // u-horn
    {0xED, 0xCD, 0x00ED, 0x00CD, true},   // i acute
    {0xEC, 0xCC, 0x00EC, 0x00CC, true},   // i grave
    {0xE6, 0xC6, 0x1EC9, 0x1EC8, true},   // i hook above
    {0xF3, 0xD3, 0x0129, 0x0128, true},   // i tilde
    {0xF2, 0xD2, 0x1ECB, 0x1ECA, true},   // i dot below
    {0xF1, 0xD1, 0x0111, 0x0110, true},   // d stroke
    {0xEE, 0xCE, 0x1EF5, 0x1EF4, true},   // y dot below
};

struct VniTable {
    // Index into kVniBytes + 1 for every byte value, 0 for plain bytes.
    unsigned char entry[256] = {};
    bool upper[256] = {};
    constexpr VniTable()
    {
        for (unsigned i = 0; i < sizeof(kVniBytes) / sizeof(kVniBytes[0]); ++i) {
            entry[kVniBytes[i].lower] = static_cast<unsigned char>(i + 1);
            entry[kVniBytes[i].upper] = static_cast<unsigned char>(i + 1);
            upper[kVniBytes[i].upper] = true;
        }
    }
};

constexpr VniTable kVniTable;

}  // namespace

TextEncoding TextEncodingForFont(const char* face, BYTE charSet)
{
    if (face && strncasecmp(face, "VNI-", 4) == 0)
        return TextEncoding::Vni;
    if (charSet == 2)   // SYMBOL_CHARSET
        return TextEncoding::Symbol;
    return TextEncoding::Windows1252;
}

QString DecodeWindows1252(const char* bytes, int length)
{
    QString out;
    out.resize(length > 0 ? length : 0);
    for (int i = 0; i < length; ++i)
        out[i] = QChar(Cp1252Char(static_cast<unsigned char>(bytes[i])));
    return out;
}

QString DecodeVni(const char* bytes, int length)
{
    QString out;
    out.reserve(length > 0 ? length : 0);
    for (int i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const unsigned char e = kVniTable.entry[b];
        if (e == 0) {
            out.append(QChar(Cp1252Char(b)));
            continue;
        }
        const VniByte& v = kVniBytes[e - 1];
        if (v.letter) {
            out.append(QChar(kVniTable.upper[b] ? v.second : v.first));
        } else {
            out.append(QChar(v.first));
            if (v.second)
                out.append(QChar(v.second));
        }
    }
    // Base letters and their marks become the composed letters.
    return out.normalized(QString::NormalizationForm_C);
}

QString DecodeText(const char* bytes, int length, TextEncoding encoding)
{
    if (!bytes || length <= 0)
        return QString();
    switch (encoding) {
    case TextEncoding::Vni:
        return DecodeVni(bytes, length);
    case TextEncoding::Symbol:
        return QString::fromLatin1(bytes, length);
    case TextEncoding::Windows1252:
        break;
    }
    return DecodeWindows1252(bytes, length);
}

namespace {

// The byte of a character in Windows-1252, or -1.
int Cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

// Every composed letter that VNI writes with more than one plain byte, or
// with a byte of its own, and its bytes. Made by decoding every base letter
// with every mark byte, so it is exactly the inverse of DecodeVni.
const std::vector<std::pair<QString, std::string>>& VniLetters()
{
    static const std::vector<std::pair<QString, std::string>> letters = [] {
        std::vector<std::pair<QString, std::string>> out;
        auto add = [&out](const std::string& bytes) {
            QString text = DecodeVni(bytes.data(), static_cast<int>(bytes.size()));
            if (text.size() != 1)
                return;
            for (const auto& known : out)
                if (known.first == text)
                    return;
            out.emplace_back(text, bytes);
        };
        // Letters with bytes of their own first, so that "i acute" is its
        // one byte and not "i" followed by the acute byte.
        for (const VniByte& v : kVniBytes)
            if (v.letter) {
                add(std::string(1, static_cast<char>(v.lower)));
                add(std::string(1, static_cast<char>(v.upper)));
            }
        for (const VniByte& letter : kVniBytes) {
            if (!letter.letter)
                continue;
            for (const VniByte& mark : kVniBytes)
                if (!mark.letter) {
                    add(std::string{static_cast<char>(letter.lower), static_cast<char>(mark.lower)});
                    add(std::string{static_cast<char>(letter.upper), static_cast<char>(mark.upper)});
                }
        }
        for (char base = 'A'; base <= 'Z'; ++base)
            for (const VniByte& mark : kVniBytes)
                if (!mark.letter) {
                    add(std::string{base, static_cast<char>(mark.upper)});
                    add(std::string{static_cast<char>(base - 'A' + 'a'), static_cast<char>(mark.lower)});
                }
        return out;
    }();
    return letters;
}

}  // namespace

bool HasWindows1252Byte(QChar c)
{
    return Cp1252Byte(c.unicode()) >= 0;
}

std::string EncodeText(const QString& text, TextEncoding encoding)
{
    std::string out;
    if (encoding == TextEncoding::Symbol) {
        for (QChar c : text)
            out += static_cast<char>(c.unicode() & 0xFF);
        return out;
    }
    const QString composed = text.normalized(QString::NormalizationForm_C);
    for (QChar c : composed) {
        const int byte = Cp1252Byte(c.unicode());
        if (encoding != TextEncoding::Vni || (byte >= 0 && byte < 0x80)) {
            out += byte >= 0 ? static_cast<char>(byte) : '?';
            continue;
        }
        const std::string* vni = nullptr;
        for (const auto& letter : VniLetters())
            if (letter.first[0] == c) {
                vni = &letter.second;
                break;
            }
        if (vni)
            out += *vni;
        else if (byte >= 0 && kVniTable.entry[byte] == 0)
            out += static_cast<char>(byte);   // a Windows-1252 sign that VNI leaves alone
        else
            out += '?';
    }
    return out;
}
