// Rules of a table's own, which the program's connections do not run for
// its rows: triggers and CHECK constraints, told from names, texts and
// comments that only spell the word.
#include "platform/dao/TableSchema.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/SqliteConnection.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RulesCase {
    const char* name;
    const char* schema; // makes the table "Places"
    bool rules;
};

class TableRules : public ::testing::TestWithParam<RulesCase> {};

// Goes through a real file: the schema is executed first, then CDaoDatabase opens the file and
// TableSchema loads the table from that connection's handle.
TEST_P(TableRules, AreFoundInTheTablesOwnSchema)
{
    TempDir dir;
    const std::string path = dir.File("map.db");
    // The table Other is there for the cases whose triggers name it.
    CreateAttributeDatabase(path, {AttributeTable("Other")});
    ExecuteOnFile(path, GetParam().schema);
    CDaoDatabase db;
    db.Open(path.c_str());
    TableSchema schema;
    // The table was created as Places, so loading it as places also shows that letter case doesn't
    // matter. Without a loaded schema the next check would mean nothing, hence the assertion.
    ASSERT_TRUE(schema.Load(db.GetConnection()->Handle(), "places"));
    EXPECT_EQ(schema.HasRulesOfItsOwn(), GetParam().rules);
}

// A plain search for the word would report the quoted names, rechecked, checks, the default text
// and the comments, which all must give false. For triggers the table after ON decides: one on
// Other that deletes from Places is no rule of Places.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TableRules,
    ::testing::Values(
        RulesCase{"Plain", "CREATE TABLE Places (a TEXT, b LONG)", false},
        RulesCase{"CheckOnAField", "CREATE TABLE Places (a TEXT CHECK (a <> ''), b LONG)", true},
        RulesCase{"CheckOfTheTable", "CREATE TABLE Places (a TEXT, b LONG,\n\tcheck(b > 0))", true},
        RulesCase{"NamesThatSpellTheWord",
                  "CREATE TABLE Places (\"check\" TEXT, [Check (x)] TEXT, `check (y)` TEXT, rechecked TEXT, "
                  "checks LONG)",
                  false},
        RulesCase{"TextsAndCommentsThatSpellIt",
                  "CREATE TABLE Places (a TEXT DEFAULT 'it''s CHECK (1)' /* CHECK (a) */, b LONG -- CHECK (b)\n)",
                  false},
        RulesCase{"Trigger",
                  "CREATE TABLE Places (a TEXT); CREATE TRIGGER t AFTER INSERT ON places BEGIN DELETE FROM Other; END",
                  true},
        RulesCase{"TriggerOnAnotherTable",
                  "CREATE TABLE Places (a TEXT); CREATE TRIGGER t AFTER INSERT ON Other BEGIN DELETE FROM Places; END",
                  false}),
    [](const ::testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

} // namespace
