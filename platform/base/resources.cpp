/*
 * Keeps one process-wide map from resource id to text, filled by registration and read by lookup.
 */
#include "platform/base/resources.h"

#include <string>
#include <unordered_map>

namespace {

std::unordered_map<UINT, std::string>& StringTable()
{
    // Built on the first call, so a module may register strings even during static initialization.
    static std::unordered_map<UINT, std::string> table;
    return table;
}

} // namespace

void RegisterStringResources(std::initializer_list<StringResource> strings)
{
    for (const StringResource& s : strings)
        StringTable()[s.id] = s.text ? s.text : "";
}

const char* FindStringResource(UINT id)
{
    auto it = StringTable().find(id);
    // The pointer refers to the stored string, so registering the id again can invalidate it.
    return it == StringTable().end() ? nullptr : it->second.c_str();
}
