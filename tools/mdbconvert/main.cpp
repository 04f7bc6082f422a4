// tovrin-mdbconvert: converts a Jet attribute database (".mdb") into the
// program's database format; MdbConvertCommand.h describes the command line.

#include "tools/mdbconvert/MdbConvertCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunMdbConvert(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
