// A map folder may come from someone else, and with it a save journal made
// to harm or to hang: each journal below is refused by the map's own open
// with one message naming it, within 10 s and 1 GB, and no file in or out of
// the folder is touched.
#include "app/map/CMapListDoc.h"

#include "tests/app/MapListFixture.h"

#include "platform/base/ModalHook.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/LimitedChild.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

// Holds references, not copies: the braced temporary in the test body must not outlive the fixture
// that owns both folders.
struct Folders {
    const TempDir& map;     // the map's folder
    const TempDir& outside; // a folder of the same user that the map must not reach
};

// The suite's parameters are built before any fixture exists, so each case carries a function that
// makes its journal later, once the folders have paths.
struct HostileJournal {
    const char* name;
    std::function<void(const Folders&, const std::string& journal)> make;
};

// GoogleTest finds this overload by the argument's type and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const HostileJournal& journal, std::ostream* out)
{
    *out << journal.name;
}

class HostileJournals : public ::testing::TestWithParam<HostileJournal> {
protected:
    void SetUp() override
    {
        // The map lists one layer file, places.GLB, and one database, city.db. Those two names are
        // what the cases below play against: city.ini is written to the same folder but is listed
        // nowhere in the map.
        ASSERT_TRUE(WriteLayerFile(m_map.File("places.GLB"), {{1, 1}}, {}, {}, {}));
        CreateAttributeDatabase(m_map.File("city.db"), {AttributeTable("Places")});
        FixtureMap map = NewFixtureMap("city", m_map.File("city.db").c_str());
        map.entries.push_back(NewLayerEntry(m_map.File("places.GLB"), "Places"));
        m_map.Write("city.QLM", MapListBytes({map}));
        m_map.Write("city.ini", "[map]\n");
        // The journals below name this file and most carry its very bytes, so their entries point
        // at something that exists. The copy in the outside folder serves the entries that lead
        // there.
        m_map.Write(".tovrin-x", "planted");
        m_outside.Write("passwd", "root:x:0:0\n");
        m_outside.Write(".tovrin-x", "planted");
    }

    // Every file in both folders, and its bytes; the lock that the ended
    // open left is the next opener's to take over.
    std::map<std::string, std::string> Files() const
    {
        // Keyed by full path, because .tovrin-x exists in both folders and would collide under its
        // bare name.
        std::map<std::string, std::string> files;
        // Reads only small regular files. Opening a pipe here would block the test itself, and the
        // 3 GB journal is far over the 1 MB bound. is_regular_file follows links, hence the
        // separate test for a link.
        for (const TempDir* dir : {&m_map, &m_outside})
            for (const auto& entry : std::filesystem::directory_iterator(dir->Path()))
                if (entry.is_regular_file() && !entry.is_symlink() && entry.file_size() < (1 << 20) &&
                    entry.path().filename() != "city.QLM-lock")
                    files[entry.path().string()] = TempDir::Read(entry.path().string());
        return files;
    }

    // The cases that climb with "../" name m_outside by the last part of its path alone, so they
    // reach it only while both folders have the same parent.
    TempDir m_map, m_outside;
};

TEST_P(HostileJournals, AreRefusedNamingTheJournal)
{
    const std::string journal = m_map.File("city.QLM-journal");
    // The journal is made before the files are recorded, so a small regular journal is itself
    // among the files that must stay as they were.
    GetParam().make({m_map, m_outside}, journal);
    const auto before = Files();
    const std::string mapList = m_map.File("city.QLM");
    // The open runs in a child, so a hang or a runaway allocation ends the child and not the test
    // program. Only the exit status comes back, which is why the checks inside are folded into 0,
    // 1 and 2.
    const LimitedRun run = RunLimited(
        [&] {
            ModalHook::Reset();
            auto* doc = new CMapListDoc; // the child ends with it
            if (doc->OpenMap(mapList.c_str(), 0))
                return 1;
            const auto& shown = ModalHook::Shown();
            return shown.size() == 1 && shown[0].text.find(journal) != std::string::npos ? 0 : 2;
        },
        10, rlim_t(1) << 30);
    EXPECT_TRUE(run.finished) << "the open did not end in time";
    EXPECT_EQ(run.status, 0) << "1: the map opened, 2: not refused with one message naming the journal";
    // Compared inside EXPECT_TRUE, so that a difference does not print the bytes of every file.
    EXPECT_TRUE(Files() == before);
    struct stat st;
    // lstat looks at the entry itself and opens nothing: the link to /dev/zero is not followed and
    // the pipe does not block. Files() leaves out pipes, links, folders and large files, so for
    // those journals this is the check that they are still there.
    EXPECT_EQ(::lstat(journal.c_str(), &st), 0) << "the journal is kept";
}

