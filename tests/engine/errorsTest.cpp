#include "engine/errors.h"

#include "platform/base/resources.h"

#include <gtest/gtest.h>

TEST(ErrorTable, CodesFindTheirRowsInTableOrder)
{
    struct Row {
        int code;
        int id;
    } rows[] = {
        {-2, 32812},  {-3, 32813},   {-4, 32814},  {-5, 32814}, {-6, 32815}, {-90, 32838},
        {-166, 32867}, {-14, 32839}, {-22, 32853}, {-1, -1},    {0, -1},     {-999, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetErrorStringId(row.code), row.id) << row.code;
}

TEST(ErrorTable, MessagesAreTheProgramsTextsWithTheSuffixAppended)
{
    CString text;
    ASSERT_TRUE(GetErrorMessageText(-6, "C:\\maps\\city.GLB", text));
    EXPECT_EQ(text, "Error in writing file C:\\maps\\city.GLB");
    ASSERT_TRUE(GetErrorMessageText(-3, nullptr, text));
    CString two;
    GetErrorMessageText(-2, nullptr, two);
    EXPECT_EQ(text, two);
    EXPECT_EQ(text, "Out of memory. Cannot execute this operation!");
    GetErrorMessageText(-5, nullptr, text);
    EXPECT_EQ(text, "Cannot create a new file");
    GetErrorMessageText(-90, nullptr, text);
    EXPECT_EQ(text, "Error in loading a layer in information map ! Using LayerList Dialog to locate invalid layers.");
    GetErrorMessageText(-166, nullptr, text);
    EXPECT_EQ(text, "Cannot create link field for %s table with graphic layer.");
    GetErrorMessageText(-14, nullptr, text);
    EXPECT_EQ(text, " is unable to save.\nYou should check \"Writable\" status.");
    GetErrorMessageText(-7, nullptr, text);
    EXPECT_EQ(text, "Error in opening file ") << "the trailing blank is part of the text";
    EXPECT_FALSE(GetErrorMessageText(-1, "x", text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(FindStringResource(IDS_ERROR_CAPTION), "Error");
}

TEST(ErrorTable, TextsTheProgramRegisteredFirstAreKept)
{
    RegisterStringResources({{32870, "Cannot merge a layer with itself"}});
    RegisterErrorStrings();
    CString text;
    GetErrorMessageText(-144, nullptr, text);
    EXPECT_EQ(text, "Cannot merge a layer with itself");
    RegisterStringResources({{32870, "Cannot not merge layer to itself !"}});
}
