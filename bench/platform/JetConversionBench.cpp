// Converting the largest Jet sample (tests/data/jet/test2V2000.mdb) into the
// program's database format, measured against mdbtools' mdb-export writing
// the same tables to /dev/null in the same run.
//
//   ConvertJetSample  ConvertJetDatabase into a new file, as the program
//                     does when a map with a Jet database opens; the
//                     reference runs "mdb-export SAMPLE TABLE" for every
//                     table with its output going to /dev/null.
//
// The counter "ratio" is the conversion's time over the reference's (the
// goal: at most 1.5). The reference is a whole process per table, so it also
// pays for starting mdb-export; the conversion runs inside this process, as
// it does inside the program. "ratio_without_start" leaves out of the
// reference what "mdb-export --version" takes, its start alone. The new
// file goes to the benchmarks' folder (bench/support/benchfiles.h).

#include "platform/dao/AnsiCodePage.h"
#include "platform/dao/JetConversion.h"
#include "platform/dao/JetFile.h"

#include "bench/support/benchfiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kSample = TOVRIN_SOURCE_DIR "/tests/data/jet/test2V2000.mdb";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::vector<std::string> SampleTables()
{
    const std::optional<AnsiCodePage> page = AnsiCodePage::Load(AnsiCodePage::kDefault);
    JetFile jet(kSample, *page);
    std::vector<std::string> names;
    for (const JetTable& table : jet.Tables())
        names.push_back(table.name);
    return names;
}

// Runs mdb-export with the arguments, its output going to /dev/null; false
// when it cannot run or fails.
bool RunExport(std::vector<std::string> arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    arguments.insert(arguments.begin(), "mdb-export");
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "mdb-export", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ConvertJetSample(benchmark::State& state)
{
    const std::vector<std::string> tables = SampleTables();
    const std::string target = BenchFile("converted.db");
    double conversion = 0, reference = 0, start = 0;
    for (auto _ : state) {
        std::filesystem::remove(target);
        const Clock::time_point t0 = Clock::now();
        for (const std::string& table : tables)
            if (!RunExport({kSample, table}))
                state.SkipWithError("mdb-export did not run");
        const Clock::time_point t1 = Clock::now();
        ConvertJetDatabase(kSample, target);
        const Clock::time_point t2 = Clock::now();
        for (std::size_t i = 0; i < tables.size(); ++i)
            RunExport({"--version"});
        const Clock::time_point t3 = Clock::now();
        reference += Seconds(t1 - t0);
        conversion += Seconds(t2 - t1);
        start += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    std::filesystem::remove(target);
    state.counters["ratio"] = conversion / reference;
    state.counters["ratio_without_start"] = conversion / (reference - start);
    state.counters["conversion_ms"] = benchmark::Counter(conversion * 1000.0 / state.iterations());
    state.counters["reference_ms"] = benchmark::Counter(reference * 1000.0 / state.iterations());
}

} // namespace

BENCHMARK(BM_ConvertJetSample)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
