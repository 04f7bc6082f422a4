/*
 * Forks a child that sets limits on itself before it runs the work, while the parent polls for its
 * end and turns the wait status into a LimitedRun. Two time limits work together: the kernel
 * counts the child's processor seconds, and the parent's clock catches a child that sleeps.
 */
#include "tests/support/LimitedChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define LIMITED_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIMITED_UNDER_ASAN 1
#endif
#endif

namespace {

// How much longer than its processor time a child may take by the clock.
constexpr int kClockPerProcessorSecond = 6;

int RunChild(const std::function<int()>& work, int seconds, rlim_t memory)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // With seconds = 5 the first signal comes at 5 and the second at 6, which also ends a child
    // that handles or ignores SIGXCPU.
    const rlimit processor{rlim_t(seconds), rlim_t(seconds) + 1}; // SIGXCPU, then SIGKILL
    setrlimit(RLIMIT_CPU, &processor);
#ifndef LIMITED_UNDER_ASAN
    const rlimit limit{memory, memory};
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)memory;
#endif
    try {
        return work();
    } catch (...) {
        return 99;
    }
}

} // namespace

LimitedRun RunLimited(const std::function<int()>& work, int seconds, rlim_t memory)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(RunChild(work, seconds, memory));
    LimitedRun run;
    if (child < 0)
        return run;
    // For seconds = 5 this is 30 seconds by the clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds * kClockPerProcessorSecond);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child, so no zombie stays behind.
            waitpid(child, &status, 0);
            run.signal = SIGKILL;
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // A crash such as SIGSEGV still counts as finished, with its signal set.
    run.finished = run.signal != SIGXCPU && run.signal != SIGKILL;
    return run;
}

bool UnderAddressSanitizer()
{
#ifdef LIMITED_UNDER_ASAN
    return true;
#else
    return false;
#endif
}
