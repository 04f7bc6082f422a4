// Converting the real Jet samples (tests/data/jet): every value that the DAO
// classes read back from the converted database equals what mdbtools'
// mdb-export prints from the Jet file, and damaged files are refused
// without leaving anything behind.
#include "platform/dao/JetConversion.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/daodefs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iconv.h>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::string kSamples = TOVRIN_SOURCE_DIR "/tests/data/jet/";
// mdb-export is told to write these between fields, rows and for NULL.
const char kField = '\x1f';
const char kRow = '\x1e';
const std::string kNull = "\x01";

// Returns what the command writes to standard output. A pipe that can't be opened gives an empty
// string and the exit status is dropped, so a tool that prints nothing shows up later, as the
// empty table list the sample test asserts against.
std::string Run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Keeps empty parts and always returns at least one: "a\nb\n" gives "a", "b" and "". Callers drop
// the empty tail themselves, while empty fields inside a row keep their position.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<std::string> ExportedTables(const std::string& mdb)
{
    std::vector<std::string> tables = Split(Run("mdb-tables -1 '" + mdb + "'"), '\n');
    std::erase(tables, "");
    return tables;
}

// The header and rows of mdb-export: dates as "YYYY-MM-DD HH:MM:SS", binary
// as upper-case hex, text in UTF-8.
Rows Exported(const std::string& mdb, const std::string& table)
{
    // The shell's printf turns the octal escapes into the control bytes: \037 is kField, \036 kRow
    // and \001 kNull, so these must change together. The date format has to agree with OleDateText
    // in the same way.
    const std::string command = "mdb-export -Q -b hex -T '%Y-%m-%d %H:%M:%S' -d \"$(printf '\\037')\" "
                                "-R \"$(printf '\\036')\" -0 \"$(printf '\\001')\" '" +
                                mdb + "' '" + table + "'";
    Rows rows;
    for (const std::string& line : Split(Run(command), kRow))
        if (!line.empty())
            rows.push_back(Split(line, kField));
    return rows;
}

// A CP1252 byte takes at most 3 bytes in UTF-8 (the euro sign 0x80 becomes E2 82 AC), which sets
// the buffer size. iconv counts outLeft down, so the final resize keeps just the bytes written:
// 0xA3 alone starts with 4, leaves 2 and yields C2 A3.
std::string Utf8FromCp1252(const std::string& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    std::string out(bytes.size() * 3 + 1, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// Counts days from 1899-12-30, with the fraction as the time of day: 27293.0 gives "1974-09-21
// 00:00:00" and 1.5 gives "1899-12-31 12:00:00".
std::string OleDateText(double date)
{
    using namespace std::chrono;
    const double whole = std::floor(date);
    // Rounded, because a third of a day, 08:00:00, has no exact binary fraction and truncating
    // could print a second less. A result of 86400 carries into the next day, as the seconds are
    // added before the date is split off.
    const auto seconds = static_cast<long long>(std::llround((date - whole) * 86400.0));
    const sys_seconds t =
        sys_days(year(1899) / 12 / 30) + days(static_cast<long long>(whole)) + std::chrono::seconds(seconds);
    const year_month_day ymd(floor<days>(t));
    const hh_mm_ss hms(t - floor<days>(t));
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(hms.hours().count()), static_cast<long long>(hms.minutes().count()),
                  static_cast<long long>(hms.seconds().count()));
    return text;
}

// A field value as mdb-export prints it.
std::string ExportText(const COleVariant& v)
{
    char text[64];
    switch (v.vt) {
    case VT_NULL: return kNull;
    case VT_BOOL: return v.boolVal ? "1" : "0";
    case VT_UI1: return std::to_string(v.bVal);
    case VT_I2: return std::to_string(v.iVal);
    case VT_I4: return std::to_string(v.lVal);
    case VT_R4: std::snprintf(text, sizeof text, "%.8g", v.fltVal); return text;
    case VT_R8: std::snprintf(text, sizeof text, "%.16g", v.dblVal); return text;
    case VT_DATE: return OleDateText(v.date);
    case VT_CY: {
        // The sign is written apart because the integer part alone can lose it: -5000 is
        // "-0.5000", though -5000 / 10000 is 0.
        const long long cy = v.cyVal.int64;
        std::snprintf(text, sizeof text, "%s%lld.%04lld", cy < 0 ? "-" : "", std::llabs(cy) / 10000,
                      std::llabs(cy) % 10000);
        return text;
    }
    case VT_BSTR: {
        // Taken by length, not up to the first zero byte, so a string with a zero inside is
        // compared whole.
        const std::string bytes(v.bstrVal, SysStringByteLen(v.bstrVal));
        // mdb-export cannot tell an empty text from NULL.
        return bytes.empty() ? kNull : Utf8FromCp1252(bytes);
    }
    case VT_ARRAY | VT_UI1: {
        std::string hex;
        const auto* p = static_cast<const unsigned char*>(v.parray->pvData);
        for (ULONG i = 0; i < v.parray->rgsabound[0].cElements; ++i) {
            std::snprintf(text, sizeof text, "%02X", p[i]);
            hex += text;
        }
        return hex.empty() ? kNull : hex;
    }
    // A type with no case here becomes a text that names its tag, so the failed comparison shows
    // which type came back.
    default: return "?vt" + std::to_string(v.vt);
    }
}

// The header and rows of the table as the DAO classes read them back.
Rows Converted(CDaoDatabase& db, const std::string& table)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, ("SELECT * FROM [" + table + "]").c_str());
    // Row 0 is the field names, matching the header line that Exported puts first, so sizes and
    // indexes of the two results line up.
    Rows rows(1);
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
        CDaoFieldInfo info;
        rs.GetFieldInfo(i, info);
        rows[0].push_back(info.m_strName.str());
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        rows.emplace_back();
        for (int i = 0; i < rs.GetFieldCount(); ++i)
            rows.back().push_back(ExportText(rs.GetFieldValue(i)));
    }
    return rows;
}

