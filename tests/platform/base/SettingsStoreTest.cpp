/*
 * Checks the settings store, which keeps keys and typed values in config/registry.reg, and
 * AppProfile, which puts its sections under a key of that store or, with no registry key set, in
 * an INI file. Values go in through the setters and are checked both through the getters and in
 * the text of the file, which the store must follow when something else rewrites it. The store and
 * the profile's registry key outlive a single test, so the fixture points them at a fresh folder
 * and clears them afterwards.
 */
#include "platform/base/SettingsStore.h"

#include "platform/base/AppProfile.h"
#include "platform/base/CFile.h"
#include "platform/base/appinfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// SettingsStore::Get hands out one shared object, so tests are kept apart only by the config
// folder. SetUp moves it into this test's TempDir before anything is stored, and TearDown also
// drops the registry key, which would otherwise send the next test's profile calls to the store
// instead of the INI file.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override { SetConfigFolder(m_dir.File("config")); }
    void TearDown() override
    {
        SetConfigFolder("");
        AppProfile::SetRegistryKey(nullptr);
    }
    std::string StoreText() const { return TempDir::Read(m_dir.File("config/registry.reg")); }
    SettingsStore& store = SettingsStore::Get();
    TempDir m_dir;
};

TEST_F(SettingsStoreTest, ValuesRoundTripUnderKeysMatchedWithoutCase)
{
    const BYTE state[] = {0x01, 0x00, 0xFF};
    EXPECT_TRUE(store.SetString("Software\\Tovrin\\Control Bars", "Name", "Standard"));
    EXPECT_TRUE(store.SetDWord("Software\\Tovrin\\Control Bars", "Bars", 10));
    EXPECT_TRUE(store.SetBinary("Software\\Tovrin\\Control Bars", "State", state, sizeof state));
    EXPECT_EQ(store.FilePath(), m_dir.File("config/registry.reg"));
    // The text is compared right after the setters, with no flush between, so each change must
    // reach the file at once. A DWORD is written as eight lowercase hex digits (10 becomes
    // 0000000a) and binary as two digits a byte, joined by commas.
    EXPECT_EQ(StoreText(), "; Tovrin settings\n\n[Software\\Tovrin\\Control Bars]\n\"Name\"=\"Standard\"\n"
                           "\"Bars\"=dword:0000000a\n\"State\"=hex:01,00,ff\n");

    CString s;
    DWORD n = 0;
    std::vector<BYTE> bytes;
    // Leading, doubled and trailing backslashes do not count in a key path, so this names the same
    // key as above.
    EXPECT_TRUE(store.GetString("\\SOFTWARE\\tovrin\\\\control bars\\", "NAME", s));
    EXPECT_STREQ(s, "Standard");
    EXPECT_TRUE(store.GetDWord("software\\tovrin\\control bars", "bars", n));
    EXPECT_EQ(n, 10u);
    EXPECT_TRUE(store.GetBinary("Software\\Tovrin\\Control Bars", "State", bytes));
    EXPECT_EQ(bytes, std::vector<BYTE>(state, state + 3));
    EXPECT_FALSE(store.GetDWord("Software\\Tovrin\\Control Bars", "Name", n)) << "another type";
    EXPECT_FALSE(store.GetString("Software\\Tovrin\\Menus", "Name", s));

    EXPECT_TRUE(store.SetString("Software\\Tovrin\\Control Bars", "NAME", "Edit Point"));
    EXPECT_EQ(store.GetValueNames("Software\\Tovrin\\Control Bars").size(), 3u) << "replaced, not added";
    EXPECT_STREQ(store.GetValueNames("Software\\Tovrin\\Control Bars")[0], "Name") << "first spelling kept";
}

