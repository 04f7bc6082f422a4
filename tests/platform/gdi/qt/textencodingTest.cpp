/*
 * Checks that EncodeText turns typed text into the expected VNI or Windows-1252 bytes, and that
 * DecodeText brings those bytes back to the same text in composed form. Each row of the table
 * holds UTF-8 input, an encoding and the bytes. One parameterised test runs every row forward and,
 * where no character was lost, back again.
 */
#include "platform/gdi/qt/textencoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodeCase {
    const char* name;
    const char* utf8;
    TextEncoding encoding;
    std::string bytes;
};

class EncodeTextTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTextTest, TypedTextBecomesTheBytesThatDecodeToIt)
{
    const EncodeCase& c = GetParam();
    QString text = QString::fromUtf8(c.utf8);
    std::string bytes = EncodeText(text, c.encoding);
    EXPECT_EQ(bytes, c.bytes);
    // A question mark replaces a character the encoding lacks, so those rows cannot make the way
    // back. The others return composed: "a" with U+0301 encodes to 61 F9, which decodes to the
    // single letter á.
    if (bytes.find('?') == std::string::npos) {
        EXPECT_EQ(DecodeText(bytes.data(), static_cast<int>(bytes.size()), c.encoding),
                  text.normalized(QString::NormalizationForm_C));
    }
}

// Two literals are split after \xF8 and \x80 because a hex escape swallows the hex digits after
// it: "\xF8a" would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Rows, EncodeTextTest,
    ::testing::Values(EncodeCase{"AsciiStaysAscii", "Chua", TextEncoding::Vni, "Chua"},
                      EncodeCase{"ToneAfterTheBase", "Chùa", TextEncoding::Vni, "Chu\xF8" "a"},
                      EncodeCase{"CircumflexAndToneInOneByte", "Cột", TextEncoding::Vni, "Co\xE4t"},
                      EncodeCase{"CapitalsTakeCapitalMarks", "CỘT", TextEncoding::Vni, "CO\xC4T"},
                      EncodeCase{"HornLetterThenTone", "Trường", TextEncoding::Vni, "Tr\xF6\xF4\xF8ng"},
                      EncodeCase{"LettersOfTheirOwn", "đí", TextEncoding::Vni, "\xF1\xED"},
                      EncodeCase{"DecomposedInput", "a\xCC\x81", TextEncoding::Vni, "a\xF9"},
                      EncodeCase{"OtherSignsKeepTheirWindowsByte", "ß", TextEncoding::Vni, "\xDF"},
                      EncodeCase{"AccentsOfOtherLanguagesAsVniMarks", "é", TextEncoding::Vni, "e\xF9"},
                      EncodeCase{"UnknownInVni", "Ω", TextEncoding::Vni, "?"},
                      EncodeCase{"Windows1252Signs", "Café €5", TextEncoding::Windows1252, "Caf\xE9 \x80" "5"},
                      EncodeCase{"UnknownIn1252", "ư", TextEncoding::Windows1252, "?"}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

} // namespace
