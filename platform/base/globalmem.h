#pragma once

// Movable global memory: the Global* functions of Windows over one
// process-wide table. A handle is a 32-bit id into the table (0 is none), so
// records that store a handle keep their 32-bit layout. A block's bytes stay
// at one address while the block exists, except when it is reallocated; the
// lock only returns that address and counts locks.
//
// Kept: GMEM_MOVEABLE, GMEM_ZEROINIT (also for the bytes a reallocation
// gains), lock counts, GlobalSize, GlobalFlags' lock count, failures reported
// as 0 / nullptr.
// Left out: discardable memory and GMEM_MODIFY.
//
// Tests make allocations fail through SetGlobalMemoryFailures.

#include "platform/base/wintypes.h"

#include <cstddef>

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
inline constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
inline constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// A new block of `bytes` bytes (0 bytes is allowed); 0 when memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// Resizes a block, keeping its bytes up to the smaller size; bytes gained are
// zero-filled with GMEM_ZEROINIT. Returns the same handle, or 0 and leaves the
// block unchanged when memory cannot be had or the handle is not valid.
HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags);
// The address of the block's first byte and one more lock; nullptr for a
// handle that is not valid.
void* GlobalLock(HGLOBAL mem);
// One lock less. TRUE while the block is still locked, FALSE when it is
// unlocked now (or was not locked, or the handle is not valid).
BOOL GlobalUnlock(HGLOBAL mem);
// Frees the block: 0 on success, the handle when it was not valid.
HGLOBAL GlobalFree(HGLOBAL mem);
// The block's size in bytes; 0 for a handle that is not valid.
std::size_t GlobalSize(HGLOBAL mem);
// The lock count in the low byte; GMEM_INVALID_HANDLE for a handle that is not valid.
UINT GlobalFlags(HGLOBAL mem);
// The handle of the block whose first byte is at `p`; 0 when there is none.
HGLOBAL GlobalHandle(const void* p);

// Test hook: the next `count` allocations and reallocations fail (after
// `skip` that succeed). SetGlobalMemoryFailures(0) ends it.
void SetGlobalMemoryFailures(int count, int skip = 0);
// Blocks currently allocated, for tests that look for leaks.
std::size_t GlobalBlockCount();
