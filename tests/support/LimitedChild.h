#pragma once

// Runs a piece of work in a child process under a time and a memory limit, as
// a user's session meets a hostile file: the tests of bad input show that it
// ends in time, within its memory, with an exit status rather than an abort.
// Under the address sanitizer, which reserves its own address space, the
// memory limit is left out.

#include <sys/resource.h>

#include <functional>

struct LimitedRun {
    bool finished = false; // within the time allowed
    int status = -1;       // the exit status; -1 when it did not exit
    int signal = 0;        // the signal that ended it (SIGXCPU or SIGKILL when out of time)
};

// Forks; the child limits its address space to `memory` bytes and its
// processor time to `seconds`, runs `work` (which may also exec another
// program) and exits with what it returns; an exception that escapes `work`
// ends it with status 99. Processor time, unlike the clock, does not grow when
// other tests share the machine; a child that waits instead of working (on a
// pipe, say) is killed once the clock passes a generous multiple of it.
LimitedRun RunLimited(const std::function<int()>& work, int seconds, rlim_t memory);

// Whether this build runs under the address sanitizer (no memory limit then).
bool UnderAddressSanitizer();
