/*
 * Exercises recordsets over a SQLite file: queries in the engine's own SQL dialect, typed field
 * reads, forward-only reading, appending, deleting and index seeks. The fixture's Make writes a
 * database file and opens m_db on it, so it has to run before a recordset is opened on m_db.
 * ErrorOf turns a thrown exception into its engine error number, and Shown and Text turn a field
 * value into text that can be compared. Some tests also look at the file from outside, through
 * ReadStoredRows or a second database object.
 */
#include "platform/dao/CDaoRecordset.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/SqliteConnection.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

using Texts = std::vector<std::string>;

// The engine error number of what `action` throws; 0 when it throws nothing.
template <typename Action>
LONG ErrorOf(Action action)
{
    try {
        action();
    } catch (const CDaoException& e) {
        return e.m_pErrorInfo->m_lErrorCode;
    }
    return 0;
}

// Takes the length from the string itself instead of searching for a NUL, so text with a NUL
// inside is compared whole. A value of another type fails the test and gives an empty string.
std::string Text(const COleVariant& v)
{
    EXPECT_EQ(v.vt, VT_BSTR);
    return v.vt == VT_BSTR ? std::string(v.bstrVal, SysStringByteLen(v.bstrVal)) : std::string();
}

// The display of the tags whose formats the value display fixes.
std::string Shown(const COleVariant& v)
{
    // Stays "?" for tags without a case below, such as currency, dates and byte arrays; tests that
    // compare those have to look at the value itself.
    char text[64] = "?";
    switch (v.vt) {
    case VT_NULL: return "NULL";
    case VT_I2: std::snprintf(text, sizeof text, "%hd", v.iVal); break;
    case VT_I4: std::snprintf(text, sizeof text, "%d", v.lVal); break;
    case VT_R4: std::snprintf(text, sizeof text, "%f", static_cast<double>(v.fltVal)); break;
    case VT_R8: std::snprintf(text, sizeof text, "%f", v.dblVal); break;
    case VT_UI1: std::snprintf(text, sizeof text, "0x%02hX", static_cast<unsigned short>(v.bVal)); break;
    case VT_BOOL: return v.boolVal ? "TRUE" : "FALSE";
    // Converted as a C string, so the display ends at the first NUL; Text gives the full bytes.
    case VT_BSTR: return v.bstrVal;
    }
    return text;
}

// Holds one temporary folder and one open database for a test. Members are destroyed in reverse
// order, so m_db goes before m_dir and the database is not left open on a folder whose owner is
// already gone.
class Recordsets : public ::testing::Test {
protected:
    void Make(const std::vector<FixtureTable>& tables)
    {
        m_path = m_dir.File("map.db");
        // The file has to exist before Open, which does not create one.
        CreateAttributeDatabase(m_path, tables);
        m_db.Open(m_path.c_str());
    }

    static FixtureTable Banks()
    {
        // The rows differ on purpose: a quote in a key, a missing key, a missing district, and
        // tone bytes 0xD8 and 0xF8 that differ only in case. Tests count on these ids and on four
        // of the five rows having a key.
        return AttributeTable("Banks")
            .Row({1, "acb", "ACB", "Q1"})
            .Row({2, "bidv", "bidv", "Q3"})
            .Row({3, "o'brien", "O'Brien", nullptr})
            .Row({4, nullptr, "No key", "Q5"})
            .Row({5, "ngan ha\xd8ng", "Nga\xf8n ha\xd8ng", "Q1"});
    }

    // The search form's query: four fields, the key between stars, by name.
    Texts Search(const std::string& key)
    {
        // Each quote is doubled so that it does not end the SQL literal: o'b becomes o''b and the
        // pattern reads '*o''b*'.
        std::string quoted;
        for (char c : key)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        std::string sql = "SELECT [VemOra_GraphicID], [Key], [Name], [District] FROM [Banks] WHERE [Key] LIKE '*" +
                          quoted + "*' ORDER BY [Name]";
        CDaoRecordset rs(&m_db);
        rs.Open(dbOpenDynaset, sql.c_str());
        Texts names;
        for (; !rs.IsEOF(); rs.MoveNext())
            names.push_back(Shown(rs.GetFieldValue(2)));
        return names;
    }