class JetSample : public ::testing::TestWithParam<const char*> {};

TEST_P(JetSample, EveryTableReadsBackAsMdbExportPrintsIt)
{
    TempDir dir;
    const std::string mdb = kSamples + GetParam();
    const std::string target = dir.File("converted.db");
    ConvertJetDatabase(mdb, target);

    CDaoDatabase db;
    db.Open(target.c_str());
    const std::vector<std::string> tables = ExportedTables(mdb);
    ASSERT_FALSE(tables.empty());
    // Checked apart from the loop, which visits just the names mdb-tables lists and would not
    // notice an additional table.
    EXPECT_EQ(db.GetTableDefCount(), static_cast<short>(tables.size()));
    for (const std::string& table : tables) {
        const Rows expected = Exported(mdb, table);
        const Rows actual = Converted(db, table);
        // Stops the test on a difference, since the loop below indexes actual by the size of
        // expected.
        ASSERT_EQ(actual.size(), expected.size()) << table;
        for (std::size_t r = 0; r < expected.size(); ++r)
            EXPECT_EQ(actual[r], expected[r]) << table << " row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, JetSample,
                         ::testing::Values("testV1997.mdb", "test2V2000.mdb", "fixedTextTestV2000.mdb"),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

// The stored bytes of a text or binary value, without the UTF-8 and hex conversion of ExportText.
// Any other type gives an empty string.
std::string Bytes(const COleVariant& v)
{
    if (v.vt == VT_BSTR)
        return std::string(v.bstrVal, SysStringByteLen(v.bstrVal));
    if (v.vt == (VT_ARRAY | VT_UI1))
        return std::string(static_cast<const char*>(v.parray->pvData), v.parray->rgsabound[0].cElements);
    return {};
}

// One expected value. With bytesStart set, the length and the first bytes are compared; with it
// null, number is, except for VT_NULL, where the type tag already says everything.
struct Cell {
    const char* file;
    const char* table;
    const char* row; // the condition that picks the row
    const char* field;
    SHORT daoType;
    VARTYPE vt;
    const char* bytesStart; // text or binary: the first bytes
    std::size_t length;     // text or binary: the whole length
    double number;          // anything else: the value
};

TEST(JetConversion, FieldsKeepTheirTypesAndExactValues)
{
    const char* const v97 = "testV1997.mdb";
    const char* const v2000 = "test2V2000.mdb";
    const char* const row2 = "[A] = 'abcdefg'";
    const char* const project = "[PROJ_ID] = 1";
    // Numbers are in the variant's own unit: currency 35000 is 3.5 in ten-thousandths, date 27293
    // is a day count, and true is -1, the value of VARIANT_TRUE.
    const Cell cells[] = {
        {v97, "Table1", row2, "A", dbText, VT_BSTR, "abcdefg", 7, 0},
        {v97, "Table1", row2, "C", dbByte, VT_UI1, nullptr, 0, 2},
        {v97, "Table1", row2, "D", dbInteger, VT_I2, nullptr, 0, 222},
        {v97, "Table1", row2, "E", dbLong, VT_I4, nullptr, 0, 333333333},
        {v97, "Table1", row2, "F", dbDouble, VT_R8, nullptr, 0, 444.555},
        {v97, "Table1", row2, "G", dbDate, VT_DATE, nullptr, 0, 27293.0},
        {v97, "Table1", row2, "H", dbCurrency, VT_CY, nullptr, 0, 35000},
        {v97, "Table1", row2, "I", dbBoolean, VT_BOOL, nullptr, 0, -1},
        // Unicode text back in its ANSI bytes: the pound sign is 0xA3.
        {v2000, "MSP_PROJECTS", project, "PROJ_OPT_CURRENCY_SYMBOL", dbText, VT_BSTR, "\xa3", 1, 0},
        {v2000, "MSP_PROJECTS", project, "PROJ_PROP_AUTHOR", dbMemo, VT_BSTR, "Jon Iles this is", 348, 0},
        {v2000, "MSP_PROJECTS", project, "PROJ_PROP_CATEGORY", dbMemo, VT_NULL, nullptr, 0, 0},
        {v2000, "MSP_PROJECTS", project, "PROJ_CHECKEDOUTDATE", dbDate, VT_NULL, nullptr, 0, 0},
        {v2000, "MSP_PROJECTS", project, "RESERVED_BINARY_DATA", dbLongBinary, VT_ARRAY | VT_UI1, "\x15\x1c\x2d", 22970,
         0},
    };
    TempDir dir;
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::string(cell.table) + "." + cell.field);
        const std::string target = dir.File(std::string(cell.file) + ".db");
        // Cells of one file share its converted database. Converting again would fail, because
        // ConvertJetDatabase refuses a target that exists.
        if (!std::filesystem::exists(target))
            ConvertJetDatabase(kSamples + cell.file, target);
        CDaoDatabase db;
        db.Open(target.c_str());
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, (std::string("SELECT * FROM [") + cell.table + "] WHERE " + cell.row).c_str());
        ASSERT_FALSE(rs.IsEOF());
        CDaoFieldInfo info;
        rs.GetFieldInfo(cell.field, info);
        EXPECT_EQ(info.m_nType, cell.daoType);
        const COleVariant v = rs.GetFieldValue(cell.field);
        ASSERT_EQ(v.vt, cell.vt);
        if (cell.bytesStart) {
            EXPECT_EQ(Bytes(v).size(), cell.length);
            // strlen ends at the first zero byte, so bytesStart must hold none.
            EXPECT_EQ(Bytes(v).substr(0, std::strlen(cell.bytesStart)), cell.bytesStart);
        } else if (v.vt != VT_NULL) {
            const double number = v.vt == VT_CY     ? static_cast<double>(v.cyVal.int64)
                                  : v.vt == VT_DATE ? v.date
                                  : v.vt == VT_BOOL ? v.boolVal
                                  : v.vt == VT_UI1  ? v.bVal
                                  : v.vt == VT_I2   ? v.iVal
                                  : v.vt == VT_I4   ? v.lVal
                                                    : v.dblVal;
            // The comparison is exact: 444.555 must come back as the same double, which a detour
            // through shortened text could change.
            EXPECT_EQ(number, cell.number) << "as stored; currency in ten-thousandths, not rounded";
        }
    }
}

