// A map whose attribute database is a Jet file (a real sample, tests/data/jet)
// opens in its map window: the search bar offers to convert it, and once
// converted lists its tables and finds its rows.
#include "app/map/jetdatabase.h"

#include "tests/app/SearchBarFixture.h"

#include "engine/stringutil.h"

#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace {

using Texts = std::vector<std::string>;

class JetMapTest : public SearchBarTest {
protected:
    void TearDown() override
    {
        SearchBarTest::TearDown();
        SetConfigFolder("");
    }

    // Gives the map a Jet database: a copy of the sample, or `bytes`. The
    // samples hold no attribute tables, so the map's layers name none of
    // theirs, unless `table` names one.
    std::string UseJetDatabase(const std::string& bytes = {}, const char* table = "")
    {
        m_jet = m_dir.Write("Attributes.mdb", bytes.empty() ? Sample("testV1997.mdb") : bytes);
        SetFieldText(m_map.record.szDatabase, m_jet.c_str());
        for (MAP_LAYER_ENTRY& entry : m_map.entries)
            SetFieldText(entry.szTable, table);
        return m_jet;
    }
    std::string Question() const
    {
        return m_jet + " is a Jet database. Convert it into " + Converted() + " and open the map with it?";
    }
    std::string Converted() const { return m_dir.File("Attributes.db"); }
    static std::string Sample(const char* name)
    {
        return TempDir::Read(std::string(TOVRIN_SOURCE_DIR "/tests/data/jet/") + name);
    }

    std::string m_jet;
};

