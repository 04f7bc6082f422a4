/*
 * Checks that a COleVariant built from a C++ value carries the matching type tag, that copies hold
 * storage of their own, that a move leaves its source empty, and that equality needs the same type
 * as well as the same value.
 */
#include "platform/dao/COleVariant.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(COleVariant, ConstructorsSetTheTypeTags)
{
    EXPECT_EQ(COleVariant().vt, VT_EMPTY);
    EXPECT_EQ(COleVariant(static_cast<BYTE>(10)).vt, VT_UI1);
    EXPECT_EQ(COleVariant(static_cast<SHORT>(-5)).iVal, -5);
    EXPECT_EQ(COleVariant(static_cast<SHORT>(-5)).vt, VT_I2);
    EXPECT_EQ(COleVariant(static_cast<LONG>(7)).vt, VT_I4);
    EXPECT_EQ(COleVariant(static_cast<LONG>(7), VT_BOOL).boolVal, VARIANT_TRUE);
    EXPECT_EQ(COleVariant(1.5f).vt, VT_R4);
    EXPECT_EQ(COleVariant(1.5).vt, VT_R8);
    COleVariant text("Ha\xd8 N\xefi");
    EXPECT_EQ(text.vt, VT_BSTR);
    EXPECT_STREQ(text.bstrVal, "Ha\xd8 N\xefi");
    // The length counts bytes: H, a, 0xD8, space, N, 0xEF and i make 7, without the terminator.
    EXPECT_EQ(SysStringByteLen(text.bstrVal), 7u);
}

TEST(COleVariant, CopiesOwnTheirStringsAndArrays)
{
    COleVariant original("abc");
    COleVariant copy = original;
    ASSERT_NE(copy.bstrVal, original.bstrVal);
    // Giving the original a number drops its string, so a copy that shared the pointer would now
    // read released memory.
    original = 3.0;
    EXPECT_STREQ(copy.bstrVal, "abc");

    VARIANT raw;
    VariantInit(&raw);
    raw.vt = VT_ARRAY | VT_UI1;
    raw.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
    std::memcpy(raw.parray->pvData, "\x01\x00\x02", 3);
    COleVariant bytes(raw);
    VariantClear(&raw);
    ASSERT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    LONG upper = -1;
    ASSERT_EQ(SafeArrayGetUBound(bytes.parray, 1, &upper), S_OK);
    // Bounds are inclusive: lower bound 0 and 3 elements give 2.
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(std::memcmp(bytes.parray->pvData, "\x01\x00\x02", 3), 0);
    EXPECT_TRUE(COleVariant(bytes) == bytes);

    COleVariant moved(std::move(bytes));
    EXPECT_EQ(bytes.vt, VT_EMPTY);
    EXPECT_EQ(moved.vt, VT_ARRAY | VT_UI1);
}

TEST(COleVariant, EqualityComparesTypeAndValue)
{
    EXPECT_TRUE(COleVariant("x") == COleVariant("x"));
    EXPECT_FALSE(COleVariant("x") == COleVariant("X"));
    EXPECT_FALSE(COleVariant(static_cast<LONG>(1)) == COleVariant(static_cast<SHORT>(1)));
    EXPECT_TRUE(COleVariant(2.0) == COleVariant(2.0));
}