// Converts the Jet 4 sample with the given code page and returns the currency symbol's bytes.
// Exceptions of the conversion pass to the caller, which the check of page 4711 relies on.
std::string ConvertedSymbol(int codePage)
{
    TempDir dir;
    JetConversionOptions options;
    options.codePage = codePage;
    ConvertJetDatabase(kSamples + "test2V2000.mdb", dir.File("c.db"), options);
    CDaoDatabase db;
    db.Open(dir.File("c.db").c_str());
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "SELECT PROJ_OPT_CURRENCY_SYMBOL FROM MSP_PROJECTS");
    return Bytes(rs.GetFieldValue(0));
}

TEST(JetConversion, UnicodeTextGoesBackThroughTheChosenCodePage)
{
    // A character the page lacks is replaced and the conversion goes on, while an unknown page
    // number stops it.
    EXPECT_EQ(ConvertedSymbol(1252), "\xa3");
    EXPECT_EQ(ConvertedSymbol(850), "\x9c") << "the pound sign of the DOS Latin-1 code page";
    EXPECT_EQ(ConvertedSymbol(1251), "?") << "Cyrillic has no pound sign";
    EXPECT_THROW(ConvertedSymbol(4711), CDaoException);
}

// make receives the bytes of test2V2000.mdb and returns the damaged file; a case may ignore them
// and start from another sample. A null said means that the message is checked for the file's path
// alone.
struct DamagedCase {
    const char* name;
    std::string (*make)(const std::string& sample);
    const char* said = nullptr; // part of the message besides the file's name
};

