/*
 * Starts the program named by TOVRIN_OUTSIDE_WRITER with the path and the SQL as arguments and
 * takes its exit status as the result. The held form adds two pipes: one byte from the child tells
 * whether its SQL ran, and closing the child's input tells it to commit.
 */
#include "tests/support/OutsideWriter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kProgram = TOVRIN_OUTSIDE_WRITER;

int WaitFor(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

int RunOutsideWriter(const std::string& path, const std::string& sql)
{
    char* argv[] = {const_cast<char*>(kProgram), const_cast<char*>(path.c_str()), const_cast<char*>(sql.c_str()),
                    nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, kProgram, nullptr, nullptr, argv, environ) != 0)
        return -1;
    return WaitFor(child);
}

HeldDatabase::HeldDatabase(const std::string& path, const std::string& sql)
{
    int in[2], out[2];
    if (pipe(in) != 0)
        return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child must not keep its own copy of the write end, or its input would never end and
    // Release would wait forever.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char hold[] = "hold";
    char* argv[] = {const_cast<char*>(kProgram), const_cast<char*>(path.c_str()), const_cast<char*>(sql.c_str()),
                    hold, nullptr};
    const bool started = posix_spawn(&m_child, kProgram, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // Closed before the read below: with this copy open, a child that died without writing would
    // leave the read blocked.
    close(out[1]);
    m_toChild = in[1];
    if (!started)
        m_child = -1;
    char ready = 0;
    m_holds = started && read(out[0], &ready, 1) == 1 && ready == 'y';
    close(out[0]);
}

HeldDatabase::~HeldDatabase()
{
    Release();
}

int HeldDatabase::Release()
{
    // The close has to come before the wait, since the child ends only after its input does.
    if (m_toChild >= 0)
        close(m_toChild);
    m_toChild = -1;
    if (m_child < 0)
        return -1;
    const pid_t child = m_child;
    // Forgetting the child makes a second Release return -1, so the destructor does nothing after
    // an explicit one.
    m_child = -1;
    return WaitFor(child);
}
