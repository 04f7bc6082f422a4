/*
 * Hands out numbered handles for heap blocks and keeps address, size and lock count of each in one
 * table. The other calls look a handle up through Find, which rejects 0, numbers beyond the table
 * and freed entries; GlobalHandle searches the other way, from address to handle. Freed numbers
 * are used again, the latest first, so a handle kept after GlobalFree may come to name another
 * block.
 */
#include "platform/base/globalmem.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct MemoryEntry {
    void* data = nullptr;
    std::size_t size = 0;
    UINT lockCount = 0;
    bool used = false;
};

struct MemoryTable {
    std::vector<MemoryEntry> entries; // handle h is entries[h - 1]
    std::vector<DWORD> freeHandles;
    std::size_t live = 0;
    int failSkip = 0;
    int failCount = 0;
};

MemoryTable& Table()
{
    static MemoryTable table;
    return table;
}

MemoryEntry* Find(HGLOBAL mem)
{
    MemoryTable& t = Table();
    if (mem == 0 || mem > t.entries.size())
        return nullptr;
    MemoryEntry& e = t.entries[mem - 1];
    return e.used ? &e : nullptr;
}

// True when the test hook says this allocation fails.
bool InjectedFailure()
{
    MemoryTable& t = Table();
    if (t.failCount <= 0)
        return false;
    // With count 2 and skip 1, the first allocation succeeds and the next two fail.
    if (t.failSkip > 0) {
        --t.failSkip;
        return false;
    }
    --t.failCount;
    return true;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes)
{
    if (InjectedFailure())
        return 0;
    // Never a null address, even for 0 bytes, so a lock always succeeds.
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!data)
        return 0;
    MemoryTable& t = Table();
    DWORD handle;
    if (!t.freeHandles.empty()) {
        handle = t.freeHandles.back();
        t.freeHandles.pop_back();
    } else {
        t.entries.emplace_back();
        handle = static_cast<DWORD>(t.entries.size());
    }
    t.entries[handle - 1] = MemoryEntry{data, bytes, 0, true};
    ++t.live;
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags)
{
    MemoryEntry* e = Find(mem);
    if (!e || InjectedFailure())
        return 0;
    // A failed realloc leaves the old block as it was, so the entry is changed only after success.
    void* data = std::realloc(e->data, bytes ? bytes : 1);
    if (!data)
        return 0;
    // Growing from 10 to 16 bytes clears the 6 bytes from offset 10 on; the size in the entry must
    // still be the old one here.
    if ((flags & GMEM_ZEROINIT) && bytes > e->size)
        std::memset(static_cast<char*>(data) + e->size, 0, bytes - e->size);
    e->data = data;
    e->size = bytes;
    return mem;
}

void* GlobalLock(HGLOBAL mem)
{
    MemoryEntry* e = Find(mem);
    if (!e)
        return nullptr;
    // The count stops at 255, so that GlobalFlags can return it within the low byte.
    if (e->lockCount < GMEM_LOCKCOUNT)
        ++e->lockCount;
    return e->data;
}

BOOL GlobalUnlock(HGLOBAL mem)
{
    MemoryEntry* e = Find(mem);
    if (!e || e->lockCount == 0)
        return FALSE;
    --e->lockCount;
    return e->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    MemoryEntry* e = Find(mem);
    if (!e)
        return mem;
    // A block is freed whatever its lock count; addresses from earlier locks are dead from here
    // on.
    std::free(e->data);
    *e = MemoryEntry{};
    MemoryTable& t = Table();
    t.freeHandles.push_back(mem);
    --t.live;
    return 0;
}

std::size_t GlobalSize(HGLOBAL mem)
{
    MemoryEntry* e = Find(mem);
    return e ? e->size : 0;
}

UINT GlobalFlags(HGLOBAL mem)
{
    MemoryEntry* e = Find(mem);
    return e ? e->lockCount : GMEM_INVALID_HANDLE;
}

HGLOBAL GlobalHandle(const void* p)
{
    MemoryTable& t = Table();
    for (std::size_t i = 0; i < t.entries.size(); ++i)
        if (t.entries[i].used && t.entries[i].data == p)
            return static_cast<HGLOBAL>(i + 1);
    return 0;
}

void SetGlobalMemoryFailures(int count, int skip)
{
    MemoryTable& t = Table();
    t.failCount = count;
    t.failSkip = count > 0 ? skip : 0;
}

std::size_t GlobalBlockCount()
{
    return Table().live;
}
