#pragma once

// CMemBlock: the one container for variable-length bytes of the map engine.
// Every table of a layer, the vertices or text of a working object and the
// outlines made by the shape generators live in such blocks.
//
// A block is a 17-byte plain descriptor over one piece of movable global
// memory (platform/base/globalmem.h). It has no constructor or destructor: a
// descriptor of zero bytes is a valid empty block, and records that hold blocks
// are cleared with zero bytes. A copy of a descriptor is a view of the same
// memory; exactly one holder frees it.
//
// The memory has no fixed address until the block is locked. Locking is not
// counted: one Unlock ends any number of Locks. The address of a locked block
// comes from GetPointer: the lock takes it from the memory table and keeps it
// beside the table, indexed by handle, so reading it costs an array access.
// The descriptor's pointer slot is 32 bits wide and is not an address (it
// keeps the record at its stored size). Callers lock, take the pointer,
// work, and unlock.
//
// The memory always holds capacity + 16 bytes; capacity grows in steps of
// 32768 bytes. Every operation takes the block as its first argument and
// returns 1 on success and 0 on failure, unless said otherwise. A failed
// allocation, reallocation or lock raises CMemoryException and leaves the
// block with the memory, capacity, used size and lock state it had.

#include "platform/base/wintypes.h"

#include <cstddef>
#include <type_traits>

struct GRAPHIC_VERTEX;

#pragma pack(push, 1)

class CMemBlock {
public:
    enum : BYTE {
        Empty = 0,     // no memory
        Allocated = 1, // memory, unlocked
        Locked = 2,    // memory pinned; GetPointer gives its address
    };

    // Capacity grows in steps of this many bytes.
    static constexpr DWORD GrowStep = 32768;
    // Bytes the memory holds beyond the capacity, never counted as used.
    static constexpr DWORD Slack = 16;

    // Capacity 32768, used size 0, zero-filled memory. Raises when the memory
    // cannot be had (the block is then unchanged).
    static int Init(CMemBlock* block);
    // Memory of exactly the used size that the caller has set (plus the slack),
    // zero-filled; capacity = used size. Raises on failure.
    static int Alloc(CMemBlock* block);
    // Unlocks and frees the memory; the block becomes empty with used size 0
    // (the capacity field keeps its value). Nothing for a block without memory.
    static void Free(CMemBlock* block);
    // The memory shrinks to the slack alone; capacity 0, used size 0,
    // unlocked. A block without memory gets fresh memory. Raises on failure
    // and keeps the old memory.
    static int Reset(CMemBlock* block);

    // Pins the memory. 1 at once when locked; 0 for a block without memory.
    // Raises when the platform cannot lock.
    static int Lock(CMemBlock* block);
    // Ends the lock; nothing when the block is not locked.
    static void Unlock(CMemBlock* block);
    // Address of byte 0 while the block is locked; nullptr otherwise.
    static BYTE* GetPointer(const CMemBlock* block);
    template <class T>
    static T* GetPointerAs(const CMemBlock* block)
    {
        return reinterpret_cast<T*>(GetPointer(block));
    }

    // Memory of exactly used size + slack, bytes gained zero-filled; capacity =
    // used size; ends unlocked. On failure the old memory and capacity stay,
    // the block is unlocked, and the exception is raised.
    static int FitToSize(CMemBlock* block);
    // Sets the used size and nothing else: the caller has written the bytes
    // through the locked pointer and knows they fit.
    static void SetUsedSize(CMemBlock* block, DWORD n);
    // Makes the used size n. Within the capacity only the field changes.
    // Beyond it the capacity becomes n rounded up to a multiple of 32768, the
    // memory grows (gained bytes not cleared) and the block is left LOCKED.
    static int SetSize(CMemBlock* block, DWORD n);

    // Appends n bytes; grows by (n / 32768 + 1) steps when the bytes would
    // reach the capacity. Ends unlocked. 0 for a block without memory.
    static int Append(CMemBlock* block, const void* bytes, DWORD n);
    // Appends to a block that the caller keeps locked while it builds a list;
    // grows by one step when the free room is the item size or less. Ends
    // locked. 0 for a block without memory.
    static int AppendDword(CMemBlock* block, DWORD value);
    static int AppendPair(CMemBlock* block, DWORD first, DWORD second);
    static int AppendVertex(CMemBlock* block, GRAPHIC_VERTEX vertex);
    // Appends n bytes, sizing as SetSize does. A memory failure is caught:
    // the used size is restored and 0 returned. Ends unlocked.
    static int AppendBytes(CMemBlock* block, const void* bytes, DWORD n);
    // AppendBytes with the used bytes of another block; an empty source gives
    // 1 at once.
    static int AppendBlock(CMemBlock* destination, CMemBlock* source);

    // Copies n bytes between the used ranges of two blocks; never changes a
    // used size. 1 with nothing copied for a missing block or an empty source;
    // 0 when a range passes a used size or a block cannot be locked.
    static int CopyFrom(CMemBlock* destination, DWORD destinationOffset, CMemBlock* source,
                        DWORD sourceOffset, DWORD n);
    // Overwrites n bytes inside the used range. 1 with nothing written for a
    // missing block or missing bytes; 0 when the range passes the used size or
    // the block cannot be locked.
    static int Write(CMemBlock* block, DWORD offset, const void* bytes, DWORD n);
    // Removes n bytes at the offset, moving the rest down; a range that
    // reaches the end cuts the used size to the offset. The memory keeps its
    // size.
    static int DeleteRange(CMemBlock* block, DWORD offset, DWORD n);
    // DeleteRange, then FitToSize; a memory failure gives 0.
    static int DeleteRangeAndShrink(CMemBlock* block, DWORD offset, DWORD n);
    // Opens a gap of n bytes at the offset (its bytes keep old contents) and
    // fits the memory to the new size; a memory failure restores the used
    // size and gives 0.
    static int InsertGap(CMemBlock* block, DWORD offset, DWORD n);

    BYTE m_nState;        // Empty, Allocated or Locked
    DWORD m_dwCapacity;   // bytes available for data
    DWORD m_dwUsedSize;   // bytes in use from the start of the memory
    HGLOBAL m_hMemory;    // the movable memory; 0 while empty
    DWORD m_dwPointer;    // pointer slot of the stored layout; not an address
};

#pragma pack(pop)

static_assert(sizeof(CMemBlock) == 17);
static_assert(offsetof(CMemBlock, m_dwCapacity) == 1);
static_assert(offsetof(CMemBlock, m_dwUsedSize) == 5);
static_assert(offsetof(CMemBlock, m_hMemory) == 9);
static_assert(offsetof(CMemBlock, m_dwPointer) == 13);
static_assert(std::is_trivially_copyable_v<CMemBlock> && std::is_standard_layout_v<CMemBlock>);
