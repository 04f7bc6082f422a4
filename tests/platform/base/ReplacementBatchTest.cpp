#include "platform/base/ReplacementBatch.h"

#include "platform/base/SafeFileWriter.h"
#include "platform/base/faultpoint.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

namespace {

void Save(const std::string& path, const std::string& bytes)
{
    SafeFileWriter f;
    CFileException error;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    f.Close();
}

// A process that writes the files and the journal of a batch, and ends
// before it commits.
void WriteJournalAndEnd(const std::string& journal, const std::vector<std::pair<std::string, std::string>>& files,
                        std::uint32_t number, const std::string& database, std::uint32_t before = 0)
{
    const pid_t child = fork();
    if (child == 0) {
        auto* batch = new ReplacementBatch;
        for (const auto& [path, bytes] : files)
            Save(path, bytes);
        batch->WriteJournal(journal, number, database, before, 0644);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

bool AnyFile(const std::string&)
{
    return true;
}

} // namespace

TEST(ReplacementBatch, FilesAreReplacedOnlyByTheCommit)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    const std::string b = dir.File("b.GLB"); // a new file
    {
        ReplacementBatch batch;
        Save(a, "first a");
        Save(a, "new a"); // written twice: the later bytes count
        Save(b, "new b");
        EXPECT_EQ(TempDir::Read(a), "old a");
        EXPECT_FALSE(std::filesystem::exists(b));
        batch.Commit();
    }
    EXPECT_EQ(TempDir::Read(a), "new a");
    EXPECT_EQ(TempDir::Read(b), "new b");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 2);
    // With no batch open a writer replaces its file at once again.
    Save(a, "later a");
    EXPECT_EQ(TempDir::Read(a), "later a");
}

TEST(ReplacementBatch, ABatchLeftWithoutCommitChangesNothing)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    {
        ReplacementBatch batch;
        Save(a, "new a");
        Save(dir.File("b.GLB"), "new b");
    }
    EXPECT_EQ(TempDir::Read(a), "old a");
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 1);
}

// The second target turns into a folder before the commit, so it cannot be
// replaced: the first, already replaced, gets its old bytes back.
TEST(ReplacementBatch, ATargetThatCannotBeReplacedUndoesTheOthers)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    const std::string b = dir.File("b.GLB");
    const std::string c = dir.File("c.GLB");
    ReplacementBatch batch;
    Save(a, "new a");
    Save(c, "new c");
    Save(b, "new b");
    std::filesystem::create_directory(b);
    std::filesystem::create_directory(b + "/inside");
    try {
        batch.Commit();
        ADD_FAILURE() << "the commit went through";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_strFileName, b);
    }
    EXPECT_EQ(TempDir::Read(a), "old a");
    EXPECT_FALSE(std::filesystem::exists(c));
    EXPECT_TRUE(std::filesystem::is_directory(b + "/inside"));
    EXPECT_EQ(TempDir::EntryCount(dir.Path()), 2);
}

// The second rename fails, and so does putting the first file's old bytes
// back: that backup is the only copy left of them, so it stays and is named.
TEST(ReplacementBatch, ABackupWhoseRestoreFailedIsKeptAndNamed)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    const std::string b = dir.Write("b.GLB", "old b");
    ReplacementBatch batch;
    Save(a, "new a");
    Save(b, "new b");
    ArmFaultPoint(2, FaultAction::Fail, 2); // the rename of b, then the restore of a
    std::string message;
    try {
        batch.Commit();
        ADD_FAILURE() << "the commit went through";
    } catch (CFileException& e) {
        message = e.m_strFileName;
    }
    DisarmFaultPoint();
    EXPECT_EQ(TempDir::Read(b), "old b");
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind(".tovrin-", 0) == 0)
            kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(TempDir::Read(kept[0]), "old a");
    EXPECT_NE(message.find(b), std::string::npos);
    EXPECT_NE(message.find(kept[0]), std::string::npos);
}

