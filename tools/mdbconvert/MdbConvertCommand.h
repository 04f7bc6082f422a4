#pragma once

// The command line of tovrin-mdbconvert, which converts a Jet attribute
// database into the program's database format (platform/dao/JetConversion.h):
//
//   tovrin-mdbconvert [--code-page N] SOURCE.mdb [TARGET.db]
//
// TARGET defaults to SOURCE with the extension ".db". --code-page names the
// ANSI code page that Jet 4 text was widened through (1252 when not given).
// Each table's row count is printed when it is done; a large table shows a
// progress line while its rows are copied. The exit status is 0 when the
// database was written, 1 when it was not (no target is left behind; the
// reason goes to the error stream), 2 for a command line that is not
// understood.

#include <ostream>
#include <string>
#include <vector>

int RunMdbConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
