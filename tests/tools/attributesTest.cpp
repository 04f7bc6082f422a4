/*
 * Writes attribute tables to a database file and reads them back through the DAO classes, so that
 * names, order, types and bytes are checked as a reader meets them. TwoTables supplies the rows,
 * and each test works in a TempDir of its own. One test goes beneath DAO to the SQLite handle,
 * records the statements that the search causes and asks the engine for their query plans. The
 * last two check refused writes: an existing file keeps its content, and a write that fails leaves
 * nothing at the path.
 */
#include "tools/attributes.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/SqliteConnection.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace {

// Takes the length from SysStringByteLen, not from a terminating null, so every byte of the string
// is compared. A variant of another type, such as VT_NULL, gives "<not text>" and the comparison
// fails without bstrVal being read.
std::string Text(const COleVariant& v)
{
    return v.vt == VT_BSTR ? std::string(v.bstrVal, SysStringByteLen(v.bstrVal)) : "<not text>";
}

// Streets comes before Places here, so name order on reading cannot be the order of writing. A
// row's last list follows the declared columns; the true flag on Places adds Picture and Media
// after them, hence three values for one declared column.
std::vector<AttributeTable> TwoTables()
{
    AttributeTable streets{"Streets", {{"Kind", "TEXT(50)"}, {"Length", "DOUBLE"}}, false, {}};
    streets.rows.push_back({9, "Duong", "\xd1\xf6\xf4\xf8ng", AttributeValue(), {"residential", AttributeValue::Double(12.5)}});
    streets.rows.push_back({13, AttributeValue(), AttributeValue(), AttributeValue(), {"footway", AttributeValue::Double(3.0)}});
    AttributeTable places{"Places", {{"Kind", "TEXT(50)"}}, true, {}};
    places.rows.push_back({4, "Brunnsparken", "Brunnsparken", "Centrum", {"square", AttributeValue(), "park.mp4"}});
    return {streets, places};
}

// The database opens through the program's DAO classes with its tables in
// name order, its fields by position, and rows found by seeking the
// graphic-id index under the program's name for it.
TEST(WriteAttributeDatabase, OpensThroughTheDaoClasses)
{
    TempDir dir;
    const std::string path = dir.File("map.db");
    std::string error;
    ASSERT_TRUE(WriteAttributeDatabase(path, TwoTables(), error)) << error;

    CDaoDatabase db;
    db.Open(path.c_str());
    ASSERT_EQ(db.GetTableDefCount(), 2);
    CDaoTableDefInfo info;
    db.GetTableDefInfo(0, info);
    EXPECT_STREQ(info.m_strName, "Places");
    db.GetTableDefInfo(1, info);
    EXPECT_STREQ(info.m_strName, "Streets");
    EXPECT_EQ(info.m_lAttributes, 0);

    CDaoTableDef def(&db);
    def.Open("Places");
    const char* const placeFields[] = {"VemOra_GraphicID", "Key", "Name", "District", "Kind", "Picture", "Media"};
    ASSERT_EQ(def.GetFieldCount(), 7);
    for (int i = 0; i < 7; ++i) {
        CDaoFieldInfo field;
        def.GetFieldInfo(i, field);
        EXPECT_STREQ(field.m_strName, placeFields[i]);
    }
    CDaoFieldInfo idField;
    def.GetFieldInfo(0, idField);
    EXPECT_EQ(idField.m_nType, dbLong);

    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, "Streets");
    // The index name is spelled VemORA, the field name VemOra. Seek needs a table-type recordset
    // whose index has been set first.
    rs.SetCurrentIndex("VemORA_GraphicID");
    COleVariant key(static_cast<LONG>(9));
    ASSERT_TRUE(rs.Seek("=", &key));
    EXPECT_EQ(Text(rs.GetFieldValue(1)), "Duong");
    EXPECT_EQ(Text(rs.GetFieldValue(2)), "\xd1\xf6\xf4\xf8ng");   // every byte kept
    EXPECT_EQ(rs.GetFieldValue(3).vt, VT_NULL);
    EXPECT_EQ(Text(rs.GetFieldValue(4)), "residential");
    EXPECT_EQ(rs.GetFieldValue(5).dblVal, 12.5);
    key = static_cast<LONG>(13);
    ASSERT_TRUE(rs.Seek("=", &key));
    EXPECT_EQ(rs.GetFieldValue(1).vt, VT_NULL);
    rs.Close();

    // The search's own query: the rows whose key is like the pattern.
    CDaoRecordset search(&db);
    // In Jet's LIKE a * stands for any run of characters, so *park* finds the key Brunnsparken.
    search.Open(dbOpenDynaset, "SELECT [VemOra_GraphicID], [Key], [Name], [District] FROM [Places] WHERE [Key] LIKE '*park*' ORDER BY [Name]");
    ASSERT_FALSE(search.IsEOF());
    EXPECT_EQ(search.GetFieldValue(0).lVal, 4);
    EXPECT_EQ(Text(search.GetFieldValue(3)), "Centrum");
    search.Close();
    CDaoRecordset media(&db);
    media.Open(dbOpenDynaset, "SELECT * FROM [Places] WHERE [VemOra_GraphicID]=4");
    EXPECT_EQ(media.GetFieldValue(5).vt, VT_NULL);
    EXPECT_EQ(Text(media.GetFieldValue(6)), "park.mp4");
}