// A journalled batch that was not committed by the process that wrote it:
// Recover finishes it when the database holds its number (or when it names
// no database), undoes it when the database holds the number from before
// the save, and leaves only the targets; with any other number (another
// map's save on the database since) it changes nothing.
TEST(ReplacementBatch, RecoverFinishesOrUndoesByTheDatabase)
{
    using Recovery = ReplacementBatch::Recovery;
    struct Case {
        const char* name;
        std::string database;
        std::uint32_t found;
        Recovery result;
    };
    for (const Case& c : {Case{"no database", "", 0, Recovery::Finished},
                          Case{"held", "map.db", 77, Recovery::Finished}, Case{"not held", "map.db", 5, Recovery::Undone},
                          Case{"another save since", "map.db", 99, Recovery::Undecided}}) {
        TempDir dir;
        const std::string database = c.database.empty() ? "" : dir.File(c.database);
        const std::string a = dir.Write("a.GLB", "old a");
        const std::string b = dir.File("b.glt");
        const std::string journal = dir.File("map.QLM-journal");
        WriteJournalAndEnd(journal, {{a, "new a"}, {b, "new b"}}, 77, database, 5);
        ASSERT_TRUE(std::filesystem::exists(journal)) << c.name;
        const std::string bytes = TempDir::Read(journal);
        const auto result = ReplacementBatch::Recover(
            journal,
            [&](const std::string& named) {
                EXPECT_EQ(named, database);
                return c.found;
            },
            AnyFile);
        EXPECT_EQ(result.recovery, c.result) << c.name;
        const bool finished = c.result == Recovery::Finished;
        EXPECT_EQ(TempDir::Read(a), finished ? "new a" : "old a") << c.name;
        EXPECT_EQ(std::filesystem::exists(b), finished) << c.name;
        if (c.result == Recovery::Undecided) {
            EXPECT_EQ(TempDir::Read(journal), bytes) << c.name;
            EXPECT_EQ(TempDir::EntryCount(dir.Path()), 4) << c.name; // a, the journal and two new files
        } else {
            EXPECT_EQ(TempDir::EntryCount(dir.Path()), finished ? 2 : 1) << c.name;
        }
    }
}

TEST(ReplacementBatch, AJournalThatDoesNotHoldTogetherIsReportedAndKept)
{
    TempDir dir;
    const std::string a = dir.Write("a.GLB", "old a");
    const std::string journal = dir.File("map.QLM-journal");
    WriteJournalAndEnd(journal, {{a, "new a"}}, 5, "");
    std::string bytes = TempDir::Read(journal);
    std::vector<std::string> spoiled;
    for (const std::size_t at : {std::size_t{9}, bytes.size() - 1}) {
        spoiled.push_back(bytes);
        spoiled.back()[at] ^= 0x40;
    }
    spoiled.push_back(bytes.substr(0, bytes.size() / 2));
    for (const std::string& journalBytes : spoiled) {
        dir.Write("map.QLM-journal", journalBytes);
        EXPECT_EQ(ReplacementBatch::Recover(journal, [](const std::string&) { return 0u; }, AnyFile).recovery,
                  ReplacementBatch::Recovery::Unreadable);
        EXPECT_EQ(TempDir::Read(journal), journalBytes);
        EXPECT_EQ(TempDir::Read(a), "old a");
    }
}

TEST(ReplacementBatch, AJournalStillHoldsAfterItsFolderMoved)
{
    for (const bool held : {true, false}) {
        TempDir dir;
        const std::string before = dir.File("before"), after = dir.File("after");
        std::filesystem::create_directories(before + "/layers");
        TempDir elsewhere; // a layer outside the map's folder
        const std::string outside = elsewhere.Write("c.GLB", "old c");
        dir.Write("before/a.GLB", "old a");
        WriteJournalAndEnd(before + "/map.QLM-journal",
                           {{before + "/a.GLB", "new a"}, {before + "/layers/b.GLB", "new b"}, {outside, "new c"}},
                           77, before + "/map.db");
        std::filesystem::rename(before, after);
        std::string asked;
        ReplacementBatch::Recover(
            after + "/map.QLM-journal",
            [&](const std::string& database) {
                asked = database;
                return held ? 77u : 0u;
            },
            AnyFile);
        EXPECT_EQ(asked, after + "/map.db");
        EXPECT_EQ(TempDir::Read(after + "/a.GLB"), held ? "new a" : "old a");
        EXPECT_EQ(TempDir::Read(after + "/layers/b.GLB"), held ? "new b" : "");
        EXPECT_EQ(TempDir::Read(outside), held ? "new c" : "old c");
        EXPECT_EQ(TempDir::EntryCount(after), 2); // a.GLB and layers
        EXPECT_EQ(TempDir::EntryCount(after + "/layers"), held ? 1 : 0);
        EXPECT_EQ(TempDir::EntryCount(elsewhere.Path()), 1);
    }
}

