/*
 * Keeps the declared toolbar layouts in one map by resource id, filled by registration and read by
 * lookup.
 */
#include "platform/ui/framework/toolbarresources.h"

#include <map>

namespace {

// The map is made on first use, so static initializers of other files can register into it in any
// order.
std::map<UINT, ToolBarResource>& Resources()
{
    static std::map<UINT, ToolBarResource> resources;
    return resources;
}

} // namespace

std::vector<UINT> ToolBarResource::Commands() const
{
    std::vector<UINT> commands;
    for (UINT id : items)
        if (id != ID_SEPARATOR)
            commands.push_back(id);
    return commands;
}

void RegisterToolBarResource(UINT id, ToolBarResource resource)
{
    Resources()[id] = std::move(resource);
}

// The pointer stays good while other ids are registered, as map nodes do not move.
const ToolBarResource* FindToolBarResource(UINT id)
{
    auto found = Resources().find(id);
    return found == Resources().end() ? nullptr : &found->second;
}
