// A language library as the program's language files are: a shared object
// that exports its strings for LoadString.
#include "platform/base/resources.h"

extern "C" __attribute__((visibility("default"))) const StringResource TovrinStringTable[] = {
    {32903, "Kortaste vag"},
    {57344, "Tovrin i Goteborg"},
    {0, nullptr},
};
