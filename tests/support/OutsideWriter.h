#pragma once

#include <string>

// Runs `sql` on the database file at `path` in a separate process that does
// not wait for locks: the engine's result code (0 committed, 5 busy), or -1
// when the process could not be run.
int RunOutsideWriter(const std::string& path, const std::string& sql);
