#include "engine/blocks/CMemBlock.h"

#include "engine/records/records.h"

#include "platform/base/CException.h"
#include "platform/base/globalmem.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Size64 = std::uint64_t;

// The largest capacity whose memory (capacity + slack) still has a 32-bit size.
constexpr Size64 MaxCapacity = 0xffffffffull - CMemBlock::Slack;

// The address of each handle's memory as its last lock or reallocation by a
// block found it, indexed by handle. Memory moves only when it is
// reallocated, and blocks reallocate only through Reallocate below, which
// refreshes the entry; so a locked block reads its address here without
// asking the memory table again.
std::vector<BYTE*>& Addresses()
{
    static std::vector<BYTE*> addresses;
    return addresses;
}

void RememberAddress(HGLOBAL memory, void* address)
{
    std::vector<BYTE*>& addresses = Addresses();
    if (memory >= addresses.size())
        addresses.resize(std::max<std::size_t>(memory + 1, addresses.size() * 2), nullptr);
    addresses[memory] = static_cast<BYTE*>(address);
}

// Reads the address of memory that nobody may have locked.
void RefreshAddress(HGLOBAL memory)
{
    RememberAddress(memory, GlobalLock(memory));
    GlobalUnlock(memory);
}

bool HasMemory(const CMemBlock* block)
{
    return block->m_hMemory != 0 && block->m_nState != CMemBlock::Empty;
}

Size64 RoundUpToStep(Size64 n)
{
    return (n + CMemBlock::GrowStep - 1) / CMemBlock::GrowStep * CMemBlock::GrowStep;
}

// Resizes the memory to capacity + slack. Movable memory is resized unpinned,
// so the block is unlocked around the call; on failure the block is left as
// it was, lock state included, and the memory exception is raised.
void Reallocate(CMemBlock* block, Size64 capacity, UINT flags)
{
    const bool wasLocked = block->m_nState == CMemBlock::Locked;
    CMemBlock::Unlock(block);
    if (capacity > MaxCapacity || !HasMemory(block)
        || GlobalReAlloc(block->m_hMemory, static_cast<std::size_t>(capacity + CMemBlock::Slack), flags) == 0) {
        if (wasLocked)
            CMemBlock::Lock(block);
        AfxThrowMemoryException();
    }
    // Views of the same memory that are locked read the new address.
    RefreshAddress(block->m_hMemory);
    block->m_dwCapacity = static_cast<DWORD>(capacity);
}

// Fresh zero-filled memory of capacity + slack bytes; raises on failure.
HGLOBAL AllocateZeroed(Size64 capacity)
{
    if (capacity > MaxCapacity)
        AfxThrowMemoryException();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(capacity + CMemBlock::Slack));
    if (memory == 0)
        AfxThrowMemoryException();
    return memory;
}

// Locks a block for the length of one operation and puts it back as it was:
// a block that was locked before stays locked.
class LockScope {
public:
    explicit LockScope(CMemBlock* block)
        : m_block(block), m_wasLocked(block->m_nState == CMemBlock::Locked), m_ok(CMemBlock::Lock(block) != 0)
    {
    }
    ~LockScope()
    {
        if (m_ok && !m_wasLocked)
            CMemBlock::Unlock(m_block);
    }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

    bool Ok() const { return m_ok; }
    BYTE* Data() const { return CMemBlock::GetPointer(m_block); }

private:
    CMemBlock* m_block;
    bool m_wasLocked;
    bool m_ok;
};

// The common body of the locked appends: one item at the used size.
int AppendLocked(CMemBlock* block, const void* item, DWORD size)
{
    if (Size64(block->m_dwUsedSize) + size >= block->m_dwCapacity)
        Reallocate(block, Size64(block->m_dwCapacity) + CMemBlock::GrowStep, GMEM_MOVEABLE);
    if (!CMemBlock::Lock(block))
        return 0;
    assert(Size64(block->m_dwUsedSize) + size <= block->m_dwCapacity && "used size beyond the capacity");
    std::memcpy(CMemBlock::GetPointer(block) + block->m_dwUsedSize, item, size);
    block->m_dwUsedSize += size;
    return 1;
}

} // namespace

int CMemBlock::Init(CMemBlock* block)
{
    block->m_hMemory = AllocateZeroed(GrowStep);
    block->m_dwCapacity = GrowStep;
    block->m_dwUsedSize = 0;
    block->m_nState = Allocated;
    return 1;
}

