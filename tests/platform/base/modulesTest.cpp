/*
 * Checks how strings are loaded from a language library or from the program's own table, and how
 * locale names become Windows language ids. The library tests go through LoadLibrary, LoadString
 * and FreeLibrary; the language tests feed locale names directly, then through the environment
 * variables that GetUserDefaultLangID reads.
 */
#include "platform/base/modules.h"

#include "platform/base/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(modulesTest, ALibrarysStringsComeFromItsExportedTable)
{
    HMODULE library = ::LoadLibrary(TOVRIN_TEST_LANGUAGE_LIBRARY);
    ASSERT_NE(library, nullptr);
    char buffer[64];
    EXPECT_EQ(::LoadString(library, 32903, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "Kortaste vag");
    // A size of 6 leaves room for 5 characters and the closing NUL.
    EXPECT_EQ(::LoadString(library, 32903, buffer, 6), 5) << "cut to the buffer";
    EXPECT_STREQ(buffer, "Korta");

    // A string the library lacks is not looked for in the program's table.
    RegisterStringResources({{64001, "the program's"}});
    EXPECT_EQ(::LoadString(library, 64001, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    EXPECT_TRUE(::FreeLibrary(library));
    // The handle stopped being a loaded library with the first FreeLibrary, so a second one fails.
    EXPECT_FALSE(::FreeLibrary(library));
    // A handle that is no loaded library stands for the program.
    EXPECT_EQ(::LoadString(library, 64001, buffer, sizeof buffer), 13);
    EXPECT_EQ(::LoadString(nullptr, 64001, buffer, sizeof buffer), 13);
    EXPECT_EQ(::LoadString(nullptr, 64002, buffer, sizeof buffer), 0);
    EXPECT_EQ(::LoadString(nullptr, 64001, nullptr, 10), 0);
}

TEST(modulesTest, ALibraryThatIsNotThereLoadsAsNothing)
{
    EXPECT_EQ(::LoadLibrary("NOSUCHLANGUAGE.lng"), nullptr);
    EXPECT_EQ(::LoadLibrary(""), nullptr);
    EXPECT_EQ(::LoadLibrary(nullptr), nullptr);
}

struct LocaleCase {
    const char* locale;
    LANGID id;
};

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, TheLocaleNameGivesTheWindowsLanguageId)
{
    EXPECT_EQ(LangIdOfLocaleName(GetParam().locale), GetParam().id) << GetParam().locale;
}

// Serbian in Latin script differs from Croatian only in the sublanguage bits, 0x081A against
// 0x041A. C, POSIX, unknown and empty names give US English, 0x0409.
INSTANTIATE_TEST_SUITE_P(Rows, LocaleTest,
                         ::testing::Values(LocaleCase{"hr_HR.UTF-8", 0x041A}, LocaleCase{"sr_RS", 0x041A},
                                           LocaleCase{"sr_RS@latin", 0x081A}, LocaleCase{"vi_VN.UTF-8", 0x042A},
                                           LocaleCase{"nb_NO", 0x0414}, LocaleCase{"de", 0x0407},
                                           LocaleCase{"C", 0x0409}, LocaleCase{"POSIX", 0x0409},
                                           LocaleCase{"xx_YY", 0x0409}, LocaleCase{"", 0x0409}));

// LC_ALL wins over LC_MESSAGES, which wins over LANG. Each step adds a stronger variable while the
// weaker ones stay set, so a changed result proves the order.
TEST(modulesTest, TheUsersLanguageFollowsTheLocaleVariablesInOrder)
{
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(GetUserDefaultLangID(), 0x040C);
    ::setenv("LC_MESSAGES", "hr_HR", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 0x041A);
    ::setenv("LC_ALL", "sr_RS@latin", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 0x081A);
    // The primary language is the low ten bits: 0x081A gives 0x1A.
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), 0x1A);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

} // namespace
