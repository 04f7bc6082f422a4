/*
 * Checks the text helpers behind the search: replacing inside a string, folding VNI text to a
 * search key, and turning variants and DAO type numbers into display text. Most tests walk a table
 * of rows, each with an input and the text expected for it. The last two build a small database,
 * so that the values come from a real recordset. In the final test the helpers work as a chain: a
 * typed key is folded, becomes a LIKE pattern in the SQL, and the ids of the rows found are turned
 * into text for comparison.
 */
#include "app/search/searchtext.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/COleVariant.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A match is used up whole before the search goes on, so "aaaa" with "aa" gives two b and not
// three. In "aabb" the middle "ab" goes first, the outer a and b then meet as a new "ab", and that
// goes too, which leaves nothing.
TEST(ReplaceAll, ReplacesEveryOccurrenceFromTheStart)
{
    struct Row {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } rows[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaaa", "aa", "b", "bb"},
        {"xaay", "a", "", "xy"},
        {"abc", "d", "e", "abc"},
        {"", "a", "b", ""},
        {"abab", "ab", "ab", "abab"}, // equal strings: nothing happens
        // A replacement that joins the parts around it into a new match is
        // searched again from the start.
        {"aabb", "ab", "", ""},
        // A replacement holding the search string is not searched again.
        {"a-b-c", "-", "--", "a--b--c"},
        {"abab", "ab", "xaby", "xabyxaby"},
        {"aaa", "a", "ba", "bababa"},
    };
    for (const Row& row : rows) {
        // ReplaceAll changes its argument in place, so each row works on its own copy.
        CString text = row.text;
        ReplaceAll(text, row.search, row.replacement);
        EXPECT_EQ(text, row.result) << row.text << " / " << row.search;
    }
}

