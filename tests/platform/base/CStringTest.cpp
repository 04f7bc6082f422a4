/*
 * Pins down the string class at its edges: counts and start positions out of range, case rules
 * limited to ASCII, formatting, trimming, direct buffer access and loading from the resource
 * table.
 */
#include "platform/base/CString.h"

#include "platform/base/resources.h"

#include <gtest/gtest.h>

TEST(CString, SubstringsClampTheirCounts)
{
    CString s("streets.GLB");
    EXPECT_STREQ(s.Left(7), "streets");
    EXPECT_STREQ(s.Right(3), "GLB");
    EXPECT_STREQ(s.Mid(8), "GLB");
    EXPECT_STREQ(s.Mid(8, 100), "GLB");
    // A start beyond the end gives an empty string, as does a negative count.
    EXPECT_STREQ(s.Mid(20), "");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Right(50), "streets.GLB");
}

TEST(CString, FindGivesMinusOneWhenAbsent)
{
    CString s("C:\\Maps\\Hanoi\\streets.GLB");
    EXPECT_EQ(s.Find('\\'), 2);
    // The search starts at index 3 but the result still counts from the start of the string.
    EXPECT_EQ(s.Find('\\', 3), 7);
    EXPECT_EQ(s.ReverseFind('\\'), 13);
    EXPECT_EQ(s.Find("Hanoi"), 8);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find('C', 99), -1);
    EXPECT_EQ(CString().ReverseFind('.'), -1);
}

TEST(CString, CaseRulesTouchOnlyAsciiLetters)
{
    CString vni("Ha\xe0 No\xe4i"); // VNI bytes above 0x7f stay as they are
    CString upper = vni;
    upper.MakeUpper();
    EXPECT_STREQ(upper, "HA\xe0 NO\xe4I");
    EXPECT_EQ(CString("GLB").CompareNoCase("glb"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    // The two bytes are one letter in both cases in Latin-1, yet they must not compare equal.
    EXPECT_NE(CString("\xe0").CompareNoCase("\xc0"), 0);
    EXPECT_GT(CString("\xe0").Compare("a"), 0) << "bytes compare as unsigned";
}

TEST(CString, FormatReplaceTrimAndBuffers)
{
    CString s;
    s.Format("%d - %d", 2, 2);
    EXPECT_STREQ(s, "2 - 2");
    s.AppendFormat(" %.6f", 2.0);
    EXPECT_STREQ(s, "2 - 2 2.000000");

    CString t("  a b  \t\r\n");
    t.Trim();
    EXPECT_STREQ(t, "a b");
    EXPECT_EQ(t.Replace(" ", "__"), 1);
    EXPECT_STREQ(t, "a__b");
    CString many("aaa");
    EXPECT_EQ(many.Replace("a", "aa"), 3) << "replacements are not rescanned";
    EXPECT_STREQ(many, "aaaaaa");

    CString b;
    char* p = b.GetBuffer(10);
    // GetBuffer(10) gives room for ten characters and the terminator, hence 11. ReleaseBuffer then
    // finds the length from the terminator.
    std::snprintf(p, 11, "abc");
    b.ReleaseBuffer();
    EXPECT_EQ(b.GetLength(), 3);
}

TEST(CString, LoadStringReadsTheRegisteredTable)
{
    RegisterStringResources({{61000, "Tovrin"}});
    CString s("old");
    EXPECT_TRUE(s.LoadString(61000));
    EXPECT_STREQ(s, "Tovrin");
    // A missing id must leave the old text in place, not clear it.
    EXPECT_FALSE(s.LoadString(61001));
    EXPECT_STREQ(s, "Tovrin");
}