// The length comes from the string, so bytes after a NUL are written too.
void Write(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileJournals,
    ::testing::Values(
        HostileJournal{"NamedPipe", [](const Folders&, const std::string& j) { ::mkfifo(j.c_str(), 0600); }},
        HostileJournal{"LinkToDevZero", [](const Folders&, const std::string& j) { ::symlink("/dev/zero", j.c_str()); }},
        HostileJournal{"Sparse3GB",
                       [](const Folders&, const std::string& j) {
                           // The file begins as a well-formed journal, so its first bytes alone
                           // give no ground to refuse it.
                           Write(j, JournalBytes({{".tovrin-x", "places.GLB", "planted"}}));
                           // The growth is a hole that takes hardly any disk space, yet reading it
                           // whole would need three times the child's 1 GB. The ull suffix
                           // matters: 3 << 30 does not fit an int.
                           std::filesystem::resize_file(j, 3ull << 30);
                       }},
        HostileJournal{"Folder", [](const Folders&, const std::string& j) { std::filesystem::create_directory(j); }},
        HostileJournal{"NotAJournal", [](const Folders&, const std::string& j) { Write(j, "TVSAVEJ3 and then?"); }},
        HostileJournal{"ClaimsMoreFilesThanItHolds",
                       [](const Folders&, const std::string& j) {
                           Write(j, JournalBytes({{".tovrin-x", "places.GLB", "planted"}}, "", 5, 0, 65535));
                       }},
        HostileJournal{"AbsoluteNameOutside",
                       [](const Folders& f, const std::string& j) {
                           Write(j, JournalBytes({{f.outside.File(".tovrin-x"), f.outside.File("passwd"), "planted"}}));
                       }},
        HostileJournal{"ClimbsOutOfTheFolder",
                       [](const Folders& f, const std::string& j) {
                           // With the folders /tmp/a and /tmp/b this gives "../b", which leads
                           // outside when it is resolved from the map's folder.
                           const std::string out = "../" + std::filesystem::path(f.outside.Path()).filename().string();
                           Write(j, JournalBytes({{out + "/.tovrin-x", out + "/passwd", "planted"}}));
                       }},
        HostileJournal{"AbsoluteThroughTheFolderAndOut",
                       [](const Folders& f, const std::string& j) {
                           // Begins with the map folder's own path, as in /tmp/a/../b, so
                           // comparing the start of the name would take it for a file inside.
                           const std::string out = f.map.Path() + "/../" +
                                                   std::filesystem::path(f.outside.Path()).filename().string();
                           Write(j, JournalBytes({{out + "/.tovrin-x", out + "/passwd", "planted"}}));
                       }},
        HostileJournal{"NameCutAtANul",
                       [](const Folders&, const std::string& j) {
                           // The 13 counts 8 characters of "city.ini", the NUL and 4 of ".GLB";
                           // without it the string would end at the NUL. The whole name ends like
                           // a layer file, while a C function that takes the path sees only
                           // city.ini.
                           Write(j, JournalBytes({{".tovrin-x", std::string("city.ini\0.GLB", 13), "planted"}}));
                       }},
        HostileJournal{"NotAFileOfItsMap",
                       [](const Folders&, const std::string& j) {
                           Write(j, JournalBytes({{".tovrin-x", "city.ini", "planted"}}));
                       }},
        HostileJournal{"UndoDeletesElsewhere",
                       [](const Folders& f, const std::string& j) {
                           // The database holds the number from before: the
                           // save would be undone, its new files deleted.
                           Write(j, JournalBytes({{f.outside.File(".tovrin-x"), f.outside.File("places.GLB"), "x"}},
                                                 "city.db", 5, 0));
                       }}),
    [](const ::testing::TestParamInfo<HostileJournal>& info) { return std::string(info.param.name); });

} // namespace