int CMemBlock::Alloc(CMemBlock* block)
{
    block->m_hMemory = AllocateZeroed(block->m_dwUsedSize);
    block->m_dwCapacity = block->m_dwUsedSize;
    block->m_nState = Allocated;
    return 1;
}

void CMemBlock::Free(CMemBlock* block)
{
    if (!HasMemory(block))
        return;
    Unlock(block);
    // A view that still claims a lock on the freed memory gets no address.
    RememberAddress(block->m_hMemory, nullptr);
    GlobalFree(block->m_hMemory);
    block->m_hMemory = 0;
    block->m_nState = Empty;
    block->m_dwUsedSize = 0;
}

int CMemBlock::Reset(CMemBlock* block)
{
    if (!HasMemory(block)) {
        block->m_hMemory = AllocateZeroed(0);
    } else {
        Unlock(block);
        if (GlobalReAlloc(block->m_hMemory, Slack, GMEM_MOVEABLE | GMEM_ZEROINIT) == 0)
            AfxThrowMemoryException();
        // Shrinking keeps the old first bytes; the block starts over with
        // zero bytes as a new one does.
        void* address = GlobalLock(block->m_hMemory);
        if (address)
            std::memset(address, 0, Slack);
        GlobalUnlock(block->m_hMemory);
        RememberAddress(block->m_hMemory, address);
    }
    block->m_nState = Allocated;
    block->m_dwCapacity = 0;
    block->m_dwUsedSize = 0;
    return 1;
}

int CMemBlock::Lock(CMemBlock* block)
{
    if (!block)
        return 0;
    if (block->m_nState == Locked)
        return 1;
    if (!HasMemory(block))
        return 0;
    void* address = GlobalLock(block->m_hMemory);
    if (address == nullptr)
        AfxThrowMemoryException();
    RememberAddress(block->m_hMemory, address);
    block->m_nState = Locked;
    return 1;
}

void CMemBlock::Unlock(CMemBlock* block)
{
    if (!block || block->m_nState != Locked)
        return;
    GlobalUnlock(block->m_hMemory);
    block->m_nState = Allocated;
}

BYTE* CMemBlock::GetPointer(const CMemBlock* block)
{
    if (!block || block->m_nState != Locked)
        return nullptr;
    // A descriptor that claims a lock it never took (one read back from a
    // stream, say) gets no address.
    const std::vector<BYTE*>& addresses = Addresses();
    return block->m_hMemory < addresses.size() ? addresses[block->m_hMemory] : nullptr;
}

int CMemBlock::FitToSize(CMemBlock* block)
{
    if (!HasMemory(block))
        AfxThrowMemoryException();
    Unlock(block);
    Reallocate(block, block->m_dwUsedSize, GMEM_MOVEABLE | GMEM_ZEROINIT);
    return 1;
}

void CMemBlock::SetUsedSize(CMemBlock* block, DWORD n)
{
    block->m_dwUsedSize = n;
}

int CMemBlock::SetSize(CMemBlock* block, DWORD n)
{
    if (n <= block->m_dwCapacity) {
        block->m_dwUsedSize = n;
        return 1;
    }
    Reallocate(block, RoundUpToStep(n), GMEM_MOVEABLE);
    block->m_dwUsedSize = n;
    Lock(block);
    return 1;
}

int CMemBlock::Append(CMemBlock* block, const void* bytes, DWORD n)
{
    assert((bytes || n == 0) && "bytes to append are missing");
    const DWORD used = block->m_dwUsedSize;
    if (Size64(used) + n >= block->m_dwCapacity)
        Reallocate(block, Size64(block->m_dwCapacity) + (Size64(n) / GrowStep + 1) * GrowStep, GMEM_MOVEABLE);
    // A freed block keeps its capacity field, so it can reach this point
    // without memory: nothing is appended and that is a failure.
    if (!Lock(block))
        return 0;
    assert(Size64(used) + n <= block->m_dwCapacity && "used size beyond the capacity");
    if (n)
        std::memcpy(GetPointer(block) + used, bytes, n);
    Unlock(block);
    block->m_dwUsedSize = used + n;
    return 1;
}

int CMemBlock::AppendDword(CMemBlock* block, DWORD value)
{
    return AppendLocked(block, &value, sizeof value);
}

int CMemBlock::AppendPair(CMemBlock* block, DWORD first, DWORD second)
{
    const DWORD pair[2] = {first, second};
    return AppendLocked(block, pair, sizeof pair);
}