// The search form lists a table's rows in name order. The database hands
// them over in that order through an index on the name, so a table of
// hundreds of thousands of rows shows its first rows without all of them
// being sorted first.
TEST(WriteAttributeDatabase, TheSearchReadsRowsInNameOrderWithoutSorting)
{
    TempDir dir;
    const std::string path = dir.File("map.db");
    std::string error;
    ASSERT_TRUE(WriteAttributeDatabase(path, TwoTables(), error)) << error;

    CDaoDatabase db;
    db.Open(path.c_str());
    sqlite3* handle = db.GetConnection()->Handle();
    std::vector<std::string> statements;
    // The callback is a plain C function pointer, so the lambda captures nothing and the vector
    // travels as the context pointer. sqlite3_sql gives the text with its ? still unfilled.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            static_cast<std::vector<std::string>*>(context)->push_back(
                sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        },
        &statements);
    for (const char* table : {"Streets", "Places"}) {
        CDaoRecordset search(&db);
        search.Open(dbOpenForwardOnly,
                    (std::string("SELECT [VemOra_GraphicID], [Key], [Name], [District] FROM [") + table +
                     "] WHERE [Key] LIKE ? ORDER BY [Name]")
                        .c_str(),
                    {COleVariant("**")});
        search.Close();
    }
    // Tracing must end before the plans are run: the callback would otherwise append to statements
    // while the loop below walks it, which can invalidate the loop's iterators.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);

    int ordered = 0;
    for (const std::string& sql : statements) {
        if (sql.find("jetlike") == std::string::npos)
            continue; // the database classes' own look-ups
        ++ordered;
        sqlite3_stmt* plan = nullptr;
        // The ? can stay unbound, since EXPLAIN QUERY PLAN describes the search without running
        // it. Column 3 of each row holds the readable step.
        ASSERT_EQ(sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr), SQLITE_OK)
            << sqlite3_errmsg(handle);
        std::string steps;
        while (sqlite3_step(plan) == SQLITE_ROW)
            steps += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + "; ";
        sqlite3_finalize(plan);
        // SQLite reports a sort as USE TEMP B-TREE FOR ORDER BY. An index holding all the selected
        // columns would be reported as USING COVERING INDEX and fail the second check.
        EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << steps;
        EXPECT_NE(steps.find("USING INDEX"), std::string::npos) << sql << "\n" << steps;
    }
    // One search for each table; without this count the test would pass even if no statement
    // contained jetlike.
    EXPECT_EQ(ordered, 2);
}

TEST(WriteAttributeDatabase, NeverWritesOverAFile)
{
    TempDir dir;
    const std::string path = dir.Write("map.db", "old");
    std::string error;
    EXPECT_FALSE(WriteAttributeDatabase(path, TwoTables(), error));
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    EXPECT_EQ(TempDir::Read(path), "old");
}

TEST(WriteAttributeDatabase, AFailureLeavesNoFile)
{
    TempDir dir;
    const std::string path = dir.File("map.db");
    std::vector<AttributeTable> tables = TwoTables();
    // Differs from tables[0], Streets, only in case, which SQLite ignores in table names.
    tables[1].name = "streets";   // the engine refuses a second table of the same name
    std::string error;
    EXPECT_FALSE(WriteAttributeDatabase(path, tables, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
