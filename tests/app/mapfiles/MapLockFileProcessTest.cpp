// Programs on one map at once, each a process of its own: over a stale lock
// only one of them gets to write, also when one is held up half-way, also on
// a file system without hard links; programs of two containers tell each
// other apart; a lock file that is no lock holds up no program.
#include "app/map/CMapListDoc.h"
#include "app/mapfiles/MapLockFile.h"

#include "tests/app/MapLockFixture.h"

#include "platform/base/ModalHook.h"
#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"
#include "tests/support/LimitedChild.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct FileSystem {
    const char* name;
    int noHardLinks; // the error a link gives; 0: links work
};

void PrintTo(const FileSystem& system, std::ostream* out)
{
    *out << system.name;
}

class MapLockOfPrograms : public MapLock, public ::testing::WithParamInterface<FileSystem> {
protected:
    void SetUp() override
    {
        MapLock::SetUp();
        SimulateNoHardLinks(GetParam().noHardLinks);
    }

    // Only the map's own files: a take-over left nothing of its own behind.
    std::vector<std::string> Stray() const
    {
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            const std::string name = entry.path().filename().string();
            if (name != "city.QLM" && name != "places.GLB" && name != "city.QLM-lock")
                stray.push_back(name);
        }
        return stray;
    }
};

TEST_P(MapLockOfPrograms, OfTwoProgramsReleasedAtOnceOverAStaleLockOneWrites)
{
    const std::string host = MapLockFile::Self().host;
    for (int trial = 0; trial < 100; ++trial) {
        m_dir.Write("city.QLM-lock", LockText(host, EndedProcess()));
        OtherProgram a(m_list, IDCANCEL), b(m_list, IDCANCEL);
        a.Go();
        b.Go();
        const char saidA = a.Says(), saidB = b.Says();
        ASSERT_EQ((saidA == OtherProgram::Writing) + (saidB == OtherProgram::Writing), 1)
            << "trial " << trial << ": " << saidA << saidB;
        OtherProgram& writer = saidA == OtherProgram::Writing ? a : b;
        OtherProgram& other = saidA == OtherProgram::Writing ? b : a;
        EXPECT_EQ(other.Close(), 0);
        EXPECT_TRUE(NamesProcess(TempDir::Read(m_lock), writer.Pid()))
            << "trial " << trial << ": the writer's lock stays";
        EXPECT_EQ(writer.Close(), 0);
        ASSERT_FALSE(std::filesystem::exists(m_lock)) << "trial " << trial;
        ASSERT_EQ(Stray(), std::vector<std::string>()) << "trial " << trial;
    }
}

// The slower program judged the lock stale, then the other took the map
// before the slower one took the lock over.
TEST_P(MapLockOfPrograms, AProgramHeldUpAfterJudgingALockStaleFindsTheMapTaken)
{
    m_dir.Write("city.QLM-lock", LockText(MapLockFile::Self().host, EndedProcess()));
    OtherProgram slow(m_list, IDCANCEL, 0, [] { MapLockFile::SetStaleLockPause(OtherProgram::PauseHere); });
    OtherProgram quick(m_list, IDCANCEL);
    slow.Go();
    ASSERT_EQ(slow.Says(), OtherProgram::Paused);
    quick.Go();
    ASSERT_EQ(quick.Says(), OtherProgram::Writing);
    slow.Go();
    EXPECT_EQ(slow.Says(), OtherProgram::NotOpened) << "asked, and told not to open";
    EXPECT_EQ(slow.Close(), 0);
    EXPECT_TRUE(NamesProcess(TempDir::Read(m_lock), quick.Pid())) << TempDir::Read(m_lock);
    EXPECT_EQ(quick.Close(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_lock));
    EXPECT_EQ(Stray(), std::vector<std::string>());
}

TEST_P(MapLockOfPrograms, AMapOneProgramHoldsIsAskedAboutByTheNext)
{
    OtherProgram first(m_list, IDCANCEL), second(m_list, IDCANCEL);
    first.Go();
    ASSERT_EQ(first.Says(), OtherProgram::Writing);
    EXPECT_TRUE(NamesProcess(TempDir::Read(m_lock), first.Pid())) << "a whole lock: " << TempDir::Read(m_lock);
    second.Go();
    EXPECT_EQ(second.Says(), OtherProgram::NotOpened);
    EXPECT_EQ(second.Close(), 0);
    EXPECT_EQ(first.Close(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_lock));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, MapLockOfPrograms,
                         ::testing::Values(FileSystem{"WithHardLinks", 0}, FileSystem{"WithoutHardLinksEPERM", EPERM},
                                           FileSystem{"WithoutHardLinksEOPNOTSUPP", EOPNOTSUPP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two containers on one machine, both named alike: the holder is process 2
// of its namespace, which in the other's namespace is no process at all.
TEST_F(MapLock, AProgramOfAnotherPidNamespaceHoldsTheMap)
{
    if (!CanMakePidNamespaces())
        GTEST_SKIP() << "this system makes no process-id namespaces for tests";
    OtherProgram holder(m_list, IDCANCEL, 2), other(m_list, IDCANCEL, 1);
    holder.Go();
    ASSERT_EQ(holder.Says(), OtherProgram::Writing);
    const std::string lock = TempDir::Read(m_lock);
    EXPECT_TRUE(NamesProcess(lock, 2)) << lock;
    other.Go();
    EXPECT_EQ(other.Says(), OtherProgram::NotOpened);
    EXPECT_EQ(other.Close(), 0);
    EXPECT_EQ(TempDir::Read(m_lock), lock);
    EXPECT_EQ(holder.Close(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_lock));
}

// A lock file that cannot be a lock names no holder: the map opens for
// writing at once, in a child that would otherwise wait or fill its memory.
TEST_F(MapLock, ALockFileThatIsNoLockHoldsUpNoOpen)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& lock)> make;
    };
    const std::string host = MapLockFile::Self().host;
    const Case cases[] = {
        {"a named pipe", [](const std::string& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const std::string& lock) { ASSERT_EQ(symlink("/dev/zero", lock.c_str()), 0); }},
        {"a sparse file of 3 GB",
         [](const std::string& lock) {
             std::ofstream{lock};
             std::filesystem::resize_file(lock, 3ULL << 30);
         }},
        {"a running program's lock padded beyond a lock's size",
         [&](const std::string& lock) {
             std::ofstream(lock) << LockText(host, getppid()) << std::string(MapLockFile::kMaxBytes, 'x') << "\n";
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_lock);
        c.make(m_lock);
        const LimitedRun run = RunLimited(
            [&] {
                ModalHook::Reset();
                ModalHook::QueueMessageBoxAnswer(IDCANCEL);
                const long before = PeakMemoryKiB();
                auto* doc = new CMapListDoc;
                const bool opened = doc->OpenMap(m_list.c_str(), 0) && ModalHook::Shown().empty();
                const bool locked = NamesProcess(TempDir::Read(m_lock), getpid());
                doc->OnCloseDocument();
                // Reading it whole would have cost a gigabyte before the
                // memory limit stopped it.
                const bool small = PeakMemoryKiB() - before < 64 * 1024;
                return opened && locked && small ? 0 : 1;
            },
            10, 1ULL << 30);
        EXPECT_TRUE(run.finished) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_lock))) << c.name;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
    }
}

} // namespace