int CMemBlock::AppendVertex(CMemBlock* block, GRAPHIC_VERTEX vertex)
{
    return AppendLocked(block, &vertex, sizeof vertex);
}

int CMemBlock::AppendBytes(CMemBlock* block, const void* bytes, DWORD n)
{
    assert((bytes || n == 0) && "bytes to append are missing");
    const DWORD used = block->m_dwUsedSize;
    if (Size64(used) + n > 0xffffffffull)
        return 0;
    try {
        SetSize(block, used + n);
        if (!Lock(block)) {
            block->m_dwUsedSize = used;
            return 0;
        }
        if (n)
            std::memcpy(GetPointer(block) + used, bytes, n);
        Unlock(block);
        return 1;
    } catch (CMemoryException&) {
        block->m_dwUsedSize = used;
        return 0;
    }
}

int CMemBlock::AppendBlock(CMemBlock* destination, CMemBlock* source)
{
    if (!source || source->m_dwUsedSize == 0)
        return 1;
    // Read before the destination changes: the two may be the same block.
    const DWORD n = source->m_dwUsedSize;
    const DWORD used = destination->m_dwUsedSize;
    const bool wasLocked = destination->m_nState == Locked;
    if (Size64(used) + n > 0xffffffffull)
        return 0;
    try {
        SetSize(destination, used + n);
        if (!Lock(destination)) {
            destination->m_dwUsedSize = used;
            return 0;
        }
        // The source is pinned after the destination has grown, since a
        // view of the same memory moves with it.
        LockScope from(source);
        if (!from.Ok()) {
            Unlock(destination);
            destination->m_dwUsedSize = used;
            return 0;
        }
        std::memmove(GetPointer(destination) + used, from.Data(), n);
        Unlock(destination);
        return 1;
    } catch (CMemoryException&) {
        // The source could not be pinned after the destination was: the
        // destination goes back to its old size and lock state.
        if (!wasLocked)
            Unlock(destination);
        destination->m_dwUsedSize = used;
        return 0;
    }
}

int CMemBlock::CopyFrom(CMemBlock* destination, DWORD destinationOffset, CMemBlock* source, DWORD sourceOffset,
                        DWORD n)
{
    if (!destination || !source || source->m_dwUsedSize == 0)
        return 1;
    if (Size64(destinationOffset) + n > destination->m_dwUsedSize || Size64(sourceOffset) + n > source->m_dwUsedSize)
        return 0;
    LockScope to(destination);
    if (!to.Ok())
        return 0;
    LockScope from(source);
    if (!from.Ok())
        return 0;
    if (n)
        std::memmove(to.Data() + destinationOffset, from.Data() + sourceOffset, n);
    return 1;
}

int CMemBlock::Write(CMemBlock* block, DWORD offset, const void* bytes, DWORD n)
{
    if (!block || !bytes)
        return 1;
    if (Size64(offset) + n > block->m_dwUsedSize)
        return 0;
    LockScope scope(block);
    if (!scope.Ok())
        return 0;
    if (n)
        std::memmove(scope.Data() + offset, bytes, n);
    return 1;
}

int CMemBlock::DeleteRange(CMemBlock* block, DWORD offset, DWORD n)
{
    const DWORD used = block->m_dwUsedSize;
    const Size64 end = Size64(offset) + n;
    if (end >= used) {
        if (offset < used)
            block->m_dwUsedSize = offset;
        return 1;
    }
    LockScope scope(block);
    if (!scope.Ok())
        return 0;
    BYTE* data = scope.Data();
    std::memmove(data + offset, data + end, used - end);
    block->m_dwUsedSize = used - n;
    return 1;
}

int CMemBlock::DeleteRangeAndShrink(CMemBlock* block, DWORD offset, DWORD n)
{
    if (!DeleteRange(block, offset, n))
        return 0;
    try {
        return FitToSize(block);
    } catch (CMemoryException&) {
        return 0;
    }
}

int CMemBlock::InsertGap(CMemBlock* block, DWORD offset, DWORD n)
{
    const DWORD used = block->m_dwUsedSize;
    if (offset > used || Size64(used) + n > MaxCapacity)
        return 0;
    block->m_dwUsedSize = used + n;
    try {
        FitToSize(block);
    } catch (CMemoryException&) {
        block->m_dwUsedSize = used;
        return 0;
    }
    if (!Lock(block)) {
        block->m_dwUsedSize = used;
        return 0;
    }
    BYTE* data = GetPointer(block);
    std::memmove(data + offset + n, data + offset, used - offset);
    Unlock(block);
    return 1;
}
