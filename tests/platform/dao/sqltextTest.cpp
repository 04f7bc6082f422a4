#include "platform/dao/sqltext.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct CompareCase {
    const char* name;
    const char* a; // stored text, UTF-8
    const char* b;
    int order;     // sign of the comparison
};

class StoredTextOrder : public ::testing::TestWithParam<CompareCase> {};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST_P(StoredTextOrder, ComparesWithoutRegardToCase)
{
    const CompareCase& c = GetParam();
    const auto* a = reinterpret_cast<const unsigned char*>(c.a);
    const auto* b = reinterpret_cast<const unsigned char*>(c.b);
    const int la = static_cast<int>(std::strlen(c.a)), lb = static_cast<int>(std::strlen(c.b));
    EXPECT_EQ(Sign(CompareStoredNoCase(a, la, b, lb)), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareStoredNoCase(b, lb, a, la)), -c.order) << c.b << " / " << c.a;
}

const CompareCase kCases[] = {
    {"EqualAsciiIgnoringCase", "Langgatan 12", "LANGGATAN 12", 0},
    {"AsciiLettersFoldDown", "a", "B", -1},
    {"UpperZAfterLowerA", "Z", "a", 1},
    // '[' lies between the upper- and the lower-case letters.
    {"PunctuationAgainstFoldedLetter", "[", "A", -1},
    {"PrefixFirst", "ab", "abc", -1},
    {"EmptyFirst", "", "a", -1},
    {"Latin1LettersFold", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", 0},
    {"AsciiBeforeLatin1", "z", "\xC3\xA9", -1},
    {"MixedAfterCommonPrefix", "Cafe\xC3\xA9", "CAFEa", 1},
    // A byte that starts no well-formed sequence counts as itself.
    {"BrokenSequenceByItsByte", "\xC3", "\xC3\xA9", -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoredTextOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// Plain ASCII is taken in words of eight bytes: a byte above 0x7F is
// decoded wherever it stands, and so is what other tools wrote.
TEST(StoredText, ReadsBackWhereverTheFirstByteAbove0x7FStands)
{
    for (std::size_t at = 0; at < 20; ++at) {
        std::string bytes(20, 'a');
        bytes[at] = '\xd8';
        bytes[19] = '\xff';
        const std::string stored = ToSqlText(bytes);
        EXPECT_EQ(FromSqlText(reinterpret_cast<const unsigned char*>(stored.data()), static_cast<int>(stored.size())),
                  bytes)
            << "at " << at;
    }
    const std::string other = "abcdefgh\xE2\x82\xACij\xC3";
    EXPECT_EQ(FromSqlText(reinterpret_cast<const unsigned char*>(other.data()), static_cast<int>(other.size())),
              "abcdefgh?ij\xC3");
}

} // namespace
