/*
 * Checks how a database file is opened and how its tables and fields are listed. The tests write
 * files into a temporary folder, either raw bytes that must be refused or a real database built by
 * CreateAttributeDatabase, and then open them through CDaoDatabase. Table definitions are read
 * through the open database and are closed along with it.
 */
#include "platform/dao/CDaoDatabase.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoTableDef.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The message of the exception that opening `path` throws; empty when it opens.
std::string OpenFailure(const std::string& path)
{
    CDaoDatabase db;
    try {
        db.Open(path.c_str());
    } catch (const CDaoException& e) {
        // A failed Open must leave the object closed, not half open, whatever the reason for the
        // failure.
        EXPECT_FALSE(db.IsOpen());
        return e.m_pErrorInfo->m_strDescription.str();
    }
    return {};
}

TEST(CDaoDatabase, RefusesWhatIsNoDatabaseNamingTheFile)
{
    TempDir dir;
    std::string missing = dir.File("missing.mdb");
    EXPECT_NE(OpenFailure(missing).find("Could not find file '" + missing + "'"), std::string::npos);

    // The length is given because the header holds NUL bytes, at which a plain C string would end:
    // 4 bytes, the 15 letters and spaces of the name and a closing NUL make 20.
    std::string jet = dir.Write("old.mdb", std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(2000, '\0'));
    std::string jetMessage = OpenFailure(jet);
    EXPECT_NE(jetMessage.find(jet), std::string::npos) << jetMessage;
    EXPECT_NE(jetMessage.find("Jet files must be converted"), std::string::npos) << jetMessage;

    std::string text = dir.Write("notes.mdb", "These are notes, not a database; they run past one hundred bytes "
                                              "so that only the header can tell what the file is.");
    EXPECT_NE(OpenFailure(text).find("Unrecognized database format '" + text + "'"), std::string::npos);

    // The right header over garbage: the engine's failure still names the file.
    std::string damaged = dir.Write("damaged.db", std::string("SQLite format 3\0", 16) + std::string(4096, '\xee'));
    EXPECT_NE(OpenFailure(damaged).find(damaged), std::string::npos);

    EXPECT_FALSE(std::filesystem::exists(missing)) << "opening never creates a file";
}

// A map's database path is stored the Windows way: relocation writes the map's
// folder, a backslash and the file name, in any letter case.
TEST(CDaoDatabase, OpensTheFileAStoredWindowsPathNames)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("city"));
    CreateAttributeDatabase(dir.File("city/city.db"), {AttributeTable("Streets")});
    CDaoDatabase db;
    // The stored file is city/city.db, so the separators as well as the letter case of both the
    // folder and the file name have to be resolved.
    db.Open((dir.Path() + "\\City\\CITY.DB").c_str());
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetTableDefCount(), 1);
}

TEST(CDaoDatabase, ListsTablesInCaseInsensitiveOrderWithAttributes)
{
    TempDir dir;
    FixtureTable hidden = AttributeTable("Hidden");
    hidden.attributes = 0x1;
    FixtureTable system = AttributeTable("Internal");
    // The listing below expects plain dbSystemObject for this table, although a high bit is set
    // here too.
    system.attributes = static_cast<long>(0x80000002);
    std::string path = dir.File("map.db");
    CreateAttributeDatabase(path, {AttributeTable("streets"), AttributeTable("Parks"), AttributeTable("VEMORA_LINK_TABLE"),
                                   hidden, system, AttributeTable("banks")});

    CDaoDatabase db;
    db.Open(path.c_str());
    std::vector<std::pair<std::string, LONG>> listed;
    for (short i = 0; i < db.GetTableDefCount(); ++i) {
        CDaoTableDefInfo info;
        db.GetTableDefInfo(i, info);
        listed.emplace_back(info.m_strName.str(), info.m_lAttributes);
    }
    // Sorting by byte value would put the capitals first and "banks" near the end.
    // MSysTableAttributes is not among the six tables passed in; it comes with the created
    // database and makes the count seven.
    std::vector<std::pair<std::string, LONG>> expected = {
        {"banks", 0},  {"Hidden", dbHiddenObject}, {"Internal", dbSystemObject}, {"MSysTableAttributes", dbSystemObject},
        {"Parks", 0},  {"streets", 0},             {"VEMORA_LINK_TABLE", 0},
    };
    EXPECT_EQ(listed, expected);

    CDaoTableDefInfo byName;
    db.GetTableDefInfo("STREETS", byName);
    EXPECT_STREQ(byName.m_strName, "streets");
    // Seven tables have the indexes 0 to 6, so 7 is the first one out of range.
    EXPECT_THROW(db.GetTableDefInfo(7, byName), CDaoException);
    EXPECT_THROW(db.GetTableDefInfo("rivers", byName), CDaoException);
}

TEST(CDaoDatabase, TableDefinitionGivesFieldsInDeclaredOrder)
{
    TempDir dir;
    std::string path = dir.File("map.db");
    CreateAttributeDatabase(path, {AttributeTable("Banks", {{"Picture", "TEXT(80)"}, {"Note", "LONGTEXT"}, {"Rate", "DOUBLE"}})});
    CDaoDatabase db;
    db.Open(path.c_str());
    CDaoTableDef def(&db);
    def.Open("banks");
    EXPECT_STREQ(def.GetName(), "Banks");
    // AttributeTable puts its four standard fields before the three given here, which makes seven.
    ASSERT_EQ(def.GetFieldCount(), 7);
    const char* names[] = {"VemOra_GraphicID", "Key", "Name", "District", "Picture", "Note", "Rate"};
    const SHORT types[] = {dbLong, dbText, dbText, dbText, dbText, dbMemo, dbDouble};
    for (int i = 0; i < 7; ++i) {
        CDaoFieldInfo info;
        def.GetFieldInfo(i, info);
        EXPECT_STREQ(info.m_strName, names[i]);
        EXPECT_EQ(info.m_nType, types[i]) << names[i];
        EXPECT_EQ(info.m_nOrdinalPosition, i);
    }
    CDaoFieldInfo picture;
    def.GetFieldInfo("PICTURE", picture);
    // The size comes from the declared TEXT(80), not from stored data, as the table has no rows.
    EXPECT_EQ(picture.m_lSize, 80);
    EXPECT_THROW(def.GetFieldInfo(7, picture), CDaoException);

    CDaoTableDef none(&db);
    EXPECT_THROW(none.Open("Rivers"), CDaoException);
    EXPECT_FALSE(none.IsOpen());
    // def is still open at this point, so the close has to reach an object that the caller still
    // holds.
    db.Close();
    EXPECT_FALSE(def.IsOpen()) << "closing the database closes its table definitions";
}

} // namespace
