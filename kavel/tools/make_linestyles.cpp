// Writes the style-library file delivered with the program:
//   make_linestyles <output file>
#include "kavel/tools/linestyles.h"

#include "kavel/kavel.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_linestyles <output file>\n");
        return 2;
    }
    std::vector<STYLE_RECORD> styles = linestyles::DeliveredStyles();
    QLSetStyleLib(styles.data(), static_cast<int>(styles.size()));
    // Saving keeps bytes of an older, longer file; start from nothing.
    std::remove(argv[1]);
    if (QLSaveStyleLib(argv[1]) != 0) {
        std::fprintf(stderr, "make_linestyles: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
