#include "tests/support/OutsideWriter.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int RunOutsideWriter(const std::string& path, const std::string& sql)
{
    const char* program = TOVRIN_OUTSIDE_WRITER;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(path.c_str()), const_cast<char*>(sql.c_str()),
                    nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
