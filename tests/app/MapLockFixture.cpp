/*
 * Forks a second program onto the same map, so that a test can see how two processes share its
 * lock file. The two sides talk through two pipes, one byte at a time: the test sends a byte on
 * m_go, and the child answers with an Outcome letter on m_says. The child waits for one byte
 * before it opens the map and for another before it closes it, so Go has to come before Close,
 * with one more Go for a pause.
 */
#include "MapLockFixture.h"

#include "MapListFixture.h"

#include "app/map/CMapListDoc.h"
#include "app/mapfiles/MapLockFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/fileapi.h"
#include "tests/support/LayerFixture.h"

#include <sched.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <string>

namespace {

// The child's pipe ends, kept here because PauseHere takes no arguments. They stay -1 in the
// test's own process.
int g_pauseSays = -1;
int g_pauseWaits = -1;

bool WriteText(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        close(fd);
    return written;
}

// Moves this process into a new process-id namespace: its next child is
// process 1 there. Without the right to, a user namespace of its own gives
// it, with this user's ids mapped to themselves.
bool UnsharePidNamespace()
{
    if (unshare(CLONE_NEWPID) == 0)
        return true;
    // Read before unshare, because in a new user namespace the ids read as the overflow id until
    // they are mapped.
    const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
    // The order matters: without privileges, the kernel refuses a gid_map until setgroups has been
    // denied.
    return unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0 && WriteText("/proc/self/setgroups", "deny") &&
           WriteText("/proc/self/uid_map", uid + " " + uid + " 1") &&
           WriteText("/proc/self/gid_map", gid + " " + gid + " 1");
}

// Forks until this process is process `pid` of its namespace; each parent
// waits for its child and ends with its status.
void BecomeProcess(int pid)
{
    for (int n = 0; n < pid; ++n) {
        // With pid 3 the loop forks three times and the children are processes 1, 2 and 3; the
        // last one leaves the loop. The waiting parents also keep process 1 alive, whose end would
        // make the kernel kill the rest of the namespace.
        const pid_t child = fork();
        if (child != 0) {
            int status = 0;
            waitpid(child, &status, 0);
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 98);
        }
    }
}

char ReadByte(int fd)
{
    char c = 0;
    return read(fd, &c, 1) == 1 ? c : 0;
}

bool WriteByte(int fd, char c)
{
    return write(fd, &c, 1) == 1;
}

} // namespace

// Once waitpid has collected the child its id is free, so it names no process until the kernel
// hands it out again.
long EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

std::string LockText(const std::string& host, long pid, const std::string& more)
{
    return "TOVRIN-LOCK\n" + host + "\n" + std::to_string(pid) + "\nsomeone\n" + more;
}

bool NamesProcess(const std::string& lock, pid_t pid)
{
    // The line breaks on both sides keep 12 from matching 123.
    return lock.find("\n" + std::to_string(pid) + "\n") != std::string::npos;
}

// The test's process returns right after the fork. The child stays in here until _exit, so it does
// not run the test's remaining code or its destructors.
OtherProgram::OtherProgram(const std::string& mapList, int answer, int namespacePid,
                           const std::function<void()>& setUp)
{
    if (pipe(m_go) != 0 || pipe(m_says) != 0)
        return;
    // A program that ended early must fail the test, not end it.
    signal(SIGPIPE, SIG_IGN);
    m_pid = fork();
    if (m_pid != 0)
        return;
    alarm(60); // a test that failed half-way leaves no program behind
    if (namespacePid > 0) {
        if (!UnsharePidNamespace())
            _exit(96);
        BecomeProcess(namespacePid);
    }
    // Set before setUp and the opening, during which PauseHere may be called.
    g_pauseSays = m_says[1];
    g_pauseWaits = m_go[0];
    if (setUp)
        setUp();
    ModalHook::Reset();
    ModalHook::QueueMessageBoxAnswer(answer);
    ReadByte(m_go[0]);
    auto* doc = new CMapListDoc;
    const bool opened = doc->OpenMap(mapList.c_str(), 0);
    // A message box shown while opening is what counts as read only; the document itself is not
    // asked.
    WriteByte(m_says[1], !opened ? NotOpened : ModalHook::Shown().empty() ? Writing : ReadOnly);
    ReadByte(m_go[0]);
    doc->OnCloseDocument();
    _exit(0);
}

OtherProgram::~OtherProgram()
{
    // Close sets m_pid to -1, so a program the test has already closed is not waited for twice.
    if (m_pid > 0)
        Close();
    for (int fd : {m_go[0], m_go[1], m_says[0], m_says[1]})
        if (fd >= 0)
            close(fd);
}

void OtherProgram::Go()
{
    WriteByte(m_go[1], 'g');
}

char OtherProgram::Says()
{
    return ReadByte(m_says[0]);
}

int OtherProgram::Close()
{
    if (m_pid <= 0)
        return -1;
    Go();
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void OtherProgram::PauseHere()
{
    WriteByte(g_pauseSays, Paused);
    ReadByte(g_pauseWaits);
}

bool CanMakePidNamespaces()
{
    // Tried in a child, because a process cannot take back its move into new namespaces.
    const pid_t child = fork();
    if (child == 0)
        _exit(UnsharePidNamespace() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MapLock::SetUp()
{
    ModalHook::Reset();
    ASSERT_TRUE(WriteLayerFile(m_dir.File("places.GLB"), {{10, 20}}, {}, {}, {}));
    FixtureMap map = NewFixtureMap("city");
    map.record.nCurrentLayer = 0;
    map.entries.push_back(NewLayerEntry(m_dir.File("places.GLB")));
    m_list = m_dir.Write("city.QLM", MapListBytes({map}));
    m_lock = MapLockFile::LockPathOf(m_list);
}

void MapLock::TearDown()
{
    // Undoes what a test may have switched, so that the next one starts from the defaults.
    ModalHook::Reset();
    SimulateNoHardLinks(0);
    MapLockFile::SetStaleLockPause(nullptr);
}