TEST_F(JetMapTest, YesConvertsTheJetFileBesideItAndTheSearchFindsItsRows)
{
    const std::string jet = TempDir::Read(UseJetDatabase());
    ModalHook::QueueMessageBoxAnswer(IDYES);
    Open();
    EXPECT_EQ(LastMessage(), Question());
    EXPECT_EQ(Tables(), (Texts{"Table1", "Table2", "Table3", "Table4"}));
    // Fields by position: id "A", key "B", name "C" (a byte, shown in hex), district "D".
    EXPECT_EQ(Results(), (Texts{"0x00 | 0", "0x02 | 222"}));
    Type("hij");
    EXPECT_EQ(Results(), (Texts{"0x02 | 222"}));

    EXPECT_EQ(TempDir::Read(m_jet), jet) << "the Jet file is only read";
    EXPECT_TRUE(std::filesystem::exists(Converted()));
    EXPECT_EQ(m_doc->GetAttributeDatabasePath(), m_dir.File("Attributes.db").c_str());
    EXPECT_EQ(TempDir::Read(m_listPath), MapListBytes({m_map})) << "the new path stays in memory until a save";
    EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(JetMapTest, NoOpensTheMapWithoutADatabaseAndWritesNothing)
{
    UseJetDatabase();
    ModalHook::QueueMessageBoxAnswer(IDNO);
    Open();
    EXPECT_EQ(LastMessage(), Question());
    EXPECT_EQ(OutBar().GetMapDatabase(), nullptr);
    EXPECT_EQ(Tables(), Texts{});
    EXPECT_FALSE(std::filesystem::exists(Converted()));
    EXPECT_EQ(m_doc->GetAttributeDatabasePath(), m_jet.c_str());
}

TEST_F(JetMapTest, AConvertedDatabaseBesideTheJetFileIsUsedWithoutAsking)
{
    UseJetDatabase();
    ModalHook::QueueMessageBoxAnswer(IDYES);
    Open();
    Close();
    ModalHook::Reset();
    Open();
    EXPECT_EQ(LastMessage(), "");
    EXPECT_EQ(Results(), (Texts{"0x00 | 0", "0x02 | 222"}));
}

// A converted file older than its Jet file may lack the Jet file's newer
// rows: the map asks whether to convert again. The converted file here has
// lost Table1's rows, which a new conversion brings back.
TEST_F(JetMapTest, AJetFileChangedSinceItsConversionIsOfferedForConvertingAgain)
{
    UseJetDatabase();
    ModalHook::QueueMessageBoxAnswer(IDYES);
    Open();
    Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Converted().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM Table1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::filesystem::last_write_time(Converted(), std::filesystem::last_write_time(m_jet) - std::chrono::hours(1));
    const std::string again = m_jet + " has changed since it was converted into " + Converted() +
                              ". Convert it again, replacing " + Converted() +
                              " and the changes made in it, and open the map with it?";
    const struct {
        int answer;
        Texts results;
    } rows[] = {
        {IDNO, Texts{}},
        {IDYES, Texts{"0x00 | 0", "0x02 | 222"}},
    };
    for (const auto& row : rows) {
        ModalHook::Reset();
        ModalHook::QueueMessageBoxAnswer(row.answer);
        Open();
        EXPECT_EQ(LastMessage(), again) << row.answer;
        EXPECT_EQ(Results(), row.results) << row.answer;
        Close();
    }
    ModalHook::Reset();
    Open();
    EXPECT_EQ(LastMessage(), "") << "converted again, the file is newer than the Jet file";
}

// The file a Jet database became is checked as any map's database: the map
// names what is wrong with it and then takes no rows. Both cases: the
// conversion made now, whose tables lack the graphic ids the layers need, and
// an earlier conversion damaged since.
TEST_F(JetMapTest, TheConvertedDatabaseIsCheckedAsAnyOther)
{
    struct Case {
        const char* name;
        bool damagedEarlierConversion;
        const char* problem;
    };
    for (const Case& c : {Case{"converted now", false, "does not fit the map: the table \"Table1\" lacks"},
                          Case{"converted earlier, damaged since", true, "The file is not an attribute database."}}) {
        UseJetDatabase({}, "Table1");
        if (c.damagedEarlierConversion) {
            m_dir.Write("Attributes.db", std::string(4096, 'x'));
            std::filesystem::last_write_time(Converted(),
                                             std::filesystem::last_write_time(m_jet) + std::chrono::hours(1));
        } else {
            std::filesystem::remove(Converted());
            ModalHook::QueueMessageBoxAnswer(IDYES);
        }
        Open();
        EXPECT_EQ(m_doc->GetAttributeDatabasePath(), Converted().c_str()) << c.name;
        EXPECT_EQ(LastMessage().rfind(Converted() + "\n", 0), 0u) << c.name << ": " << LastMessage();
        EXPECT_NE(LastMessage().find(c.problem), std::string::npos) << c.name << ": " << LastMessage();
        EXPECT_NE(m_doc->AttributeRowsRefusal().str().find(c.problem), std::string::npos) << c.name;
        Close();
        m_doc.reset();
        ModalHook::Reset();
    }
}

TEST_F(JetMapTest, ADamagedJetFileIsReportedByNameAndNothingIsWritten)
{
    UseJetDatabase(Sample("testV1997.mdb").substr(0, 2048 * 5));
    ModalHook::QueueMessageBoxAnswer(IDYES);
    Open();
    ASSERT_EQ(ModalHook::Shown().size(), 2u);
    EXPECT_EQ(ModalHook::Shown()[0].text, Question());
    EXPECT_NE(LastMessage().find(m_jet), std::string::npos) << LastMessage();
    EXPECT_EQ(OutBar().GetMapDatabase(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Converted()));
}

TEST_F(JetMapTest, TheProgramSettingsNameTheCodePageOfJet4Texts)
{
    SetConfigFolder(m_dir.File("config"));
    std::filesystem::create_directories(m_dir.File("config"));
    m_dir.Write("config/Tovrin.ini", "[database]\r\nJetCodePage=850\r\n");
    UseJetDatabase(Sample("test2V2000.mdb"));
    ModalHook::QueueMessageBoxAnswer(IDYES);
    Open();
    ASSERT_NE(OutBar().GetMapDatabase(), nullptr);
    CDaoRecordset rs(OutBar().GetMapDatabase());
    rs.Open(dbOpenDynaset, "SELECT PROJ_OPT_CURRENCY_SYMBOL FROM MSP_PROJECTS");
    const COleVariant symbol = rs.GetFieldValue(0);
    ASSERT_EQ(symbol.vt, VT_BSTR);
    EXPECT_EQ(std::string(symbol.bstrVal, SysStringByteLen(symbol.bstrVal)), "\x9c")
        << "the pound sign of code page 850";
}

} // namespace
