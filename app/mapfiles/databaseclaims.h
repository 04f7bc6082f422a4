#pragma once

// Which open map holds rows it has not saved in which attribute database
// file. Two open maps on one file share the file's transaction levels, so
// while one of them holds unsaved rows there the other adds and deletes
// none: its commit or rollback would take the first map's rows along. Files
// are told apart as the files their paths lead to.

#include "platform/base/CString.h"

// False while another open map than `map` holds unsaved rows in the file.
bool MayWriteDatabase(const CString& path, const void* map);
// Notes that `map` now holds unsaved rows in the file.
void ClaimDatabase(const CString& path, const void* map);
// Every file that `map` held rows in is free again.
void ReleaseDatabases(const void* map);
// Whether `map` holds unsaved rows in any file.
bool HoldsDatabase(const void* map);
