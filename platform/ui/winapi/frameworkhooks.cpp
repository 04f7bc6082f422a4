#include "platform/ui/winapi/frameworkhooks.h"

namespace {

// Set while the library loads, before any window exists; a function's static
// so that the framework's registration finds it whatever the order in which
// the library's files start up.
FrameworkHooks& Hooks()
{
    static FrameworkHooks hooks;
    return hooks;
}

} // namespace

void SetFrameworkHooks(const FrameworkHooks& hooks)
{
    Hooks() = hooks;
}

const FrameworkHooks& GetFrameworkHooks()
{
    return Hooks();
}