    // A field of every type; the second row holds what its types cannot.
    static FixtureTable Types()
    {
        FixtureTable types;
        types.name = "Types";
        types.fields = {{"B", "BIT"},      {"Y", "BYTE"},     {"S", "SHORT"},      {"L", "LONG"},
                        {"F", "SINGLE"},   {"D", "DOUBLE"},   {"C", "CURRENCY"},   {"T", "DATETIME"},
                        {"X", "TEXT(20)"}, {"M", "LONGTEXT"}, {"G", "LONGBINARY"}, {"U", ""}};
        // Values that fit their fields. The last field, U, has no declared type, so its tag can
        // come only from the value stored in it.
        types.Row({1, 200, -5, 123456, 1.5, 2, 12.3456, 45000.25, "text", "memo", FixtureValue::Bytes("\x01\x02"), 7});
        // 300 is too large for a byte, 70000 for a 16-bit integer, and "abc" is no number at all.
        // SQLite stores such values regardless of the declared type.
        types.Row({nullptr, 300, 70000, "abc", nullptr, nullptr, nullptr, nullptr, 12, nullptr, nullptr, "u"});
        return types;
    }

    TempDir m_dir;
    std::string m_path;
    CDaoDatabase m_db;
};

TEST_F(Recordsets, FieldsTakeTheVariantTypesOfTheirDeclaredTypes)
{
    Make({Types()});

    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Types]");
    ASSERT_EQ(rs.GetFieldCount(), 12);
    // Listed in the order of the fields in Types; the last tag is VT_I4 because the untyped field
    // holds the integer 7 in the first row.
    const VARTYPE tags[] = {VT_BOOL, VT_UI1, VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_BSTR, VT_ARRAY | VT_UI1, VT_I4};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rs.GetFieldValue(i).vt, tags[i]) << "field " << i;
    EXPECT_EQ(Shown(rs.GetFieldValue("D")), "2.000000") << "a Double 2 stays a double";
    EXPECT_EQ(Shown(rs.GetFieldValue("F")), "1.500000");
    EXPECT_EQ(Shown(rs.GetFieldValue("S")), "-5");
    EXPECT_EQ(Shown(rs.GetFieldValue("Y")), "0xC8");
    EXPECT_EQ(Shown(rs.GetFieldValue("B")), "TRUE");
    // Currency is an integer count of ten-thousandths, so 12.3456 is held as 123456.
    EXPECT_EQ(rs.GetFieldValue("C").cyVal.int64, 123456);
    EXPECT_EQ(rs.GetFieldValue("T").date, 45000.25);

    // Values their field type cannot hold read as what was stored.
    rs.MoveNext();
    // A null stays null even in a yes/no field and does not turn into FALSE.
    EXPECT_EQ(rs.GetFieldValue("B").vt, VT_NULL);
    EXPECT_EQ(Shown(rs.GetFieldValue("Y")), "300");
    EXPECT_EQ(Shown(rs.GetFieldValue("S")), "70000");
    EXPECT_EQ(Shown(rs.GetFieldValue("L")), "abc");
    EXPECT_EQ(Shown(rs.GetFieldValue("X")), "12");
    EXPECT_EQ(Shown(rs.GetFieldValue("U")), "u");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // After the last record there is no current one, so reading and moving on both fail with 3021
    // instead of giving an old value.
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue(0); }), 3021);
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), 3021);
}

