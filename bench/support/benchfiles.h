#pragma once

// Where benchmarks put the files they write: $TOVRIN_BENCH_DIR, or /dev/shm
// when it exists, so that the disk does not drown the code's cost, or else
// the temporary folder.

#include <string>

std::string BenchFolder();
// A file of this process in that folder: "tovrin-bench-<pid>-<name>".
std::string BenchFile(const char* name);

// The map-list file of a map of the large-map benchmark's cache ("grid1m",
// "hanoi", ...: bench_LargeMapStartUp --make-map), made there by that
// benchmark when it is missing; empty when it cannot be had.
std::string CachedBenchMap(const char* name);
