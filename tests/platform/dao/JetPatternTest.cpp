/*
 * Checks how JetPattern treats wildcards, bracket lists and letter case. Each row of the case
 * table is compiled first, which must succeed, and then matched against one text of single bytes.
 * Patterns that Compile must refuse have a test of their own, since they never reach Matches.
 */
#include "platform/dao/JetPattern.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    const char* text;
    bool matches;
};

class JetPatternMatch : public ::testing::TestWithParam<PatternCase> {};

TEST_P(JetPatternMatch, MatchesLikeTheEngine)
{
    const PatternCase& c = GetParam();
    JetPattern pattern;
    std::string error;
    ASSERT_TRUE(pattern.Compile(c.pattern, error)) << error;
    EXPECT_EQ(pattern.Matches(c.text), c.matches) << c.pattern << " on " << c.text;
}

// A pattern has to cover the whole text, so "*ab" refuses "abx". Brackets with nothing in them
// stand for no character, so "a[]b" takes "ab". 0xC1 and 0xE1 differ by 0x20, but so do 0xD7 and
// 0xF7, so folding case by that bit alone would fail here.
const PatternCase kCases[] = {
    {"StarMatchesEverything", "*", "", true},
    {"StarsAroundKey", "*hung*", "Tran Hung Dao", true},
    {"CaseIgnoredForAscii", "*HUNG*", "tran hung dao", true},
    {"StarBacktracks", "*a*b", "aaab", true},
    {"StarNeedsTheTail", "*ab", "abx", false},
    {"QuestionTakesOne", "a?c", "abc", true},
    {"QuestionNeedsOne", "a?c", "ac", false},
    {"HashTakesADigit", "Q#", "Q1", true},
    {"HashRefusesALetter", "Q#", "QA", false},
    {"ListMatchesMember", "[abc]x", "bx", true},
    {"ListRefusesOthers", "[abc]x", "dx", false},
    {"RangeMatches", "[a-f]1", "e1", true},
    {"RangeIgnoresCase", "[a-f]1", "E1", true},
    {"NegatedList", "[!0-9]*", "x9", true},
    {"NegatedListRefusesMember", "[!0-9]*", "9x", false},
    {"WildcardsInBracketsAreLiteral", "a[*]b", "a*b", true},
    {"BracketedStarIsNotARun", "a[*]b", "axxb", false},
    {"BracketedQuestionAndHash", "[?][#]", "?#", true},
    {"OpenBracketInBrackets", "[[]x", "[x", true},
    {"HyphenAtListEnd", "[a-]", "-", true},
    {"HyphenAtListStart", "[-a]", "-", true},
    {"ClosingBracketOutsideIsLiteral", "a]", "a]", true},
    {"EmptyBracketsMatchNothing", "a[]b", "ab", true},
    {"PercentIsLiteral", "100%", "100%", true},
    {"UnderscoreIsLiteral", "a_b", "axb", false},
    {"Latin1LettersFold", "*\xc1*", "x\xe1y", true},           // VNI upper/lower tone byte
    {"Latin1TimesSignDoesNotFold", "\xd7", "\xf7", false},     // x and / are no letters
    {"HighBytesMatchExactly", "Ha\xd8 N\xef*", "Ha\xd8 N\xefi", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, JetPatternMatch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JetPattern, RefusesBrokenPatterns)
{
    // Two lists without an end and a range that runs downwards. In "*[" the broken part follows a
    // star, and Compile must still find it with no text to match.
    for (const char* bad : {"[abc", "*[", "[z-a]"}) {
        JetPattern pattern;
        std::string error;
        EXPECT_FALSE(pattern.Compile(bad, error)) << bad;
        EXPECT_NE(error.find("Invalid pattern"), std::string::npos);
    }
}

} // namespace