TEST_F(Recordsets, TextIsKeptByteForByte)
{
    FixtureTable notes;
    notes.name = "Notes";
    notes.fields = {{"Id", "LONG"}, {"Short", "TEXT(255)"}, {"Long", "LONGTEXT"}, {"Memo", "MEMO"}};
    Make({notes});
    std::string all;
    // Starts at 1 because the text is passed as a C string below, which a NUL would cut short.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);

    CDaoRecordset add(&m_db);
    add.Open(dbOpenDynaset, "SELECT * FROM [Notes]", dbAppendOnly);
    for (const char* memo : {all.c_str(), "0012"}) {
        add.AddNew();
        // The length serves as the id: 255 for the long text and 4 for "0012", which is how the
        // two queries below tell the rows apart.
        add.SetFieldValue("Id", COleVariant(static_cast<LONG>(std::strlen(memo))));
        add.SetFieldValue("Short", memo);
        add.SetFieldValue("Long", memo);
        add.SetFieldValue("Memo", memo); // numeric affinity: kept as bytes, not as the number 12
        add.Update();
    }

    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Notes] WHERE [Id] > 4");
    for (const char* field : {"Short", "Long", "Memo"})
        EXPECT_EQ(Text(rs.GetFieldValue(field)), all) << field;
    CDaoRecordset small(&m_db);
    small.Open(dbOpenDynaset, "SELECT [Memo] FROM [Notes] WHERE [Id] = 4");
    EXPECT_EQ(Text(small.GetFieldValue(0)), "0012");

    // Another program reads each byte as the character of the same value.
    auto stored = ReadStoredRows(m_path, "SELECT substr(Short, 224, 2) FROM Notes WHERE Id > 4");
    // Byte values start at 1 and so do substr positions, so position 224 holds byte 0xE0. The two
    // characters come back in UTF-8 as C3 A0 and C3 A1.
    EXPECT_EQ(stored, (std::vector<Texts>{{"\xc3\xa0\xc3\xa1"}}));
}

TEST_F(Recordsets, SearchFollowsTheEnginesLikePatterns)
{
    Make({Banks()});
    // An empty key gives the pattern '**', which matches any text but not null, so row 4 is left
    // out.
    EXPECT_EQ(Search(""), (Texts{"ACB", "bidv", "Nga\xf8n ha\xd8ng", "O'Brien"}))
        << "every row with a key, by name without regard to case";
    EXPECT_EQ(Search("o'b"), (Texts{"O'Brien"})) << "a quote is searched literally";
    // The question mark stands for exactly one character, here the "i" of bidv.
    EXPECT_EQ(Search("B?DV"), (Texts{"bidv"}));
    EXPECT_EQ(Search("[ab]c"), (Texts{"ACB"}));
    EXPECT_EQ(Search("HA\xf8"), (Texts{"Nga\xf8n ha\xd8ng"})) << "VNI tone bytes fold like their letters";
    // The percent sign is SQLite's own wildcard but an ordinary character in this dialect, and no
    // key contains one. Were it passed through, every row with a key would match.
    EXPECT_EQ(Search("%"), (Texts{}));
    EXPECT_EQ(ErrorOf([&] { Search("[a"); }), 3000) << "an unclosed bracket fails the query";
}

