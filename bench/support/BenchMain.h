#pragma once

// The start of every benchmark program (BenchMain.cpp). A program that has
// work of its own to do before its benchmarks (a measurement run in a
// process of its own) sets a start hook from a static initializer: the hook
// runs inside the Qt application and answers -1 to go on to the benchmarks,
// or else the program's exit status.
using BenchStartHook = int (*)(int argc, char** argv);
void SetBenchStart(BenchStartHook hook);
