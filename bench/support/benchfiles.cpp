#include "bench/support/benchfiles.h"

#include <unistd.h>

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