TEST_F(Recordsets, ValuesGivenBesideTheStatementAreMatchedAsTheyStand)
{
    Make({Banks()});
    // Runs a statement with its values and collects the names in order, so one comparison checks
    // both the rows found and their sequence.
    auto names = [&](const char* sql, std::vector<COleVariant> values) {
        CDaoRecordset rs(&m_db);
        rs.Open(dbOpenDynaset, sql, values);
        Texts out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out.push_back(Shown(rs.GetFieldValue("Name")));
        return out;
    };
    const char* search = "SELECT [VemOra_GraphicID], [Key], [Name], [District] FROM [Banks] WHERE [Key] LIKE ? ORDER BY [Name]";
    EXPECT_EQ(names(search, {COleVariant("*o'b*")}), (Texts{"O'Brien"}));
    EXPECT_EQ(names(search, {COleVariant("*[ab]c*")}), (Texts{"ACB"})) << "the value keeps its pattern meaning";
    // A value shaped to end the pattern and add a condition is only a pattern.
    EXPECT_EQ(names(search, {COleVariant("*' OR [Key] LIKE '*")}), (Texts{}));
    // Rows 1 and 5 are in district Q1; the id must also be above 1, which leaves row 5. The values
    // are taken in the order of the question marks.
    EXPECT_EQ(names("SELECT * FROM [Banks] WHERE [District] = ? AND [VemOra_GraphicID] > ?",
                    {COleVariant("q1"), COleVariant(static_cast<LONG>(1))}),
              (Texts{"Nga\xf8n ha\xd8ng"}))
        << "text compares without regard to case, numbers as numbers";

    CDaoRecordset rs(&m_db);
    EXPECT_NE(ErrorOf([&] { rs.Open(dbOpenDynaset, search, {}); }), 0) << "a ? without its value";
    EXPECT_NE(ErrorOf([&] { rs.Open(dbOpenDynaset, search, {COleVariant("a"), COleVariant("b")}); }), 0)
        << "a value without its ?";
    EXPECT_NE(ErrorOf([&] { rs.Open(dbOpenDynaset, "SELECT * FROM [Banks] WHERE [Key] LIKE '?'", {COleVariant("a")}); }), 0)
        << "a ? inside a quoted literal is a character";
    // Opening a table by name has no statement in which a value could stand, so a value given with
    // it is refused.
    EXPECT_NE(ErrorOf([&] { rs.Open(dbOpenTable, "Banks", {COleVariant("a")}); }), 0);
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(Recordsets, AForwardOnlyRecordsetReadsTheDynasetsRecordsInItsOrderAndChangesNothing)
{
    // The added row's name "acb" equals "ACB" when case is ignored, which gives the ordering a tie
    // to settle.
    Make({Banks().Row({6, "acb 2", "acb", "Q2"})});
    const char* search = "SELECT [VemOra_GraphicID], [Key], [Name], [District] FROM [Banks] WHERE [Key] LIKE ? ORDER BY [Name]";
    auto rows = [&](int type, const char* key) {
        CDaoRecordset rs(&m_db);
        rs.Open(type, search, {COleVariant(key)});
        Texts out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out.push_back(Shown(rs.GetFieldValue(0)) + " " + Shown(rs.GetFieldValue("Name")) + " " +
                          Shown(rs.GetFieldValue(3)));
        return out;
    };
    // The keys cover a pattern matching every key, a plain one, one with a bracket set, and one
    // that finds nothing, so that empty results are compared too.
    for (const char* key : {"**", "*b*", "*[ab]c*", "*zz*"})
        EXPECT_EQ(rows(dbOpenForwardOnly, key), rows(dbOpenDynaset, key)) << key;
    // Equal names keep the table's order.
    EXPECT_EQ(rows(dbOpenForwardOnly, "*acb*"), (Texts{"1 ACB Q1", "6 acb Q2"}));

    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenForwardOnly, search, {COleVariant("**")});
    EXPECT_FALSE(rs.IsBOF()) << "the first record is current";
    // The count covers the records reached so far, not the whole result: 1 after opening and 2
    // after one move. Code that needs the total cannot take it from here.
    EXPECT_EQ(rs.GetRecordCount(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.GetRecordCount(), 2);
    // Both changes must be refused with the same error; the next line makes sure that it is not
    // the 0 of no error.
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), ErrorOf([&] { rs.AddNew(); }));
    EXPECT_NE(ErrorOf([&] { rs.AddNew(); }), 0) << "a forward-only recordset is read-only";
    while (!rs.IsEOF())
        rs.MoveNext();
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), 3021);
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue(0); }), 3021);
    EXPECT_EQ(rows(dbOpenDynaset, "**").size(), 5u) << "nothing was deleted";

    CDaoRecordset none(&m_db);
    none.Open(dbOpenForwardOnly, search, {COleVariant("*zz*")});
    EXPECT_TRUE(none.IsEOF());
    EXPECT_TRUE(none.IsBOF());
    // This recordset is still open from the call above. When the new pattern fails, the earlier
    // result does not survive and the recordset ends up closed.
    EXPECT_EQ(ErrorOf([&] { none.Open(dbOpenForwardOnly, search, {COleVariant("[a")}); }), 3000);
    EXPECT_FALSE(none.IsOpen());
}

