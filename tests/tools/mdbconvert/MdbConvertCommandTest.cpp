/*
 * Runs the converter's command in-process with argument lists and checks its exit status, its two
 * output streams and the files it leaves. The good runs use an untouched copy of a sample
 * database; the failing ones use copies cut short or changed by one byte, so that each breaks at a
 * chosen point. Status 2 stands for a wrong command line and 1 for a conversion that failed.
 */
#include "tools/mdbconvert/MdbConvertCommand.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

const std::string kSample = TOVRIN_SOURCE_DIR "/tests/data/jet/testV1997.mdb";

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The arguments start with the first real one; no program name goes before them.
Outcome Convert(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const int status = RunMdbConvert(arguments, out, err);
    return {status, out.str(), err.str()};
}

TEST(MdbConvertCommand, ConvertsBesideTheSourceOrIntoTheNamedTarget)
{
    TempDir dir;
    // Works on a copy, because a run without a target writes beside its source, which would
    // otherwise be the source tree.
    const std::string source = dir.Write("City.mdb", TempDir::Read(kSample));
    const Outcome beside = Convert({source});
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(beside.out, "Table1: 2 rows\nTable2: 0 rows\nTable3: 0 rows\nTable4: 0 rows\nConverted " + source +
                              " into " + dir.File("City.db") + "\n");
    EXPECT_TRUE(std::filesystem::exists(dir.File("City.db")));

    // Needs a target of its own: City.db is there from the first run, and an existing target is
    // refused.
    const Outcome named = Convert({"--code-page", "1258", source, dir.File("named.db")});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("named.db")));
}

// The sample with one byte of a table definition changed. The definitions
// of Table1 and Table2 are pages 29 and 34 (of 2048 bytes); a definition
// holds its column count at 25 and its first column's type at 43 plus 8 for
// each real index (Table1 has two).
std::string Patched(std::size_t offset, char byte)
{
    std::string bytes = TempDir::Read(kSample);
    // With at(), an offset beyond the sample throws instead of writing outside the string.
    bytes.at(offset) = byte;
    return bytes;
}

TEST(MdbConvertCommand, FailuresExitNonZeroWithAReasonAndLeaveNoTarget)
{
    TempDir dir;
    const std::string source = dir.Write("City.mdb", TempDir::Read(kSample));
    // Keeps 6244 bytes: three whole pages and 100 bytes of the fourth.
    const std::string cut = dir.Write("Cut.mdb", TempDir::Read(kSample).substr(0, 2048 * 3 + 100));
    // Page 29 starts at 59392; 43 and two times 8 more give 59451, the type of column A. The byte
    // 0x12 is the 18 in the expected message.
    const std::string typed = dir.Write("Typed.mdb", Patched(29 * 2048 + 43 + 2 * 8, '\x12'));
    const std::string columnless = dir.Write("Columnless.mdb", Patched(34 * 2048 + 25, '\0'));
    // Table1's row of the catalog, which libmdb cannot read.
    const std::string catalog = dir.Write("Catalog.mdb", Patched(18 * 2048 + 945, '\xff'));
    const std::string existing = dir.Write("Existing.db", "keep");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string reason;
    } cases[] = {
        {{}, 2, "usage: tovrin-mdbconvert"},
        {{source, dir.File("a.db"), dir.File("b.db")}, 2, "usage:"},
        {{"--code-page", "many", source}, 2, "usage:"},
        {{"--verbose", source}, 2, "usage:"},
        {{dir.File("missing.mdb")}, 1, dir.File("missing.mdb")},
        {{cut, dir.File("out.db")}, 1, cut + "' cannot be read: the file is truncated"},
        {{source, existing}, 1, "exists already"},
        {{"--code-page", "4711", source, dir.File("out.db")}, 1, "code page 4711 is not known"},
        {{typed, dir.File("out.db")},
         1,
         typed + "' cannot be read: column 'A' of table 'Table1' has a type (18) the program cannot hold."},
        {{columnless, dir.File("out.db")}, 1, columnless + "' cannot be read: table 'Table2' has no columns."},
        {{catalog, dir.File("out.db")}, 1, catalog + "' cannot be read: its catalog (MSysObjects) holds 22 objects"},
    };
    for (const auto& c : cases) {
        const Outcome run = Convert(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // Several cases share out.db, so this one check covers them all.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.db")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.db")));
    EXPECT_EQ(TempDir::Read(existing), "keep");
}

} // namespace