TEST_F(SettingsStoreTest, StringsKeepEveryByte)
{
    std::string odd = "C:\\Maps\\\"quoted\"\ttab\nline\x7f Ha\xe0";
    EXPECT_TRUE(store.SetString("Software\\Tovrin", "Odd \"name\"", odd.c_str()));
    // In the file a quote or backslash gets a backslash before it, and control bytes become \x and
    // two digits: tab is \x09, newline \x0a, and 0x7f \x7f. The byte 0xe0 is stored as it is.
    EXPECT_NE(StoreText().find("\"Odd \\\"name\\\"\"=\"C:\\\\Maps\\\\\\\"quoted\\\"\\x09tab\\x0aline\\x7f Ha\xe0\""),
              std::string::npos);
    // Going to another folder and back makes the store load the file anew, so the comparison tests
    // the parser and not values still held in memory.
    SetConfigFolder(m_dir.File("elsewhere"));
    SetConfigFolder(m_dir.File("config")); // read again from the file
    CString back;
    EXPECT_TRUE(store.GetString("Software\\Tovrin", "odd \"NAME\"", back));
    EXPECT_EQ(back.str(), odd);
}

TEST_F(SettingsStoreTest, HandWrittenAndDamagedFilesReadWhatParses)
{
    // Each damaged line is dropped alone: "bad" has two digits where eight are needed, "h" holds a
    // g, and "open" lacks its closing quote. "n" comes after the garbage and must still be read,
    // in uppercase digits too.
    m_dir.Write("config/registry.reg", "[Software\\A]\r\n\"s\"=\"x\"\r\n\"bad\"=dword:12\r\n\"h\"=hex:0g\r\n"
                                        "garbage\r\n\"n\"=dword:FFFFFFFF\r\n\"e\"=hex:\r\n\"open\"=\"unended\r\n");
    CString s;
    DWORD n = 0;
    // Starts with one element so that the empty result for "e" shows that GetBinary cleared the
    // vector.
    std::vector<BYTE> bytes{1};
    EXPECT_TRUE(store.GetString("Software\\A", "s", s));
    EXPECT_STREQ(s, "x");
    EXPECT_TRUE(store.GetDWord("Software\\A", "n", n));
    EXPECT_EQ(n, 0xFFFFFFFFu);
    EXPECT_TRUE(store.GetBinary("Software\\A", "e", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(store.GetDWord("Software\\A", "bad", n));
    EXPECT_FALSE(store.GetBinary("Software\\A", "h", bytes));
    EXPECT_FALSE(store.GetString("Software\\A", "open", s));
}

TEST_F(SettingsStoreTest, KeysListAndDeleteWithEverythingBelow)
{
    store.SetDWord("Software\\Tovrin\\Control Bars\\Bar1", "Visible", 1);
    store.SetDWord("Software\\Tovrin\\Control Bars\\Bar2", "Visible", 0);
    store.SetDWord("Software\\Tovrin\\Menus", "x", 0);
    store.SetDWord("Software\\Tovrin2", "x", 0);
    // Bar1 and Bar2 lie two levels down and give the single name Control Bars. Tovrin2 shares the
    // first letters but is a sibling, so two names come back.
    std::vector<CString> sub = store.GetSubKeyNames("software\\tovrin");
    ASSERT_EQ(sub.size(), 2u);
    EXPECT_STREQ(sub[0], "Control Bars");
    EXPECT_STREQ(sub[1], "Menus");
    EXPECT_TRUE(store.KeyExists("Software\\Tovrin\\Control Bars")) << "a key with only keys below it";

    EXPECT_TRUE(store.DeleteValue("Software\\Tovrin\\Menus", "X"));
    EXPECT_TRUE(store.GetValueNames("Software\\Tovrin\\Menus").empty());
    EXPECT_TRUE(store.DeleteKey("SOFTWARE\\TOVRIN\\CONTROL BARS"));
    EXPECT_FALSE(store.KeyExists("Software\\Tovrin\\Control Bars\\Bar1"));
    EXPECT_TRUE(store.KeyExists("Software\\Tovrin2")) << "a key whose name only starts the same";
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(store.DeleteKey("Software\\Nothing"));
}

TEST_F(SettingsStoreTest, ChangesByAnotherProgramAreSeenAndFailedWritesUndone)
{
    store.SetString("Software\\A", "mine", "1");
    // Rewrites the file behind the store's back; the read that follows must notice this, and the
    // next SetString must start from the new contents or it would wipe out "theirs".
    m_dir.Write("config/registry.reg", "[Software\\A]\n\"mine\"=\"1\"\n\"theirs\"=\"2\"\n");
    CString s;
    EXPECT_TRUE(store.GetString("Software\\A", "theirs", s));
    EXPECT_STREQ(s, "2");
    store.SetString("Software\\A", "mine", "3");
    EXPECT_TRUE(store.GetString("Software\\A", "theirs", s)) << "their value survives our write";

    std::string before = StoreText();
    SetFileWriteFailures(1);
    // The new value must be taken back in memory as well as kept out of the file, or later reads
    // would give "4" while the file says "3".
    EXPECT_FALSE(store.SetString("Software\\A", "mine", "4"));
    SetFileWriteFailures(0);
    EXPECT_EQ(StoreText(), before);
    EXPECT_TRUE(store.GetString("Software\\A", "mine", s));
    EXPECT_STREQ(s, "3") << "the store is as the file";
}

TEST_F(SettingsStoreTest, TheApplicationProfileLivesUnderTheRegistryKeyOrInTheIniFile)
{
    SetAppTitle("Tovrin");
    EXPECT_TRUE(AppProfile::WriteInt("Settings", "PreviewPages", 1));
    EXPECT_EQ(TempDir::Read(m_dir.File("config/Tovrin.INI")), "[Settings]\r\nPreviewPages=1\r\n")
        << "no registry key yet: the program's INI file";

    AppProfile::SetRegistryKey("Local AppWizard-Generated Applications");
    EXPECT_STREQ(AppProfile::GetAppKey(), "Software\\Local AppWizard-Generated Applications\\Tovrin");
    // The 1 written earlier sits in the INI file, which is not consulted once a registry key is
    // set, so the default 7 comes back.
    EXPECT_EQ(AppProfile::GetInt("Settings", "PreviewPages", 7), 7u);
    const BYTE bytes[] = {9, 8};
    EXPECT_TRUE(AppProfile::WriteString("Search", "Docking", "left"));
    EXPECT_TRUE(AppProfile::WriteInt("Search", "Width", 235));
    EXPECT_TRUE(AppProfile::WriteBinary("Search", "Sizes", bytes, 2));
    DWORD width = 0;
    EXPECT_TRUE(store.GetDWord("Software\\Local AppWizard-Generated Applications\\Tovrin\\Search", "Width", width));
    EXPECT_EQ(width, 235u);
    EXPECT_STREQ(AppProfile::GetString("search", "DOCKING", "x"), "left");
    std::vector<BYTE> back;
    EXPECT_TRUE(AppProfile::GetBinary("Search", "Sizes", back));
    EXPECT_EQ(back, std::vector<BYTE>({9, 8}));
    // A null value deletes the entry, and below a null entry name deletes the whole section, which
    // is why Width then gives its default.
    EXPECT_TRUE(AppProfile::WriteString("Search", "Docking", nullptr));
    EXPECT_STREQ(AppProfile::GetString("Search", "Docking", "gone"), "gone");
    EXPECT_TRUE(AppProfile::WriteString("Search", nullptr, nullptr));
    EXPECT_EQ(AppProfile::GetInt("Search", "Width", -1), static_cast<UINT>(-1));

    AppProfile::SetRegistryKey(nullptr);
    // Binary values must also survive in the INI file, now in use again since the registry key is
    // null.
    EXPECT_TRUE(AppProfile::WriteBinary("Settings", "Bytes", bytes, 2));
    EXPECT_TRUE(AppProfile::GetBinary("Settings", "Bytes", back));
    EXPECT_EQ(back, std::vector<BYTE>({9, 8}));
}

} // namespace
