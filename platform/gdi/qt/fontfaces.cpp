#include "platform/gdi/qt/fontfaces.h"

#include "platform/gdi/winapi/programfonts.h"

#include <QFontDatabase>
#include <QHash>

#include <cstring>
#include <strings.h>

namespace {

struct FaceEntry {
    const char* face;   // lower case
    FontKind kind;
};

// Faces of Windows and of the program's era, by what they look like.
constexpr FaceEntry kFaces[] = {
    {"times new roman", FontKind::Serif}, {"times", FontKind::Serif},
    {"tms rmn", FontKind::Serif},         {"ms serif", FontKind::Serif},
    {"roman", FontKind::Serif},           {"georgia", FontKind::Serif},
    {"garamond", FontKind::Serif},        {"book antiqua", FontKind::Serif},
    {"serif", FontKind::Serif},
    {"arial", FontKind::Sans},            {"helvetica", FontKind::Sans},
    {"helv", FontKind::Sans},             {"helve", FontKind::Sans},
    {"ms sans serif", FontKind::Sans},    {"microsoft sans serif", FontKind::Sans},
    {"ms shell dlg", FontKind::Sans},     {"ms shell dlg 2", FontKind::Sans},
    {"system", FontKind::Sans},           {"tahoma", FontKind::Sans},
    {"verdana", FontKind::Sans},          {"univers", FontKind::Sans},
    {"small fonts", FontKind::Sans},      {"sans serif", FontKind::Sans},
    {"courier new", FontKind::Mono},      {"courier", FontKind::Mono},
    {"fixedsys", FontKind::Mono},         {"terminal", FontKind::Mono},
    {"lucida console", FontKind::Mono},   {"monospace", FontKind::Mono},
    {"symbol", FontKind::Symbol},         {"wingdings", FontKind::Symbol},
    {"webdings", FontKind::Symbol},       {"marlett", FontKind::Symbol},
    {"sorvad2000", FontKind::Symbol},
};

bool LookupFace(const char* face, FontKind* kind)
{
    for (const FaceEntry& e : kFaces) {
        if (strcasecmp(face, e.face) == 0) {
            *kind = e.kind;
            return true;
        }
    }
    return false;
}

FontKind KindFromFamilyBits(BYTE pitchAndFamily, BYTE charSet)
{
    if (charSet == 2)   // SYMBOL_CHARSET
        return FontKind::Symbol;
    if ((pitchAndFamily & 0x03) == 1)   // FIXED_PITCH
        return FontKind::Mono;
    switch (pitchAndFamily & 0xF0) {
    case 0x10:   // FF_ROMAN
        return FontKind::Serif;
    case 0x30:   // FF_MODERN
        return FontKind::Mono;
    default:
        return FontKind::Sans;
    }
}

const char* const* CandidatesFor(FontKind kind, bool vni)
{
    static const char* const serif[] = {"Liberation Serif", "DejaVu Serif", "Serif", nullptr};
    // Liberation Serif draws its small sizes from embedded bitmaps, which
    // leave out the second mark of a Vietnamese letter (o with circumflex
    // and grave shows with the circumflex alone); DejaVu Serif draws its
    // outlines at every size.
    static const char* const vniSerif[] = {"DejaVu Serif", "Liberation Serif", "Serif", nullptr};
    if (vni && kind == FontKind::Serif)
        return vniSerif;
    static const char* const sans[] = {"Liberation Sans", "DejaVu Sans", "Sans Serif", nullptr};
    static const char* const mono[] = {"Liberation Mono", "DejaVu Sans Mono", "Monospace", nullptr};
    // Symbol faces the machine lacks draw their characters with a font that
    // has many symbols, so markers stay visible.
    static const char* const symbol[] = {"DejaVu Sans", "Liberation Sans", "Sans Serif", nullptr};
    switch (kind) {
    case FontKind::Serif:
        return serif;
    case FontKind::Mono:
        return mono;
    case FontKind::Symbol:
        return symbol;
    case FontKind::Sans:
        break;
    }
    return sans;
}

QString FamilyForKind(FontKind kind, bool vni)
{
    static QHash<int, QString> cache;
    const int key = static_cast<int>(kind) * 2 + (vni ? 1 : 0);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QString chosen;
    for (const char* const* c = CandidatesFor(kind, vni); *c; ++c) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(*c))) {
            chosen = QString::fromLatin1(*c);
            break;
        }
    }
    if (chosen.isEmpty())
        chosen = QString::fromLatin1(CandidatesFor(kind, vni)[0]);
    cache.insert(key, chosen);
    return chosen;
}

}  // namespace

FontKind FontKindForFace(const char* face, BYTE pitchAndFamily, BYTE charSet, bool* known)
{
    if (known)
        *known = false;
    if (!face || !*face)
        return KindFromFamilyBits(pitchAndFamily, charSet);
    const bool vni = strncasecmp(face, "VNI-", 4) == 0;
    FontKind kind;
    if (LookupFace(vni ? face + 4 : face, &kind)) {
        if (known)
            *known = true;
        return kind;
    }
    if (vni) {
        // VNI faces are mostly serif designs ("VNI-times"); names that say
        // otherwise pick their kind.
        const char* rest = face + 4;
        if (strcasestr(rest, "helv") || strcasestr(rest, "arial") || strcasestr(rest, "univer"))
            return FontKind::Sans;
        if (strcasestr(rest, "cour"))
            return FontKind::Mono;
        return FontKind::Serif;
    }
    return KindFromFamilyBits(pitchAndFamily, charSet);
}

QString ResolveFontFamily(const char* face, BYTE pitchAndFamily, BYTE charSet)
{
    // The program's own fonts count as installed, so they must be known
    // before the first answer is given and remembered.
    LoadProgramFonts();
    // Asking the font database goes through fontconfig, which is slow, and
    // every label drawn makes a font: remember the answers.
    static QHash<QByteArray, QString> cache;
    QByteArray key(face ? face : "");
    key.append('\0').append(char(pitchAndFamily)).append(char(charSet));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QString family;
    const bool vni = face && strncasecmp(face, "VNI-", 4) == 0;
    if (face && *face && !vni && QFontDatabase::hasFamily(QString::fromLatin1(face)))
        family = QString::fromLatin1(face);
    else
        family = FamilyForKind(FontKindForFace(face, pitchAndFamily, charSet), vni);
    cache.insert(key, family);
    return family;
}
