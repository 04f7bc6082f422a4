#include "platform/base/ReplacementBatch.h"

#include "platform/base/SafeFileWriter.h"
#include "platform/base/faultpoint.h"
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
        batch->WriteJournal(journal, number, database, before);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Journal bytes as a save writes them, naming `files` (new file, target)
// as given.
std::string JournalBytes(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string bytes = "TVSAVEJ2";
    const auto number = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const auto text = [&](const std::string& t) {
        number(static_cast<std::uint32_t>(t.size()));
        bytes += t;
    };
    number(5);
    number(0);
    number(static_cast<std::uint32_t>(files.size()));
    text("");
    for (const auto& [temp, target] : files) {
        text(temp);
        text(target);
    }
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 16777619u;
    number(hash);
    return bytes;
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
        const auto result = ReplacementBatch::Recover(journal, [&](const std::string& named) {
            EXPECT_EQ(named, database);
            return c.found;
        });
        EXPECT_EQ(result, c.result) << c.name;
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
    for (const std::size_t at : {std::size_t{9}, bytes.size() - 1}) {
        std::string spoiled = bytes;
        spoiled[at] ^= 0x40;
        dir.Write("map.QLM-journal", spoiled);
        EXPECT_THROW(ReplacementBatch::Recover(journal, [](const std::string&) { return 0u; }),
                     CFileException);
        EXPECT_EQ(TempDir::Read(journal), spoiled);
        EXPECT_EQ(TempDir::Read(a), "old a");
    }
    dir.Write("map.QLM-journal", bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(ReplacementBatch::Recover(journal, [](const std::string&) { return 0u; }),
                 CFileException);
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
        ReplacementBatch::Recover(after + "/map.QLM-journal", [&](const std::string& database) {
            asked = database;
            return held ? 77u : 0u;
        });
        EXPECT_EQ(asked, after + "/map.db");
        EXPECT_EQ(TempDir::Read(after + "/a.GLB"), held ? "new a" : "old a");
        EXPECT_EQ(TempDir::Read(after + "/layers/b.GLB"), held ? "new b" : "");
        EXPECT_EQ(TempDir::Read(outside), held ? "new c" : "old c");
        EXPECT_EQ(TempDir::EntryCount(after), 2); // a.GLB and layers
        EXPECT_EQ(TempDir::EntryCount(after + "/layers"), held ? 1 : 0);
        EXPECT_EQ(TempDir::EntryCount(elsewhere.Path()), 1);
    }
}

TEST(ReplacementBatch, AJournalWhoseNamesLeaveItsFolderOrDoNotPairIsRefused)
{
    struct Case {
        const char* name;
        std::string temp, target;
    };
    TempDir dir;
    const std::string victim = dir.Write("a.GLB", "old a");
    dir.Write(".tovrin-new", "new a");
    for (const Case& c : {Case{"up and out", "../.tovrin-new", "../a.GLB"},
                          Case{"out and back", "x/../.tovrin-new", "x/../a.GLB"},
                          Case{"through .", "./.tovrin-new", "./a.GLB"},
                          Case{"empty component", "x//.tovrin-new", "x//a.GLB"},
                          Case{"not beside its target", ".tovrin-new", "x/a.GLB"},
                          Case{"not a file of ours", "a.GLB", "b.GLB"},
                          Case{"no target name", ".tovrin-new", ""}}) {
        const std::string bytes = JournalBytes({{c.temp, c.target}});
        const std::string journal = dir.Write("map.QLM-journal", bytes);
        try {
            ReplacementBatch::Recover(journal, [](const std::string&) { return 0u; });
            ADD_FAILURE() << c.name << " was taken";
        } catch (CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::invalidFile) << c.name;
        }
        EXPECT_EQ(TempDir::Read(journal), bytes) << c.name;
        EXPECT_EQ(TempDir::Read(victim), "old a") << c.name;
        EXPECT_EQ(TempDir::Read(dir.File(".tovrin-new")), "new a") << c.name;
    }
    // The same journal with names that stay beside each other is taken.
    dir.Write("map.QLM-journal", JournalBytes({{".tovrin-new", "a.GLB"}}));
    ReplacementBatch::Recover(dir.File("map.QLM-journal"), [](const std::string&) { return 0u; });
    EXPECT_EQ(TempDir::Read(victim), "new a");
}