TEST_F(Recordsets, AForwardOnlyRecordReadsEveryFieldAsTheDynasetDoesInAnyOrder)
{
    Make({Types()});
    // Each field read after each other kind of field, forwards and backwards.
    auto values = [&](int type) {
        CDaoRecordset rs(&m_db);
        rs.Open(type, "SELECT * FROM [Types]");
        Texts out;
        for (; !rs.IsEOF(); rs.MoveNext())
            for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}) {
                // The index goes up to 11 and back to 0, so a field is also read after the ones
                // behind it and for a second time. A reader that could only step forward through a
                // record would give different values here.
                const COleVariant v = rs.GetFieldValue(i);
                // Shown gives only "?" for currency and dates, so their raw values are appended.
                // For the byte array just the tag is compared.
                out.push_back(std::to_string(v.vt) + " " + Shown(v) +
                              (v.vt == VT_CY ? " " + std::to_string(v.cyVal.int64) : "") +
                              (v.vt == VT_DATE ? " " + std::to_string(v.date) : ""));
            }
        return out;
    };
    EXPECT_EQ(values(dbOpenForwardOnly), values(dbOpenDynaset));
}

TEST_F(Recordsets, AFieldReadAsTextOrNumberIsWhatItsVariantHolds)
{
    // Every field type, values the types cannot hold, a real in a text
    // field, and a text of a NUL and bytes above 0x7F.
    FixtureTable types = Types();
    // Puts text into the number fields, a real into the text field X and bytes into U. The length
    // 4 keeps the NUL inside the memo text from ending it.
    types.Row({0, 1, 2, 3, "f", "d", "c", "t", 2.5, std::string("a\0\xd8\xff", 4), "g", FixtureValue::Bytes("b")});
    Make({types});
    auto texts = [&](int type) {
        CDaoRecordset rs(&m_db);
        rs.Open(type, "SELECT * FROM [Types]");
        Texts out;
        for (; !rs.IsEOF(); rs.MoveNext())
            for (int i = 0; i < rs.GetFieldCount(); ++i) {
                const COleVariant v = rs.GetFieldValue(i);
                // The preset text, like the preset -77 below, shows whether a read that returns
                // false leaves the caller's variable alone.
                CString text = "unchanged";
                const BOOL isText = rs.GetFieldText(i, text);
                EXPECT_EQ(isText, v.vt == VT_BSTR) << "field " << i;
                EXPECT_EQ(text.str(), isText ? Text(v) : "unchanged") << "field " << i;
                out.push_back(text.str());
                LONG number = -77;
                const BOOL isWhole = rs.GetFieldLong(i, number);
                // Only the three whole-number tags count as a number. Booleans, reals and currency
                // are refused, not rounded or converted.
                EXPECT_EQ(isWhole, v.vt == VT_UI1 || v.vt == VT_I2 || v.vt == VT_I4) << "field " << i;
                const LONG expected = v.vt == VT_UI1 ? v.bVal : v.vt == VT_I2 ? v.iVal : v.vt == VT_I4 ? v.lVal : -77;
                EXPECT_EQ(number, expected) << "field " << i;
                out.push_back(std::to_string(number));
            }
        return out;
    };
    // The checks inside compare the readers with the variant within one recordset; this one
    // compares the two kinds of recordset with each other.
    EXPECT_EQ(texts(dbOpenForwardOnly), texts(dbOpenDynaset));

    CDaoRecordset add(&m_db);
    add.Open(dbOpenDynaset, "SELECT * FROM [Types]");
    // From here on the reads see the record being added, not the current one: X is field 8, M is
    // field 9 and L is field 3.
    add.AddNew();
    add.SetFieldValue("X", COleVariant(static_cast<LONG>(7)));
    CString text;
    EXPECT_TRUE(add.GetFieldText(8, text));
    EXPECT_EQ(text, "7") << "a number set in a text field reads as text";
    EXPECT_FALSE(add.GetFieldText(9, text)) << "a field not set is null";
    add.SetFieldValue("L", COleVariant(static_cast<LONG>(-9)));
    LONG number = 0;
    EXPECT_TRUE(add.GetFieldLong(3, number));
    EXPECT_EQ(number, -9);
    EXPECT_FALSE(add.GetFieldLong(8, number)) << "a text field";
    EXPECT_EQ(ErrorOf([&] { add.GetFieldText(12, text); }), 3265);
}

