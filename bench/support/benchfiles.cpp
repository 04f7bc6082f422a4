/*
 * Builds paths for files that benchmarks write, and asks a sibling benchmark program for the list
 * file of a cached map, reading its answer from a pipe.
 */
#include "bench/support/benchfiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

std::string BenchFolder()
{
    if (const char* dir = std::getenv("TOVRIN_BENCH_DIR"))
        return dir;
    if (std::filesystem::is_directory("/dev/shm"))
        return "/dev/shm";
    return std::filesystem::temp_directory_path().string();
}

std::string BenchFile(const char* name)
{
    return BenchFolder() + "/tovrin-bench-" + std::to_string(getpid()) + "-" + name;
}

std::string CachedBenchMap(const char* name)
{
    namespace fs = std::filesystem;
    // The program is looked for beside the running executable, so the working directory does not
    // matter; an error resolving the link throws.
    const fs::path maker = fs::read_symlink("/proc/self/exe").parent_path() / "bench_LargeMapStartUp";
    const std::string command = "\"" + maker.string() + "\" --make-map " + name;
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return {};
    char line[4096] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    pclose(out);
    if (!read)
        return {};
    std::string list(line);
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    return list;
}