std::string Sample(const std::string& name)
{
    return TempDir::Read(kSamples + name);
}

const DamagedCase kDamaged[] = {
    {"TextFile", [](const std::string&) { return std::string("not a database, only some text\n"); }},
    {"OnlyTheFirstPage", [](const std::string& s) { return s.substr(0, 4096); }},
    {"CutInsideAPage", [](const std::string& s) { return s.substr(0, 10000); }},
    {"CutBeforeItsData", [](const std::string& s) { return s.substr(0, 4096 * 16); }},
    {"GarbageAfterTheHeader", [](const std::string& s) {
         // Keeps the first page and the size of the sample, so neither gives the damage away. The
         // filler is the same on each run: 13, then 7919 + 13 = 7932, whose low byte is 252.
         std::string g = s.substr(0, 4096);
         for (std::size_t i = 0; g.size() < s.size(); ++i)
             g += static_cast<char>((i * 7919 + 13) & 0xFF);
         return g;
     }},
    {"PagesOfDataZeroed",
     [](const std::string& s) { return s.substr(0, 4096 * 4) + std::string(s.size() - 4096 * 4, '\0'); }},
    {"AccessLaterThanJet4", [](const std::string& s) { return s.substr(0, 20) + '\x02' + s.substr(21); }},
    // One byte of the map of the table's data pages: libmdb's own scan reads
    // outside the map and crashes.
    {"PageMapBroken",
     [](const std::string&) {
         std::string b = Sample("fixedTextTestV2000.mdb");
         // Offset 86071 is byte 55 of page 21, at 4096 bytes a page.
         b[86071] = '\xea';
         return b;
     }},
    {"PageMapOfTheCatalogBroken",
     [](const std::string&) {
         std::string b = Sample("fixedTextTestV2000.mdb");
         b[8247] = '\xb3';
         return b;
     }},
    // The catalog row of Table1 in the Jet 3 sample (page 18, bytes 890 to
    // 956): the table must not go missing from the conversion unnoticed.
    // The offsets of its text fields: libmdb cannot read the row at all.
    {"CatalogRowOfATableUnreadable",
     [](const std::string&) {
         std::string b = Sample("testV1997.mdb");
         // Jet 3 pages have 2048 bytes, so this is offset 36864 + 945 = 37809.
         b[18 * 2048 + 945] = '\xff';
         return b;
     },
     "catalog"},
    // Its type: the row reads, but no longer as a table's.
    {"CatalogTypeOfATableDamaged",
     [](const std::string&) {
         std::string b = Sample("testV1997.mdb");
         b[18 * 2048 + 899] = '\xff';
         return b;
     },
     "'Table1'"},
};

class DamagedJetFile : public ::testing::TestWithParam<DamagedCase> {};

// The damage has to end in a CDaoException whose text contains the source path and, where given,
// the words in said. Afterwards the directory must hold the source alone, with its bytes
// unchanged.
TEST_P(DamagedJetFile, IsRefusedNamingTheFileAndNothingIsWritten)
{
    TempDir dir;
    const std::string source = dir.Write("damaged.mdb", GetParam().make(Sample("test2V2000.mdb")));
    const std::string before = TempDir::Read(source);
    try {
        ConvertJetDatabase(source, dir.File("damaged.db"));
        ADD_FAILURE() << "converted";
    } catch (const CDaoException& e) {
        EXPECT_NE(e.GetErrorText().find(source), std::string::npos) << e.GetErrorText();
        if (GetParam().said) {
            EXPECT_NE(e.GetErrorText().find(GetParam().said), std::string::npos) << e.GetErrorText();
        }
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"damaged.mdb"}) << "no target and no temporary file";
    EXPECT_EQ(TempDir::Read(source), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedJetFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JetConversion, ADamagedPropertyBlockWhichTheProgramDoesNotUseStopsNothing)
{
    // One byte of an object's property block in the catalog: libmdb's own
    // catalog reader decodes the block and goes on for hours.
    std::string bytes = Sample("test2V2000.mdb");
    // Proves that the offset still meets the expected byte; with another sample file the change
    // below would hit something else.
    ASSERT_EQ(bytes[129592], '\0');
    bytes[129592] = 50;
    TempDir dir;
    ConvertJetDatabase(dir.Write("props.mdb", bytes), dir.File("props.db"));
    CDaoDatabase db;
    db.Open(dir.File("props.db").c_str());
    // The expected rows come from the undamaged sample, because mdb-export reads through libmdb
    // and would get stuck on the damaged block.
    EXPECT_EQ(Converted(db, "MSP_PROJECTS"), Exported(kSamples + "test2V2000.mdb", "MSP_PROJECTS"));
}