// A field read up to a length gives a longer text's start and says it was
// cut, reading no more of the value from the file than that start; other
// values read whole, each field alone.
TEST_F(Recordsets, AFieldReadUpToALengthReadsOnlyItsStart)
{
    // Even with SQLite's largest pages of 65536 bytes this text spans more than 45 of them, so
    // reading it whole could not stay under the limit of 8 checked below.
    const std::string comment(3000000, 'x');
    const std::string marks(300, '\xf4'); // bytes stored as two characters each
    Make({AttributeTable("Places", {{"Comment", "TEXT(255)"}, {"Rank", "LONG"}})
              .Row({4, "a", "ACB", "Q1", comment, 7})
              .Row({8, "b", "BIDV", "Q2", marks, nullptr})
              .Row({12, "c", "VIB", "Q3", "open late", 9})});
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Places] ORDER BY [VemOra_GraphicID]");
    sqlite3* db = m_db.GetConnection()->Handle();
    int misses = 0, highest = 0;
    // The last argument 1 sets the counter back to zero, so the second call counts only the pages
    // missed by the two reads in between.
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
    COleVariant value;
    EXPECT_TRUE(rs.GetFieldValueUpTo(4, 255, value));
    EXPECT_EQ(Text(value), std::string(255, 'x'));
    // A length of 0 sets no limit: the whole name is given and nothing is reported as cut.
    EXPECT_FALSE(rs.GetFieldValueUpTo(2, 0, value));
    EXPECT_EQ(Text(value), "ACB");
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 0);
    EXPECT_LT(misses, 8) << "pages of the file read for the fields";
    // A field behind the long value is found past its pages, not by holding it.
    EXPECT_FALSE(rs.GetFieldValueUpTo(5, 255, value));
    // The number after the long comment is read whole; the length limit applies to text and has no
    // effect on it.
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 7);

    rs.MoveNext();
    EXPECT_TRUE(rs.GetFieldValueUpTo(4, 255, value));
    // The limit counts the bytes the caller gets, not those in the file: 255 marks are returned
    // although they take 510 bytes there.
    EXPECT_EQ(Text(value), marks.substr(0, 255));
    EXPECT_FALSE(rs.GetFieldValueUpTo(5, 255, value));
    EXPECT_EQ(value.vt, VT_NULL);
    rs.MoveNext();
    EXPECT_FALSE(rs.GetFieldValueUpTo(4, 255, value));
    EXPECT_EQ(Text(value), "open late");
    // The same nine-character text is reported as cut once the limit falls below its length.
    EXPECT_TRUE(rs.GetFieldValueUpTo(4, 4, value));
    EXPECT_EQ(Text(value), "open");
}

TEST_F(Recordsets, LookupByGraphicIdAndFieldsByName)
{
    Make({Banks()});
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Banks] WHERE [VemOra_GraphicID]=3");
    ASSERT_EQ(rs.GetRecordCount(), 1);
    EXPECT_EQ(Shown(rs.GetFieldValue("name")), "O'Brien");
    EXPECT_EQ(rs.GetFieldValue(3).vt, VT_NULL);
    CDaoFieldInfo info;
    rs.GetFieldInfo(2, info);
    EXPECT_STREQ(info.m_strName, "Name");
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue("Phone"); }), 3265);
    // The table has four fields, so index 4 is one past the last and gives the same error as an
    // unknown name.
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue(4); }), 3265);

    CDaoRecordset none(&m_db);
    // Lower-case keywords, a negative number and a closing semicolon are all accepted.
    none.Open(dbOpenDynaset, "select * from [Banks] where [VemOra_GraphicID] = -7;");
    EXPECT_EQ(none.GetRecordCount(), 0);
    // Without records both ends are reported at once, so a loop that tests only IsEOF never
    // starts.
    EXPECT_TRUE(none.IsEOF());
    EXPECT_TRUE(none.IsBOF());
}

