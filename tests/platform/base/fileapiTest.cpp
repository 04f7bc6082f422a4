/*
 * Checks Windows-style file calls on Linux: temporary names, copying, moving, deleting, existence
 * tests and hard links, along with functions that identify processes. Paths are given with
 * backslashes, a drive letter or the wrong case, and the results are compared with what the system
 * itself reports. The temporary folder and the simulated faults are set for the process, not for
 * one call, so each test that changes them sets them back at its end.
 */
#include "platform/base/fileapi.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Turns a real path into the backslash form, which the calls under test must map back to the file
// on disk.
std::string Backslashed(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

// Asks the system directly rather than through the functions under test, so a fault in their path
// lookup cannot hide itself here.
bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(TempFiles, TheTemporaryFolderIsPrivateToTheProcess)
{
    char folder[MAX_PATH];
    DWORD len = GetTempPath(MAX_PATH, folder);
    ASSERT_GT(len, 0u);
    EXPECT_EQ(len, std::string(folder).size());
    EXPECT_EQ(folder[len - 1], '/');
    struct stat st;
    ASSERT_EQ(stat(folder, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    char small[4];
    // The two results count differently: on success the length leaves out the NUL, but for a
    // buffer that is too small it includes it. A folder of 20 characters gives 20 in the first
    // case and 21 in the second.
    EXPECT_EQ(GetTempPath(sizeof small, small), len + 1) << "the size it needs, with the NUL";
    char again[MAX_PATH];
    GetTempPath(MAX_PATH, again);
    EXPECT_STREQ(again, folder) << "one folder for the whole process";
}

TEST(TempFiles, GivenNumbersOnlyFormNamesAndZeroMakesANewFile)
{
    TempDir dir;
    SetTempFolder(dir.Path());
    char folder[MAX_PATH];
    GetTempPath(MAX_PATH, folder);
    EXPECT_EQ(std::string(folder), dir.Path() + "/");

    struct Row {
        const char* prefix;
        UINT unique;
        const char* name;
    } rows[] = {{"$$$", 1, "$$$1.TMP"}, {"$$$", 2, "$$$2.TMP"}, {"layer", 0x2A, "lay2A.TMP"}, {"", 0xBEEF, "BEEF.TMP"}};
    // Only the first three characters of the prefix are used, and the number follows in uppercase
    // hex without padding: "layer" with 0x2A gives lay2A.TMP. The number comes back as the result,
    // so 0 is left to mean failure.
    for (const Row& row : rows) {
        char name[MAX_PATH];
        EXPECT_EQ(GetTempFileName(folder, row.prefix, row.unique, name), row.unique);
        EXPECT_EQ(std::string(name), dir.Path() + "/" + row.name);
        EXPECT_FALSE(Exists(name)) << "a given number does not create the file";
    }
    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileName(dir.Path().c_str(), "$$$", 7, name), 7u) << "a folder without its separator";
    EXPECT_EQ(std::string(name), dir.Path() + "/$$$7.TMP");

    char made[MAX_PATH], other[MAX_PATH];
    EXPECT_NE(GetTempFileName(folder, "tov", 0, made), 0u);
    EXPECT_NE(GetTempFileName(folder, "tov", 0, other), 0u);
    EXPECT_TRUE(Exists(made));
    EXPECT_STRNE(made, other);
    // The length plus 4 takes in the separator and the three letters of the prefix; the rest of
    // the name is chosen by the call and cannot be predicted.
    EXPECT_EQ(std::string(made).substr(0, dir.Path().size() + 4), dir.Path() + "/tov");

    SetTempFolder(dir.File("missing"));
    GetTempPath(MAX_PATH, folder);
    EXPECT_EQ(GetTempFileName(folder, "$$$", 0, made), 0u) << "a folder that cannot take files";
    SetTempFolder("");
}

TEST(FileFunctions, CopyOverwritesOnlyWhenAskedAndKeepsTheTargetOnFailure)
{
    TempDir dir;
    std::string source = dir.Write("Maps/City.QLM", "map list");
    std::string target = dir.Write("Copy.QLM", "old copy");
    std::string stored = Backslashed(dir.Path()) + "\\maps\\city.qlm";
    // TRUE as the last argument means fail if the target exists, so the same copy is refused here
    // and goes through with FALSE below.
    EXPECT_FALSE(CopyFile(stored.c_str(), target.c_str(), TRUE));
    EXPECT_EQ(TempDir::Read(target), "old copy");
    EXPECT_TRUE(CopyFile(stored.c_str(), target.c_str(), FALSE));
    EXPECT_EQ(TempDir::Read(target), "map list");
    EXPECT_TRUE(CopyFile(source.c_str(), dir.File("New.QLM").c_str(), TRUE));
    EXPECT_EQ(TempDir::Read(dir.File("New.QLM")), "map list");
    EXPECT_FALSE(CopyFile(dir.File("none").c_str(), target.c_str(), FALSE));
    // Both bad sources are tried with overwriting allowed; the target must not be emptied before
    // the source is known to be readable.
    EXPECT_FALSE(CopyFile(dir.File("Maps").c_str(), target.c_str(), FALSE)) << "a folder is no file";
    EXPECT_EQ(TempDir::Read(target), "map list");
}

TEST(FileFunctions, DeleteAndMove)
{
    TempDir dir;
    dir.Write("a", "A");
    dir.Write("b", "B");
    EXPECT_FALSE(MoveFileEx(dir.File("a").c_str(), dir.File("b").c_str(), 0));
    EXPECT_FALSE(MoveFile(dir.File("a").c_str(), dir.File("b").c_str()));
    EXPECT_EQ(TempDir::Read(dir.File("b")), "B");
    // "A" finds the file a because names are matched without regard to case; only the flag
    // separates this move from the refused ones above.
    EXPECT_TRUE(MoveFileEx(dir.File("A").c_str(), dir.File("b").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(TempDir::Read(dir.File("b")), "A");
    EXPECT_FALSE(Exists(dir.File("a")));
    EXPECT_TRUE(MoveFile(dir.File("b").c_str(), dir.File("c").c_str()));
    EXPECT_TRUE(DeleteFile(dir.File("C").c_str()));
    EXPECT_FALSE(DeleteFile(dir.File("c").c_str()));
}

// Root may write every folder of a writable file system, so the test of a
// folder without write access takes the seam there.
TEST(FileFunctions, AFolderTakesNewFilesUnlessThisUserCannotWriteIt)
{
    TempDir dir;
    dir.Write("held/.keep", "");
    dir.Write("free/.keep", "");
    EXPECT_TRUE(CanWriteFolder(dir.File("held")));
    EXPECT_FALSE(CanWriteFolder(dir.File("missing")));
    std::filesystem::permissions(dir.File("held"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Owner read and execute without write stops an ordinary user but not root, so the expected
    // answer depends on who runs the test.
    EXPECT_EQ(CanWriteFolder(dir.File("held")), ::geteuid() == 0);
    std::filesystem::permissions(dir.File("held"), std::filesystem::perms::owner_all);

    // The folder is given with a trailing slash and asked about without one, so the two spellings
    // must match; free shows that other folders are unaffected.
    SimulateUnwritableFolder(dir.File("held") + "/");
    EXPECT_FALSE(CanWriteFolder(dir.File("held")));
    EXPECT_TRUE(CanWriteFolder(dir.File("free")));
    SimulateUnwritableFolder("");
    EXPECT_TRUE(CanWriteFolder(dir.File("held")));
}

TEST(FileFunctions, AHardLinkNamesTheSameFileUnlessTheFileSystemHasNone)
{
    TempDir dir;
    dir.Write("a", "A");
    EXPECT_TRUE(HardLink(dir.File("a"), dir.File("b")));
    EXPECT_EQ(TempDir::Read(dir.File("b")), "A");
    EXPECT_FALSE(HardLink(dir.File("a"), dir.File("b")));
    EXPECT_EQ(errno, EEXIST);

    // The number passed is the errno that HardLink then reports, and 0 switches the simulation
    // off. The earlier EEXIST is a real refusal, since b was already there.
    SimulateNoHardLinks(EPERM);
    EXPECT_FALSE(HardLink(dir.File("a"), dir.File("c")));
    EXPECT_EQ(errno, EPERM);
    EXPECT_FALSE(Exists(dir.File("c")));
    SimulateNoHardLinks(0);
    EXPECT_TRUE(HardLink(dir.File("a"), dir.File("c")));
}

TEST(FileFunctions, ExistenceTests)
{
    TempDir dir;
    dir.Write("Maps/Hanoi/streets.GLB", "x");
    std::string stored = "C:" + Backslashed(dir.Path()) + "\\MAPS\\HANOI\\Streets.glb";
    struct Row {
        std::string path;
        bool exists;
        DWORD attributes;
    } rows[] = {
        {stored, true, FILE_ATTRIBUTE_NORMAL},
        {dir.File("Maps/Hanoi/none.GLB"), false, INVALID_FILE_ATTRIBUTES},
        {dir.File("Nowhere/none.GLB"), false, INVALID_FILE_ATTRIBUTES},
        {dir.File("Maps"), false, FILE_ATTRIBUTE_DIRECTORY},
        {"", false, INVALID_FILE_ATTRIBUTES},
    };
    // OpenFile and GetFileAttributes disagree on one row only: the folder Maps has attributes but
    // does not count as an existing file.
    for (const Row& row : rows) {
        OFSTRUCT of;
        HFILE h = OpenFile(row.path.c_str(), &of, OF_EXIST);
        EXPECT_EQ(h != HFILE_ERROR, row.exists) << row.path;
        if (!row.exists) {
            EXPECT_EQ(h, -1);
        }
        EXPECT_EQ(of.nErrCode == 0, row.exists) << row.path;
        EXPECT_EQ(GetFileAttributes(row.path.c_str()), row.attributes) << row.path;
    }
    OFSTRUCT of;
    OpenFile(stored.c_str(), &of, OF_EXIST);
    // szPathName holds the path as it is spelled on disk, without the drive letter and with
    // forward slashes, not the string that was passed in.
    EXPECT_STREQ(of.szPathName, dir.File("Maps/Hanoi/streets.GLB").c_str());
    EXPECT_EQ(of.cBytes, sizeof of);
    EXPECT_EQ(OpenFile(stored.c_str(), &of, OF_READ), HFILE_ERROR) << "only the existence test is offered";
}

TEST(Processes, AProcessIdOutsideTheRangeOfIdsNamesNoProcess)
{
    // The first two values below need a long wider than 32 bits, or the shift would not fit.
    EXPECT_TRUE(ProcessRunsHere(getpid()));
    // Cut to 32 bits, the first two would name this process and its group.
    for (long pid : {(1L << 32) + getpid(), 1L << 32, 0L, -1L, -static_cast<long>(getpid())})
        EXPECT_FALSE(ProcessRunsHere(pid)) << pid;
}

TEST(Processes, AProcessHasOneStartTimeNoEarlierThanItsParents)
{
    const unsigned long long mine = ProcessStartTime(getpid());
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    // Start times are clock ticks since boot, so the uptime in seconds is multiplied by the ticks
    // in a second: 50.25 s at 100 ticks is 5025. The 1 added below allows for rounding in the
    // uptime.
    const double now = seconds * static_cast<double>(sysconf(_SC_CLK_TCK));
    EXPECT_GT(mine, 0u);
    EXPECT_LE(static_cast<double>(mine), now + 1);

    // The child blocks reading this pipe until the parent writes a byte, so it is certain to be
    // alive for both readings of its start time.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        char c;
        _exit(read(go[0], &c, 1) == 1 ? 0 : 1);
    }
    const unsigned long long childs = ProcessStartTime(child);
    EXPECT_GE(childs, mine);
    EXPECT_EQ(ProcessStartTime(child), childs) << "a process starts once";
    EXPECT_EQ(write(go[1], "x", 1), 1);
    int status = 0;
    // The child must be reaped before the last reading, because an ended process keeps its entry
    // and its id until its parent has waited for it.
    waitpid(child, &status, 0);
    close(go[0]);
    close(go[1]);
    EXPECT_EQ(ProcessStartTime(child), 0u) << "an ended process";
    // A boot id is a UUID in text form: 32 hex digits and 4 hyphens make 36 characters, so a
    // newline left at the end would show.
    EXPECT_EQ(ThisBootId().size(), 36u) << ThisBootId();
    EXPECT_FALSE(ThisPidNamespace().empty());
}

} // namespace
