/*
 * Checks how a locale leads to a language file and how a string is looked up, first in a loaded
 * language library and then in the program's resources. The library handle is a static member,
 * shared by the tests and set directly by one of them, so the fixture frees and clears it. The
 * locale comes from the environment; the fixture clears the variables, and a test sets LC_ALL
 * before it creates the object.
 */
#include "app/shell/CLangResource.h"

#include "app/shell/programresources.h"

#include "platform/base/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class LangResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramResources();
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("LANG");
    }
    void TearDown() override
    {
        if (CLangResource::s_hLangLibrary)
            ::FreeLibrary(CLangResource::s_hLangLibrary);
        // Cleared after freeing, so the next test does not look in an unloaded library.
        CLangResource::s_hLangLibrary = nullptr;
        ::unsetenv("LC_ALL");
    }
};

TEST_F(LangResourceTest, TheLanguageFileIsTheFirstRowOfThePrimaryLanguage)
{
    // The low ten bits hold the primary language: 0x041A and 0x081A both give 0x1A.
    EXPECT_STREQ(CLangResource::LanguageFileOf(0x041A), "CROATIAN.lng");
    EXPECT_STREQ(CLangResource::LanguageFileOf(0x081A), "CROATIAN.lng") << "Serbian shares 1A, Croatian comes first";
    EXPECT_STREQ(CLangResource::LanguageFileOf(0x042A), "VIETNAMESE.lng");
    EXPECT_STREQ(CLangResource::LanguageFileOf(0x0436), "AFRIKAANS.lng");
    EXPECT_EQ(CLangResource::LanguageFileOf(0x0409), nullptr) << "English has no file";
}

TEST_F(LangResourceTest, WithoutALanguageLibraryTheStringsAreThePrograms)
{
    CString text;
    EXPECT_EQ(CLangResource::LoadString(text, IDS_SHORTEST_PATH), 13);
    EXPECT_EQ(text, "Shortest Path");
    EXPECT_EQ(CLangResource::LoadString(text, 64999), 0);
    EXPECT_TRUE(text.IsEmpty());

    // A 600-character string comes back cut to 511.
    RegisterStringResources({{64998, std::string(600, 'x').c_str()}});
    EXPECT_EQ(CLangResource::LoadString(text, 64998), 511);
    EXPECT_EQ(text.GetLength(), 511);

    // A language whose file is nowhere loads no library.
    ::setenv("LC_ALL", "hr_HR", 1);
    CLangResource croatian;
    EXPECT_EQ(CLangResource::s_hLangLibrary, nullptr);
    EXPECT_NE(CLangResource::s_hProgramModule, nullptr);
    EXPECT_EQ(CLangResource::LoadString(text, IDS_SHORTEST_PATH), 13);
}

TEST_F(LangResourceTest, ALoadedLanguageLibraryComesFirstAndGoesWithTheObject)
{
    {
        ::setenv("LC_ALL", "en_GB", 1);
        // English has no language file, so the handle is still free for the test's own library.
        CLangResource resource;
        CLangResource::s_hLangLibrary = ::LoadLibrary(TOVRIN_TEST_LANGUAGE_LIBRARY);
        ASSERT_NE(CLangResource::s_hLangLibrary, nullptr);
        CString text;
        EXPECT_EQ(CLangResource::LoadString(text, IDS_SHORTEST_PATH), 12);
        EXPECT_EQ(text, "Kortaste vag");
        EXPECT_EQ(CLangResource::LoadString(text, IDS_RELATION), 8) << "what the library lacks comes from the program";
        EXPECT_EQ(text, "Relation");
    }
    EXPECT_EQ(CLangResource::s_hLangLibrary, nullptr);
}

} // namespace
