#pragma once

// Pins a CMemBlock for the length of a scope and puts its lock state back as
// it was: a block that was locked before stays locked, one that was not is
// unlocked again. Locks of CMemBlock are not counted, so code that locks a
// block its caller may already hold locked must not simply unlock it at the
// end; this guard is how the layer store does it.
//
// A block without memory, or one the platform cannot pin, gives a guard that
// is not Ok() and a null Data(); callers then act as if the block were empty.
// The address stays valid until the block is reallocated: no pointer taken
// here may be used across an append to the same block.

#include "engine/blocks/CMemBlock.h"

#include "platform/base/CException.h"

class BlockLock {
public:
    explicit BlockLock(CMemBlock* block) : m_block(block)
    {
        if (!block)
            return;
        m_wasLocked = block->m_nState == CMemBlock::Locked;
        try {
            m_ok = CMemBlock::Lock(block) != 0;
        } catch (CMemoryException&) {
            m_ok = false;
        }
        if (m_ok)
            m_data = CMemBlock::GetPointer(block);
        m_ok = m_data != nullptr;
    }
    ~BlockLock()
    {
        if (m_ok && !m_wasLocked)
            CMemBlock::Unlock(m_block);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    bool Ok() const { return m_ok; }
    BYTE* Data() const { return m_data; }
    template <class T>
    T* As() const
    {
        return reinterpret_cast<T*>(m_data);
    }
    // The used size of the block (0 when it could not be pinned).
    DWORD Size() const { return m_ok ? m_block->m_dwUsedSize : 0; }

private:
    CMemBlock* m_block;
    BYTE* m_data = nullptr;
    bool m_wasLocked = false;
    bool m_ok = false;
};
