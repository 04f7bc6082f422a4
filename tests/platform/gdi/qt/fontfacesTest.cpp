// Which installed family draws a Windows face, and how texts are decoded.
#include "platform/gdi/qt/fontfaces.h"

#include "platform/gdi/qt/textencoding.h"
#include "platform/gdi/winapi/wingdi.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

// One LOGFONT-like request and the kind of font expected for it. pitchAndFamily packs pitch and
// family bits into one byte, so a case can set either one.
struct FaceCase {
    const char* face;
    BYTE pitchAndFamily;
    BYTE charSet;
    FontKind kind;
};

class FaceKinds : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceKinds, SubstituteByWhatTheFaceLooksLike)
{
    const FaceCase& c = GetParam();
    EXPECT_EQ(FontKindForFace(c.face, c.pitchAndFamily, c.charSet), c.kind) << c.face;
}

// Known names decide by themselves, with pitch, family and character set left at zero. For
// "NoSuchFace" those hints decide instead: roman gives serif, fixed pitch gives mono, the symbol
// character set gives symbol. An unknown face that starts with "vni-" in any case counts as serif,
// and an empty name without hints falls back to sans.
INSTANTIATE_TEST_SUITE_P(
    Table, FaceKinds,
    testing::Values(FaceCase{"Times New Roman", 0, 0, FontKind::Serif}, FaceCase{"Arial", 0, 0, FontKind::Sans},
                    FaceCase{"MS Sans Serif", 0, 0, FontKind::Sans}, FaceCase{"VNI-times", 0, 0, FontKind::Serif},
                    FaceCase{"VNI-Helve", 0, 0, FontKind::Sans}, FaceCase{"vni-Unknown", 0, 0, FontKind::Serif},
                    FaceCase{"Courier New", 0, 0, FontKind::Mono}, FaceCase{"Sorvad2000", 0, 2, FontKind::Symbol},
                    FaceCase{"NoSuchFace", FF_ROMAN, 0, FontKind::Serif},
                    FaceCase{"NoSuchFace", FIXED_PITCH, 0, FontKind::Mono},
                    FaceCase{"NoSuchFace", 0, SYMBOL_CHARSET, FontKind::Symbol},
                    FaceCase{"", 0, 0, FontKind::Sans}));

TEST(FontFaces, FacesResolveToTheBootstrapFonts)
{
    // The expected names hold only where these fonts are installed; elsewhere the test is skipped
    // rather than failed.
    if (!QFontDatabase::hasFamily("Liberation Serif") || !QFontDatabase::hasFamily("Liberation Sans"))
        GTEST_SKIP() << "the Liberation fonts are not installed";
    EXPECT_EQ(ResolveFontFamily("Times New Roman", 0, 0), "Liberation Serif");
    EXPECT_EQ(ResolveFontFamily("Arial", 0, 0), "Liberation Sans");
    EXPECT_EQ(ResolveFontFamily("MS Sans Serif", 0, 0), "Liberation Sans");
    // Vietnamese letters with two marks keep both at screen sizes.
    if (QFontDatabase::hasFamily("DejaVu Serif"))
        EXPECT_EQ(ResolveFontFamily("VNI-times", 0, 0), "DejaVu Serif");
    // An installed face is used as it is.
    EXPECT_EQ(ResolveFontFamily("DejaVu Sans", 0, 0), "DejaVu Sans");
}

TEST(TextEncoding, FaceDecidesTheEncoding)
{
    // Both spellings, "VNI-" and "vni-", must select the VNI encoding, so the prefix is matched
    // without regard to case.
    EXPECT_EQ(TextEncodingForFont("VNI-times", 0), TextEncoding::Vni);
    EXPECT_EQ(TextEncodingForFont("vni-Helve", 0), TextEncoding::Vni);
    EXPECT_EQ(TextEncodingForFont("Arial", 0), TextEncoding::Windows1252);
    EXPECT_EQ(TextEncodingForFont("Sorvad2000", SYMBOL_CHARSET), TextEncoding::Symbol);
}

// `bytes` is the text as a VNI font stores it, and `text` the composed Unicode letters expected
// from it.
struct VniCase {
    const char* bytes;
    const char16_t* text;
};

class VniDecoding : public testing::TestWithParam<VniCase> {};

TEST_P(VniDecoding, BaseLettersAndMarksComposeIntoVietnameseLetters)
{
    const VniCase& c = GetParam();
    // The length is counted in bytes and can exceed that of the result, since a letter and its
    // mark take two bytes but become one character.
    EXPECT_EQ(DecodeVni(c.bytes, static_cast<int>(std::strlen(c.bytes))), QString::fromUtf16(c.text)) << c.bytes;
}

// "Vie\xe4t Nam" has 9 bytes and gives 8 characters: 0xE4 joins the e before it. In "H\xf4\xf9n"
// 0xF4 is itself a letter, the o-horn, and 0xF9 adds the acute to it. The literal "\xd1" "a\xf9"
// is split because a hex escape would otherwise swallow the a as another digit.
INSTANTIATE_TEST_SUITE_P(
    Words, VniDecoding,
    testing::Values(VniCase{"Vie\xe4t Nam", u"Vi\u1ec7t Nam"},        // e, circumflex and dot below
                    VniCase{"H\xf4\xf9n", u"H\u1edbn"},                // o-horn with acute
                    VniCase{"\xd1" "a\xf9", u"\u0110\u00e1"},          // D-stroke, a acute
                    VniCase{"ta\xeb", u"t\u1eb7"},                      // a with breve and dot below
                    VniCase{"T\xed", u"T\u00ed"},                       // the i's have bytes of their own
                    VniCase{"TR\xd6\xd4\xd8NG", u"TR\u01af\u1edcNG"},   // capitals: U-horn, O-horn with grave
                    VniCase{"plain", u"plain"}));

TEST(TextEncoding, Windows1252MapsTheHighControlsToTheirCharacters)
{
    // 0x80 and 0x93 are control codes in Latin-1, but the euro sign and an opening quote in
    // Windows-1252. 0xE9 is the same letter in both.
    EXPECT_EQ(DecodeWindows1252("\x80\x93\xe9", 3), QString::fromUtf16(u"\u20ac\u201c\u00e9"));
    // The given length counts, not the first zero byte: a text with a null inside keeps all three
    // characters.
    EXPECT_EQ(DecodeText("a\0b", 3, TextEncoding::Windows1252).size(), 3);
}

}  // namespace