// In these texts a mark is a byte of its own after its letter. Mark bytes are dropped, and letters
// with a code of their own become the plain letter: in "\xD4\xE1" the first byte turns into O and
// the second disappears.
TEST(NormalizeSearchText, FoldsToneAndModifierBytesAndKeepsEverythingElse)
{
    // Some literals are split before a b or B, because a hex escape takes in every hex digit that
    // follows and would swallow the letter.
    struct Row {
        const char* name;
        std::string text;
        std::string key;
    } rows[] = {
        {"plain ASCII", "Tran Hung Dao 12", "Tran Hung Dao 12"},
        {"empty", "", ""},
        {"O with horn and tone", "\xD4\xE1", "O"},
        {"tone alone", "\xE1", ""},
        {"lower-case letters of their own", "\xF4\xF6\xED\xEC\xE6\xF3\xF2\xF1", "ouiiiiid"},
        {"upper-case letters of their own", "\xD4\xD6\xCD\xCC\xC6\xD3\xD2\xD1", "OUIIIIID"},
        {"every lower-case mark",
         "a\xE1\xE0\xE5\xE3\xE4\xE2\xEA\xE9\xE8\xFA\xFC\xEB\xF9\xF8\xFB\xF5\xEF" "b", "ab"},
        {"every upper-case mark",
         "A\xC1\xC0\xC5\xC3\xC4\xC2\xCA\xC9\xC8\xDA\xDC\xCB\xD9\xD8\xDB\xD5\xCF" "B", "AB"},
        // "Đường Lê Lợi" typed in VNI: D with stroke, u with horn and tone...
        {"street name", "\xD1\xF6\xF4\xF8ng Le\xE2 L\xF4\xEFi", "Duong Le Loi"},
        {"other high bytes stay", "\x80\xA9\xFF\xC7", "\x80\xA9\xFF\xC7"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NormalizeSearchText(CString(row.text)).str(), row.key) << row.name;
}

TEST(NormalizeSearchText, RemovesThirtyFourBytesAndMapsSixteen)
{
    int removed = 0, mapped = 0, kept = 0;
    // Byte 0 is left out because it would end the text. The other 255 fall into three groups: 17
    // marks in each case make 34 removed, 8 letters in each case make 16 mapped, and the remaining
    // 205 come back as they were.
    for (int b = 1; b < 256; ++b) {
        const char text[2] = {static_cast<char>(b), '\0'};
        const CString key = NormalizeSearchText(text);
        if (key.IsEmpty())
            ++removed;
        else if (key == text)
            ++kept;
        else
            ++mapped;
    }
    EXPECT_EQ(removed, 34);
    EXPECT_EQ(mapped, 16);
    EXPECT_EQ(kept, 255 - 50);
}

// Builds a variant from a bare type tag, also for types that have no constructor here. The zero
// goes into the 64-bit member, which shares its storage with the pointer members, so those are
// null as well.
COleVariant Tagged(VARTYPE tag)
{
    COleVariant v;
    v.vt = tag;
    v.llVal = 0;
    return v;
}

// Empty and null variants both read "NULL", while an empty text stays empty. Floating values have
// six decimals even when whole, and bytes are two hex digits.
TEST(VariantToString, PlainValues)
{
    struct Row {
        const char* name;
        COleVariant value;
        const char* text;
    } rows[] = {
        {"empty", COleVariant(), "NULL"},
        {"null", Tagged(VT_NULL), "NULL"},
        {"16-bit", COleVariant(static_cast<SHORT>(-5)), "-5"},
        {"32-bit", COleVariant(static_cast<LONG>(-123456)), "-123456"},
        {"float", COleVariant(1.5f), "1.500000"},
        {"double", COleVariant(1.5), "1.500000"},
        {"double two", COleVariant(2.0), "2.000000"},
        {"text", COleVariant("Le Loi"), "Le Loi"},
        {"empty text", COleVariant(""), ""},
        {"true", COleVariant(static_cast<SHORT>(1), VT_BOOL), "TRUE"},
        {"false", COleVariant(static_cast<SHORT>(0), VT_BOOL), "FALSE"},
        {"byte", COleVariant(static_cast<BYTE>(10)), "0x0A"},
        {"byte 255", COleVariant(static_cast<BYTE>(255)), "0xFF"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(VariantToString(row.value), row.text) << row.name;
}

// Currency is a whole number of ten-thousandths, so 125000 reads "12.5", with no trailing zeros. A
// date counts days from 1899-12-30 with the time as a fraction: 45000.75 is 18:00 because 0.75 of
// 24 hours is 18. A time of midnight is left out, and so is the date when only a time is given on
// day 0.
TEST(VariantToString, CurrencyAndDates)
{
    // The value 44999.9999999 lies less than a hundredth of a second before midnight, so it rounds
    // up to day 45000 and shows no time. At -1.25 the day is -1, the 29th, and the quarter still
    // counts forward to 06:00. A number too large for the calendar is printed as a plain double.
    struct Row {
        const char* name;
        VARTYPE tag;
        double date;
        long long currency;
        const char* text;
    } rows[] = {
        {"whole currency", VT_CY, 0, 30000, "3"},
        {"currency fraction", VT_CY, 0, 125000, "12.5"},
        {"smallest currency", VT_CY, 0, 1, "0.0001"},
        {"negative currency", VT_CY, 0, -125000, "-12.5"},
        {"most negative currency", VT_CY, 0, static_cast<long long>(0x8000000000000000ULL),
         "-922337203685477.5808"},
        {"date", VT_DATE, 45000.0, 0, "2023-03-15"},
        {"date and time", VT_DATE, 45000.75, 0, "2023-03-15 18:00:00"},
        {"time alone", VT_DATE, 0.5, 0, "12:00:00"},
        {"first day", VT_DATE, 0.0, 0, "1899-12-30"},
        // Before day 0 the fraction still counts forward from its day.
        {"before day 0", VT_DATE, -1.25, 0, "1899-12-29 06:00:00"},
        {"rounded to the next day", VT_DATE, 44999.9999999, 0, "2023-03-15"},
        {"outside the calendar", VT_DATE, 1e12, 0, "1000000000000.000000"},
    };
    for (const Row& row : rows) {
        COleVariant v;
        v.vt = row.tag;
        // The two members share storage, so only the one that the tag selects is written.
        if (row.tag == VT_CY)
            v.cyVal.int64 = row.currency;
        else
            v.date = row.date;
        EXPECT_EQ(VariantToString(v), row.text) << row.name;
    }
}

// The array and reference flags become prefixes, array first, and the rest of the tag is then
// named. A tag without a name gives "Fish" when it stands alone but nothing after a prefix, as in
// "Array of ". The vector flag has no prefix, so even VT_VECTOR with VT_I4 gives "Fish".
TEST(VariantToString, TagsWithoutValuesArraysAndReferences)
{
    struct Row {
        VARTYPE tag;
        const char* text;
    } rows[] = {
        {VT_DISPATCH, "VT_DISPATCH"},
        {VT_ERROR, "VT_ERROR"},
        {VT_VARIANT, "VT_VARIANT"},
        {VT_UNKNOWN, "VT_UNKNOWN"},
        {VT_DECIMAL, "Fish"},
        {15, "Fish"},
        {VT_I1, "VT_I1"},
        {VT_UI2, "VT_UI2"},
        {VT_LPWSTR, "VT_LPWSTR"},
        {32, "Fish"},
        {63, "Fish"},
        {VT_FILETIME, "VT_FILETIME"},
        {VT_CLSID, "VT_CLSID"},
        {73, "Fish"},
        {VT_VECTOR | VT_I4, "Fish"},
        {VT_ARRAY | VT_UI1, "Array of VT_UI1"},
        {VT_ARRAY | VT_EMPTY, "Array of VT_EMPTY"},
        {VT_BYREF | VT_I4, "Pointer to VT_I4"},
        {VT_BYREF | VT_BSTR, "Pointer to VT_BSTR"},
        {VT_ARRAY | VT_BYREF | VT_R8, "Array of Pointer to VT_R8"},
        {VT_BYREF | VT_STREAM, "Pointer to VT_STREAM"},
        {VT_ARRAY | VT_DECIMAL, "Array of "},
        {VT_BYREF | 100, "Pointer to "},
    };
    for (const Row& row : rows) {
        // A reference is never followed: the pointer here leads nowhere.
        COleVariant v = Tagged(row.tag);
        EXPECT_EQ(VariantToString(v), row.text) << row.tag;
    }
}

// Query type 0 is a real type, Select, so zero must not be taken for unknown.
TEST(TypeNames, FieldAndQueryTypes)
{
    EXPECT_EQ(BoolToString(-1), "TRUE");
    EXPECT_EQ(BoolToString(0), "FALSE");
    EXPECT_EQ(GetDaoFieldTypeName(1), "Bool");
    EXPECT_EQ(GetDaoFieldTypeName(7), "Double");
    EXPECT_EQ(GetDaoFieldTypeName(11), "Long Binary");
    EXPECT_EQ(GetDaoFieldTypeName(15), "GUID");
    EXPECT_EQ(GetDaoFieldTypeName(9), "Unknown");
    EXPECT_EQ(GetDaoQueryTypeName(0), "Select");
    EXPECT_EQ(GetDaoQueryTypeName(128), "Set Operation");
    EXPECT_EQ(GetDaoQueryTypeName(240), "Action");
    EXPECT_EQ(GetDaoQueryTypeName(1), "Unknown");
}

// Field values as the attribute database gives them, by declared type.
TEST(VariantToStringOnDatabase, DeclaredTypesGiveTheirDisplayTexts)
{
    TempDir dir;
    const std::string path = dir.File("types.db");
    FixtureTable table;
    table.name = "Values";
    table.fields = {{"D", "DOUBLE"},  {"S", "SHORT"},    {"L", "LONG"},     {"F", "SINGLE"},
                    {"T", "TEXT(50)"}, {"B", "BIT"},      {"Y", "BYTE"},     {"C", "CURRENCY"},
                    {"W", "DATETIME"}, {"N", "TEXT(50)"}, {"Any", "VARIANT"}};
    // The values follow the order of the fields above. T and N are both declared as text, which
    // shows that "NULL" comes from the value and not from the declared type.
    table.Row({2.0, -7, 70000, 0.25, "Ph\xF6\xF4\xF8ng 3", 1, 10, 12.5, 45000.5, nullptr, "12"});
    CreateAttributeDatabase(path, {table});

    CDaoDatabase db;
    db.Open(path.c_str());
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Values]");
    ASSERT_FALSE(rs.IsEOF());
    std::vector<std::string> texts;
    for (int i = 0; i < rs.GetFieldCount(); ++i)
        texts.push_back(VariantToString(rs.GetFieldValue(i)).str());
    // The street text keeps its VNI bytes: VariantToString does not fold.
    const std::vector<std::string> expected = {"2.000000",          "-7",   "70000",     "0.250000",
                                               "Ph\xF6\xF4\xF8ng 3", "TRUE", "0x0A",      "12.5",
                                               "2023-03-15 12:00:00", "NULL", "12"};
    EXPECT_EQ(texts, expected);
}

// The search keys of the attribute tables are folded; a typed key folded the
// same way and made a pattern finds the rows with or without diacritics.
TEST(VariantToStringOnDatabase, FoldedKeysMatchJetPatterns)
{
    TempDir dir;
    const std::string path = dir.File("keys.db");
    const std::string keys[] = {"Duong Le Loi", "Duong Le Lai", "duong 3 thang 2", "Cho Ben Thanh", "[Hem] 5"};
    FixtureTable table = AttributeTable("Streets");
    int id = 0;
    // Ids count up from 1 in the order of the keys, so an id in the results below names a key by
    // its position.
    for (const std::string& key : keys)
        table.Row({++id, key, key, "Q1"});
    CreateAttributeDatabase(path, {table});

    CDaoDatabase db;
    db.Open(path.c_str());
    auto found = [&](const std::string& typed) {
        // Folding leaves ASCII alone, so wildcards such as * ? # and [ ] pass through to LIKE.
        const CString pattern = NormalizeSearchText(CString(typed));
        CDaoRecordset rs(&db);
        CString sql;
        // The order by id makes the result lists comparable as they stand.
        sql.Format("SELECT * FROM [Streets] WHERE [Key] LIKE '%s' ORDER BY [VemOra_GraphicID]", pattern.GetString());
        rs.Open(dbOpenDynaset, sql);
        std::vector<std::string> ids;
        for (; !rs.IsEOF(); rs.MoveNext())
            ids.push_back(VariantToString(rs.GetFieldValue(0)).str());
        return ids;
    };
    using Ids = std::vector<std::string>;
    // The bytes D1, F6 and F4 become D, u and o, and the marks F8, E2 and EF drop out, so the
    // pattern is "Duong Le Loi*".
    EXPECT_EQ(found("\xD1\xF6\xF4\xF8ng Le\xE2 L\xF4\xEFi*"), Ids({"1"})); // typed with diacritics
    EXPECT_EQ(found("duong le l?i"), Ids({"1", "2"}));                   // case and one character
    EXPECT_EQ(found("duong # *"), Ids({"3"}));                           // one digit
    EXPECT_EQ(found("*Thanh"), Ids({"4"}));
    // The class [!o] takes any character but o, which leaves "Lai" and rules out "Loi".
    EXPECT_EQ(found("Duong Le L[!o]i"), Ids({"2"}));
    EXPECT_EQ(found("[[]Hem]*"), Ids({"5"})); // a bracket as itself
    EXPECT_EQ(found("Cho"), Ids());           // no wildcard: the whole key
}

} // namespace
