/*
 * Keeps, for the whole program, which map may write each attribute database, so that two open maps
 * do not write the same one; a map is known only by its address, which is compared and never
 * followed.
 */
#include "app/mapfiles/databaseclaims.h"

#include "app/mapfiles/savejournals.h"

#include "platform/base/winpath.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The files by their path on this machine.
std::map<std::string, const void*>& Claims()
{
    static std::map<std::string, const void*> claims;
    return claims;
}

std::string DatabaseKey(const CString& path)
{
    return SameFileKey(ResolvePath(path));
}

} // namespace

bool MayWriteDatabase(const CString& path, const void* map)
{
    const auto it = Claims().find(DatabaseKey(path));
    return it == Claims().end() || it->second == map;
}

void ClaimDatabase(const CString& path, const void* map)
{
    // The first claim stands: emplace changes nothing when the database already has a claim, so
    // ask MayWriteDatabase first.
    Claims().emplace(DatabaseKey(path), map);
}

void ReleaseDatabases(const void* map)
{
    std::erase_if(Claims(), [map](const auto& claim) { return claim.second == map; });
}

bool HoldsDatabase(const void* map)
{
    return std::any_of(Claims().begin(), Claims().end(), [map](const auto& claim) { return claim.second == map; });
}