TEST(JetConversion, AGraphicIdColumnGetsTheIndexTheProgramSeeksThrough)
{
    // The sample's column PROJ_PROP_AUTHOR renamed in its table definition
    // (page 15) to the graphic-id field's name of the same length.
    std::string bytes = Sample("test2V2000.mdb");
    const std::size_t at = 63415;
    // Adds a zero byte after each character, which is UTF-16 little-endian for ASCII. Both names
    // have 16 characters, so 32 bytes replace 32 and nothing after them moves.
    auto utf16 = [](const std::string& ascii) {
        std::string units;
        for (char c : ascii)
            units += std::string{c, '\0'};
        return units;
    };
    ASSERT_EQ(bytes.substr(at, 32), utf16("PROJ_PROP_AUTHOR"));
    bytes.replace(at, 32, utf16("VemOra_GraphicID"));
    TempDir dir;
    ConvertJetDatabase(dir.Write("ids.mdb", bytes), dir.File("ids.db"));

    CDaoDatabase db;
    db.Open(dir.File("ids.db").c_str());
    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, "MSP_PROJECTS");
    rs.SetCurrentIndex("VemORA_GraphicID");
    COleVariant key("Jon");
    // The column holds a long text that starts with "Jon Iles", so "=" would miss it; ">=" stops
    // at the first entry not below "Jon".
    ASSERT_TRUE(rs.Seek(">=", &key));
    EXPECT_EQ(rs.GetFieldValue("PROJ_ID").lVal, 1);
}

TEST(JetConversion, AHiddenTableStaysHidden)
{
    // The catalog row of Table4 in the Jet 3 sample with the hidden flag set.
    std::string bytes = Sample("testV1997.mdb");
    // The flags are four bytes with the lowest first, so writing 8 into the first one sets the
    // whole value to 8.
    ASSERT_EQ(bytes.substr(37580, 4), std::string(4, '\0'));
    bytes[37580] = 0x8;
    TempDir dir;
    ConvertJetDatabase(dir.Write("hidden.mdb", bytes), dir.File("hidden.db"));
    CDaoDatabase db;
    db.Open(dir.File("hidden.db").c_str());
    // The table that records the attribute is one of the database's own.
    ASSERT_EQ(db.GetTableDefCount(), 5);
    for (const char* table : {"Table1", "Table2", "Table3", "Table4", "MSysTableAttributes"}) {
        CDaoTableDefInfo info;
        db.GetTableDefInfo(table, info);
        const std::string name = table;
        // Table4 alone is hidden. The table that keeps this attribute reports itself as a system
        // object, and the other three have no attributes.
        const LONG expected = name == "Table4" ? dbHiddenObject : name == "MSysTableAttributes" ? dbSystemObject : 0;
        EXPECT_EQ(info.m_lAttributes, expected) << table;
    }
}

TEST(JetConversion, AnExistingTargetIsNeverReplaced)
{
    TempDir dir;
    const std::string target = dir.Write("old.db", "keep me");
    EXPECT_THROW(ConvertJetDatabase(kSamples + "testV1997.mdb", target), CDaoException);
    EXPECT_EQ(TempDir::Read(target), "keep me");
    // The last extension alone is exchanged; the dot in "Hanoi.v2" stays.
    EXPECT_EQ(ConvertedDatabasePath("maps/Hanoi.v2.mdb"), "maps/Hanoi.v2.db");
}

TEST(JetConversion, TheNewDatabaseIsOpenToOthersAsANewFileIs)
{
    TempDir dir;
    ConvertJetDatabase(kSamples + "testV1997.mdb", dir.File("new.db"));
    // umask can be read only by setting it, so the old mask is put back at once. With a mask of
    // 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(dir.File("new.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "not the private mode of a temporary file";
}

} // namespace
