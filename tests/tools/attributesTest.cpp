#include "tools/attributes.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string Text(const COleVariant& v)
{
    return v.vt == VT_BSTR ? std::string(v.bstrVal, SysStringByteLen(v.bstrVal)) : "<not text>";
}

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
    tables[1].name = "streets";   // the engine refuses a second table of the same name
    std::string error;
    EXPECT_FALSE(WriteAttributeDatabase(path, tables, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