// A journal may come with the folder from someone else: one whose names
// reach out of its folder, are cut at a NUL, do not pair a new file with its
// target, or name a file of no map is refused, and nothing is touched.
TEST(ReplacementBatch, AJournalWhoseNamesAreNotItsMapsIsRefused)
{
    using Recovery = ReplacementBatch::Recovery;
    struct Case {
        const char* name;
        std::string temp, target;
        Recovery refused = Recovery::Unreadable;
    };
    TempDir dir, elsewhere;
    const std::string victim = dir.Write("a.GLB", "old a");
    const std::string outsider = elsewhere.Write("b.GLB", "old b");
    dir.Write(".tovrin-new", "new a");
    elsewhere.Write(".tovrin-new", "new a");
    const std::string folder = dir.Path();
    const std::string out = elsewhere.Path();
    for (const Case& c : {Case{"up and out", "../.tovrin-new", "../a.GLB"},
                          Case{"out and back", "x/../.tovrin-new", "x/../a.GLB"},
                          Case{"through .", "./.tovrin-new", "./a.GLB"},
                          Case{"empty component", "x//.tovrin-new", "x//a.GLB"},
                          Case{"not beside its target", ".tovrin-new", "x/a.GLB"},
                          Case{"not a file of ours", "a.GLB", "b.GLB"},
                          Case{"no target name", ".tovrin-new", ""},
                          Case{"cut at a NUL", std::string(".tovrin-new"), std::string("hanoi.ini\0.GLB", 14)},
                          Case{"absolute inside the folder", folder + "/.tovrin-new", folder + "/a.GLB"},
                          Case{"absolute through the folder and out", folder + "/../" + out.substr(out.rfind('/') + 1) +
                                                                          "/.tovrin-new",
                               folder + "/../" + out.substr(out.rfind('/') + 1) + "/b.GLB"},
                          Case{"absolute, of no map", out + "/.tovrin-new", out + "/b.GLB", Recovery::Foreign}}) {
        const std::string bytes = JournalBytes({{c.temp, c.target, "new a"}});
        const std::string journal = dir.Write("map.QLM-journal", bytes);
        const auto outcome = ReplacementBatch::Recover(
            journal, [](const std::string&) { return 0u; }, [&](const std::string& path) { return path == victim; });
        EXPECT_EQ(outcome.recovery, c.refused) << c.name;
        EXPECT_EQ(TempDir::Read(journal), bytes) << c.name;
        EXPECT_EQ(TempDir::Read(victim), "old a") << c.name;
        EXPECT_EQ(TempDir::Read(outsider), "old b") << c.name;
        EXPECT_EQ(TempDir::Read(dir.File(".tovrin-new")), "new a") << c.name;
        EXPECT_EQ(TempDir::Read(elsewhere.File(".tovrin-new")), "new a") << c.name;
    }
    // The same journal with names that stay beside each other is taken.
    dir.Write("map.QLM-journal", JournalBytes({{".tovrin-new", "a.GLB", "new a"}}));
    ReplacementBatch::Recover(
        dir.File("map.QLM-journal"), [](const std::string&) { return 0u; }, AnyFile);
    EXPECT_EQ(TempDir::Read(victim), "new a");
}

// Finishing a save whose new file is gone: the file was put in place when its
// target holds it (the journal's size and checksum), and is lost when not;
// a lost one stops the whole recovery, touching nothing.
TEST(ReplacementBatch, ANewFileThatIsGoneIsInPlaceOnlyWhenItsTargetHoldsIt)
{
    using Recovery = ReplacementBatch::Recovery;
    for (const bool inPlace : {true, false}) {
        TempDir dir;
        const std::string a = dir.Write("a.GLB", inPlace ? "new a" : "old a");
        dir.Write("b.GLB", "old b");
        dir.Write(".tovrin-b", "new b");
        const std::string bytes = JournalBytes({{".tovrin-b", "b.GLB", "new b"}, {".tovrin-a", "a.GLB", "new a"}});
        const std::string journal = dir.Write("map.QLM-journal", bytes);
        const auto outcome = ReplacementBatch::Recover(journal, [](const std::string&) { return 0u; }, AnyFile);
        EXPECT_EQ(outcome.recovery, inPlace ? Recovery::Finished : Recovery::Lost) << inPlace;
        EXPECT_EQ(TempDir::Read(dir.File("b.GLB")), inPlace ? "new b" : "old b") << inPlace;
        if (!inPlace) {
            EXPECT_EQ(outcome.file, a);
            EXPECT_EQ(TempDir::Read(journal), bytes);
            EXPECT_EQ(TempDir::Read(dir.File(".tovrin-b")), "new b");
        }
    }
}
