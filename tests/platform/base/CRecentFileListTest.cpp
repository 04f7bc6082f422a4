/*
 * Checks the recent file list: its order, how it is kept in the settings store, and the shortened
 * names for display. The fixture points the settings at a temporary folder and sets the
 * application title and registry key, from which the store's key path is built. A list touches the
 * store when WriteList or ReadList is called, so the persistence test writes with one object and
 * reads with another.
 */
#include "platform/base/CRecentFileList.h"

#include "platform/base/AppProfile.h"
#include "platform/base/SettingsStore.h"
#include "platform/base/appinfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecentFiles : public testing::Test {
protected:
    void SetUp() override
    {
        SetConfigFolder(m_dir.File("config"));
        SetAppTitle("Tovrin");
        AppProfile::SetRegistryKey("Local AppWizard-Generated Applications");
    }
    void TearDown() override
    {
        // These settings are shared by the whole process, so they are put back for later tests.
        // The temporary folder is a member and outlives this call.
        AppProfile::SetRegistryKey(nullptr);
        SetConfigFolder("");
    }
    // Takes in unused slots as empty strings, since GetSize gives the number of slots, not of
    // names.
    static std::vector<std::string> Names(CRecentFileList& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetSize(); ++i)
            out.push_back(list[i].str());
        return out;
    }
    TempDir m_dir;
};

TEST_F(RecentFiles, MostRecentFirstWithoutCaseDuplicatesAndFourAtMost)
{
    CRecentFileList list(0, RecentFileSection, RecentFileEntryFormat, 4);
    // The second Hanoi differs in case alone, so it replaces the first and keeps the newer
    // spelling. Saigon is the fifth distinct name and pushes out Vinh, the oldest by then.
    for (const char* path : {"C:\\Maps\\Hanoi.QLM", "C:\\Maps\\Hue.QLM", "C:\\Maps\\Vinh.QLM",
                             "c:\\maps\\HANOI.qlm", "C:\\Maps\\Dalat.QLM", "C:\\Maps\\Hue.QLM",
                             "C:\\Maps\\Saigon.QLM"})
        list.Add(path);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"C:\\Maps\\Saigon.QLM", "C:\\Maps\\Hue.QLM",
                                                      "C:\\Maps\\Dalat.QLM", "c:\\maps\\HANOI.qlm"}));
    list.Remove(1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"C:\\Maps\\Saigon.QLM", "C:\\Maps\\Dalat.QLM",
                                                      "c:\\maps\\HANOI.qlm", ""}));
    list.Add("relative.QLM");
    EXPECT_EQ(list[0].GetAt(0), '/') << "made absolute";
}

TEST_F(RecentFiles, KeptInTheStoreUnderFileEntries)
{
    {
        CRecentFileList list(0, RecentFileSection, RecentFileEntryFormat, 4);
        list.Add("/maps/a.QLM");
        list.Add("/maps/b.QLM");
        list.Add("/maps/c.QLM");
        list.WriteList();
        // Three names were stored and two are now removed from the front, so the second write must
        // also delete the stored File2 and File3.
        list.Remove(0);
        list.Remove(0);
        list.WriteList();
    }
    const char* key = "Software\\Local AppWizard-Generated Applications\\Tovrin\\Recent File List";
    std::vector<CString> names = SettingsStore::Get().GetValueNames(key);
    ASSERT_EQ(names.size(), 1u) << "removed entries do not come back";
    EXPECT_STREQ(names[0], "File1");

    CRecentFileList again(0, RecentFileSection, RecentFileEntryFormat, 4);
    again.ReadList();
    EXPECT_EQ(Names(again), (std::vector<std::string>{"/maps/a.QLM", "", "", ""}));
}

TEST_F(RecentFiles, DisplayNamesShortenToTheDisplayLength)
{
    CRecentFileList list(0, RecentFileSection, RecentFileEntryFormat, 4, 30);
    list.Add("/home/someone/Documents/maps/hanoi/city.QLM");
    list.Add("C:\\Maps\\Hanoi\\Streets\\Old\\Quarter\\hanoi.QLM");
    list.Add("/maps/short.QLM");
    list.Add("/x/a-file-name-far-longer-than-thirty.QLM");
    struct Row {
        int index;
        const char* curDir;
        BOOL atLeastName;
        // Index 0 is the name added last. With a limit of 30, the first row keeps 29 characters;
        // putting Documents back would make 39. A name in the current folder loses its folder,
        // whatever the case. A bare name that is too long is shown whole or left empty, as
        // atLeastName says, and the call still succeeds.
        const char* shown;
    } rows[] = {
        {3, "/home/", TRUE, "/home/.../maps/hanoi/city.QLM"},
        {2, "/home/", TRUE, "C:\\Maps\\...\\Quarter\\hanoi.QLM"},
        {1, "/home/", TRUE, "/maps/short.QLM"},
        {1, "/MAPS/", TRUE, "short.QLM"},
        {0, "/home/", TRUE, "a-file-name-far-longer-than-thirty.QLM"},
        {0, "/home/", FALSE, ""},
    };
    for (const Row& row : rows) {
        CString shown;
        EXPECT_TRUE(list.GetDisplayName(shown, row.index, row.curDir, static_cast<int>(std::string(row.curDir).size()),
                                        row.atLeastName));
        EXPECT_STREQ(shown, row.shown) << row.index;
    }
    list.Remove(0);
    CString shown;
    // Removing one of four names leaves slot 3 empty, and an empty slot gives FALSE.
    EXPECT_FALSE(list.GetDisplayName(shown, 3, "/", 1));
}

} // namespace
