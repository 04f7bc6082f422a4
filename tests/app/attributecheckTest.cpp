// Attribute databases that cannot hold a map's rows, each named with what is
// wrong with it.
#include "app/attributecheck.h"

#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnwritableFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// One way to spoil a good database and the text the check must then give. The test applies spoil
// first and unwritable second, because spoil may itself have to write the file. A case that leaves
// unwritable out keeps all rights.
struct Damage {
    const char* name;
    std::function<void(TempDir&, const std::string&)> spoil;
    const char* said; // part of the text; nullptr: nothing is wrong
    // What is taken away from the file or its folder while it is checked.
    std::function<std::unique_ptr<UnwritableFile>(const std::string&)> unwritable = nullptr;
};

// Replaces bytes in place without changing the file's length, as long as the range lies inside the
// file; an offset past the end makes replace throw. With offset 2 * 4096 and 4096 bytes, positions
// 8192 to 12287 change and everything around them stays.
void Overwrite(const std::string& path, std::size_t at, const std::string& bytes)
{
    std::string all = TempDir::Read(path);
    all.replace(at, bytes.size(), bytes);
    std::filesystem::remove(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(all.data(), 1, all.size(), f);
    std::fclose(f);
}

class DamagedDatabase : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDatabase, IsNamedWithWhatIsWrong)
{
    TempDir dir;
    const std::string db = dir.File("city.db");
    FixtureTable places = AttributeTable("Places");
    // The 300 rows, with ids 4, 8 and so on up to 1200, give the file enough content to be cut in
    // half or hit in the middle.
    for (int i = 1; i <= 300; ++i)
        places.Row({i * 4, "cho " + std::to_string(i), "Cho " + std::to_string(i), "Q1"});
    CreateAttributeDatabase(db, {places, AttributeTable("Streets")});
    GetParam().spoil(dir, db);
    // The returned object is held to the end of the test, so it is still alive while the check
    // below runs.
    const auto unwritable = GetParam().unwritable ? GetParam().unwritable(db) : nullptr;
    // Some accounts, such as root, can write regardless of file permissions. The case could not
    // show anything there, so it is skipped instead of failing.
    if (unwritable && !unwritable->Refuses())
        GTEST_SKIP() << "this machine cannot take away the right to write";

    const CString problem = AttributeDatabaseProblem(db, {"Places", "Streets"}).text;
    if (!GetParam().said) {
        EXPECT_TRUE(problem.IsEmpty()) << problem.str();
        return;
    }
    // rfind with start 0 can match only at the beginning, so this demands that the text open with
    // the database's path. The next line accepts the expected words anywhere in it.
    EXPECT_EQ(problem.str().rfind(db, 0), 0u) << problem.str();
    EXPECT_NE(problem.str().find(GetParam().said), std::string::npos) << problem.str();
}

// The name of each case becomes the last part of its test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedDatabase,
    ::testing::Values(
        Damage{"Whole", [](TempDir&, const std::string&) {}, nullptr},
        Damage{"Missing", [](TempDir&, const std::string& db) { std::filesystem::remove(db); }, "is missing"},
        Damage{"ReadOnly", [](TempDir&, const std::string&) {}, "cannot be written: the file is read-only",
               [](const std::string& db) { return std::make_unique<UnwritableFile>(db); }},
        Damage{"FolderReadOnly", [](TempDir&, const std::string&) {}, "cannot be written: its folder is read-only",
               [](const std::string& db) {
                   // Here the right is taken from the folder that holds the file, not from the
                   // file itself, and the expected text tells the two apart.
                   return std::make_unique<UnwritableFile>(std::filesystem::path(db).parent_path().string());
               }},
        Damage{"NotADatabase", [](TempDir& dir, const std::string&) { dir.Write("city.db", "Name;District\n"); },
               "is not an attribute database"},
        Damage{"ZeroedHeader", [](TempDir&, const std::string& db) { Overwrite(db, 0, std::string(100, '\0')); },
               "is not an attribute database"},
        Damage{"Truncated",
               [](TempDir&, const std::string& db) {
                   // The first half stays as it was, header included, so the file still begins
                   // like a database and the fault lies further in.
                   std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2);
               },
               "damaged"},
        Damage{"RandomPage", [](TempDir&, const std::string& db) { Overwrite(db, 2 * 4096, std::string(4096, 'x')); },
               "damaged"},
        Damage{"TableDropped", [](TempDir&, const std::string& db) { ExecuteOnFile(db, "DROP TABLE Streets"); },
               "the table \"Streets\" is missing"},
        Damage{"ColumnsMissing",
               [](TempDir&, const std::string& db) {
                   // The table is there under its right name, so a check for missing tables alone
                   // would pass it; Key and District are absent.
                   ExecuteOnFile(db, "DROP TABLE Streets; CREATE TABLE Streets (VemOra_GraphicID LONG, Name TEXT)");
               },
               "lacks its first fields"},
        Damage{"ColumnsReordered",
               [](TempDir&, const std::string& db) {
                   // All four fields exist, but Name stands where the graphic id belongs, so the
                   // check has to look at the order as well as the names.
                   ExecuteOnFile(db, "DROP TABLE Streets; CREATE TABLE Streets (Name TEXT, Key TEXT, "
                                     "VemOra_GraphicID LONG, District TEXT)");
               },
               "lacks its first fields"},
        Damage{"IndexDropped",
               [](TempDir&, const std::string& db) {
                   // Only the index goes; the Places table keeps its fields and its 300 rows.
                   ExecuteOnFile(db, "DROP INDEX \"VemORA_GraphicID_Places\"");
               },
               "has no index"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
