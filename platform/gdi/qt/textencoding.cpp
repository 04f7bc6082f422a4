#include "platform/gdi/qt/textencoding.h"

#include "platform/base/vnitext.h"
#include "platform/base/windows1252.h"


namespace {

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
    if (IsVniFace(face))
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
        out[i] = QChar(Windows1252Char(static_cast<unsigned char>(bytes[i])));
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
            out.append(QChar(Windows1252Char(b)));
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

bool HasWindows1252Byte(QChar c)
{
    return Windows1252Byte(c.unicode()) >= 0;
}

std::string EncodeText(const QString& text, TextEncoding encoding)
{
    std::string out;
    switch (encoding) {
    case TextEncoding::Symbol:
        for (QChar c : text)
            out += static_cast<char>(c.unicode() & 0xFF);
        return out;
    case TextEncoding::Vni:
        // The map builder writes names by the same table.
        return Utf8ToVni(text.toStdString());
    case TextEncoding::Windows1252:
        break;
    }
    for (QChar c : text.normalized(QString::NormalizationForm_C)) {
        const int byte = Windows1252Byte(c.unicode());
        out += byte >= 0 ? static_cast<char>(byte) : '?';
    }
    return out;
}
