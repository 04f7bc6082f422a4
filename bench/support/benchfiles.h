#pragma once

// Where benchmarks put the files they write: $TOVRIN_BENCH_DIR, or /dev/shm
// when it exists, so that the disk does not drown the code's cost, or else
// the temporary folder.

#include <string>

std::string BenchFolder();
// A file of this process in that folder: "tovrin-bench-<pid>-<name>".
std::string BenchFile(const char* name);