TEST_F(Recordsets, NamesHoldingBracketsAndQuotesAreQuoted)
{
    FixtureTable bracket = AttributeTable("Bank]s");
    bracket.Row({1, "a", "In brackets", "Q1"});
    FixtureTable quoted = AttributeTable("Say \"hi\"; DROP TABLE Banks; --");
    // Field 2 is Name. It is renamed before Make, as the table is created with the names held at
    // that moment.
    quoted.fields[2].name = "Na\"me";
    quoted.Row({2, "b", "In quotes", "Q2"});
    Make({Banks(), bracket, quoted});

    CDaoRecordset rs(&m_db);
    // The name is Bank]s, so the first closing bracket belongs to it and only the second one ends
    // it.
    rs.Open(dbOpenDynaset, "SELECT * FROM [Bank]s] WHERE [VemOra_GraphicID]=1");
    EXPECT_EQ(Shown(rs.GetFieldValue(2)), "In brackets");
    CDaoRecordset other(&m_db);
    other.Open(dbOpenDynaset, "SELECT [Na\"me] FROM [Say \"hi\"; DROP TABLE Banks; --] ORDER BY [Na\"me]");
    EXPECT_EQ(Shown(other.GetFieldValue(0)), "In quotes");
    // Banks still gives its four rows with a key, so the DROP TABLE inside the other table's name
    // was treated as part of a name.
    EXPECT_EQ(Search(""), (Texts{"ACB", "bidv", "Nga\xf8n ha\xd8ng", "O'Brien"}));
}

TEST_F(Recordsets, StatementsOutsideTheSystemsShapesAreRefused)
{
    Make({Banks()});
    // Covers other statement kinds, a second statement, conditions joined by OR, a field compared
    // with a field, an open literal, a stray parenthesis, a function call, and unknown tables and
    // fields.
    const char* refused[] = {
        "DELETE FROM [Banks]",
        "SELECT * FROM [Banks]; DROP TABLE [Banks]",
        "SELECT * FROM [Banks] WHERE [Key] LIKE '*a*' OR 1=1",
        "SELECT * FROM [Banks] WHERE [Key] = [Name]",
        "SELECT * FROM [Banks] WHERE [Key] LIKE 'a",
        "SELECT * FROM [Banks] WHERE [VemOra_GraphicID] = 1) --",
        "SELECT *, sqlite_version() FROM [Banks]",
        "SELECT * FROM [Rivers]",
        "SELECT [Phone] FROM [Banks]",
        "SELECT * FROM [Banks] ORDER BY [Phone]",
    };
    for (const char* sql : refused) {
        CDaoRecordset rs(&m_db);
        EXPECT_NE(ErrorOf([&] { rs.Open(dbOpenDynaset, sql); }), 0) << sql;
        EXPECT_FALSE(rs.IsOpen()) << sql;
    }
    // Both a DELETE and a DROP were among the refused statements, so the four rows with a key must
    // still be there.
    EXPECT_EQ(Search("").size(), 4u) << "nothing was run";
}

TEST_F(Recordsets, AppendConvertsValuesToTheFieldTypes)
{
    Make({AttributeTable("Banks", {{"Rate", "DOUBLE"}, {"Open", "BIT"}})});
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "Select * from [Banks]", dbAppendOnly);
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldValue(0, "1"); }), 3020) << "not adding";
    rs.AddNew();
    // Given as text but stored as an integer, as the typeof in the query below shows.
    rs.SetFieldValue(0, "-12");
    rs.SetFieldValue(1, "k");
    // Spaces around a number are ignored when the text is converted; other trailing characters, as
    // in "12abc" below, are an error.
    rs.SetFieldValue("Rate", " 2.5 ");
    rs.SetFieldValue("Open", COleVariant(static_cast<SHORT>(1), VT_BOOL));
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldValue(0, "12abc"); }), 3421);
    // 3e10 is beyond the 32-bit range of a Long field. The failed calls leave the value set
    // earlier in place, so -12 is what gets stored.
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldValue(0, COleVariant(3e10)); }), 3421);
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldValue(6, "x"); }), 3265);
    rs.Update();
    // The table was empty when opened, so there was no current record before AddNew, and Update
    // does not move to the new one.
    EXPECT_TRUE(rs.IsEOF()) << "the record current before AddNew stays current";

    auto stored = ReadStoredRows(m_path, "SELECT typeof(VemOra_GraphicID), VemOra_GraphicID, Key, Name, Rate, Open FROM Banks");
    // Name was not set and is stored as null, not as an empty text.
    EXPECT_EQ(stored, (std::vector<Texts>{{"integer", "-12", "k", "NULL", "2.5", "1"}}));

    CDaoRecordset readOnly(&m_db);
    readOnly.Open(dbOpenDynaset, "SELECT * FROM [Banks]", dbReadOnly);
    EXPECT_EQ(ErrorOf([&] { readOnly.AddNew(); }), 3027);
}

TEST_F(Recordsets, SeekFindsThroughTheTablesIndex)
{
    FixtureTable banks = Banks();
    // Leaves a gap at id 6, which lets the seeks below tell an exact match from the next larger
    // id.
    banks.Row({7, "x", "Seven", "Q7"});
    Make({banks, AttributeTable("Parks").Row({3, "p", "Park", "Q2"})});
    CDaoTableDef def(&m_db);
    def.Open("Banks");
    CDaoRecordset rs(&m_db);
    rs.Open(&def);
    EXPECT_EQ(rs.GetRecordCount(), 6);
    EXPECT_EQ(ErrorOf([&] { rs.SetCurrentIndex("Missing"); }), 3800);
    rs.SetCurrentIndex("VemORA_GraphicID"); // the index carries the table's name

    auto seek = [&](const char* op, LONG id) {
        COleVariant key(id);
        // A seek that finds nothing gives "none"; otherwise the id of the record it moved to is
        // read back.
        return rs.Seek(op, &key) ? Shown(rs.GetFieldValue(0)) : std::string("none");
    };
    EXPECT_EQ(seek("=", 3), "3") << "the id of this table, not of Parks";
    EXPECT_EQ(seek(">=", 6), "7");
    EXPECT_EQ(seek(">", 7), "none");
    EXPECT_TRUE(rs.IsEOF());
    // Seeking downwards gives the nearest smaller id, 2, and not the first record that satisfies
    // the condition, which would be 1.
    EXPECT_EQ(seek("<", 3), "2");
    EXPECT_EQ(seek("<=", 100), "7");
    EXPECT_EQ(seek("=", 6), "none");

    ASSERT_EQ(seek("=", 2), "2");
    rs.Delete();
    // The deleted record stays current but cannot be read. MoveNext then goes on to the record
    // that followed it, id 3, without skipping one.
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue(0); }), 3167);
    rs.MoveNext();
    EXPECT_EQ(Shown(rs.GetFieldValue(0)), "3");
    EXPECT_EQ(seek("=", 2), "none");

    CDaoRecordset dynaset(&m_db);
    dynaset.Open(dbOpenDynaset, "SELECT * FROM [Banks]");
    COleVariant key(static_cast<LONG>(1));
    // Only a recordset opened on a table has an index to seek through; a query result refuses with
    // 3251.
    EXPECT_EQ(ErrorOf([&] { dynaset.Seek("=", &key); }), 3251);
}

TEST_F(Recordsets, ARowDeletedElsewhereReadsAsDeleted)
{
    Make({Banks()});
    CDaoRecordset reader(&m_db);
    // ACB comes first both by name and in row order, so this reader and the table below stand on
    // the same record when it is deleted.
    reader.Open(dbOpenDynaset, "SELECT * FROM [Banks] ORDER BY [Name]");
    CDaoDatabase other;
    other.Open(m_path.c_str());
    CDaoRecordset table(&other);
    table.Open(dbOpenTable, "Banks");
    table.Delete(); // the first row in row order, ACB
    EXPECT_EQ(ErrorOf([&] { reader.GetFieldValue(2); }), 3167);
    // The record deleted through the other connection keeps its place in the reader's sequence, so
    // one move leads to bidv, the next name.
    reader.MoveNext();
    EXPECT_EQ(Shown(reader.GetFieldValue(2)), "bidv");
    other.Close();
    EXPECT_FALSE(table.IsOpen()) << "closing the database closes its recordsets";
}

} // namespace
