#pragma once

// The raster operations of GDI on 32-bit pixels (0xffRRGGBB, the layout of
// QImage::Format_RGB32): the 16 binary operations that combine a pen or brush
// pixel P with the destination D, and the 256 ternary operations of block
// transfers that also take a source pixel S. They work bit by bit on the
// colour bits, as on a true-colour display; the alpha byte stays opaque.

#include <cstdint>

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

// dst = op(P, D) for R2_BLACK (1) .. R2_WHITE (16); other values draw like
// R2_COPYPEN.
inline std::uint32_t Rop2(int rop2, std::uint32_t p, std::uint32_t d)
{
    std::uint32_t r;
    switch (rop2) {
    case 1: r = 0; break;                 // R2_BLACK
    case 2: r = ~(p | d); break;          // R2_NOTMERGEPEN
    case 3: r = d & ~p; break;            // R2_MASKNOTPEN
    case 4: r = ~p; break;                // R2_NOTCOPYPEN
    case 5: r = p & ~d; break;            // R2_MASKPENNOT
    case 6: r = ~d; break;                // R2_NOT
    case 7: r = p ^ d; break;             // R2_XORPEN
    case 8: r = ~(p & d); break;          // R2_NOTMASKPEN
    case 9: r = p & d; break;             // R2_MASKPEN
    case 10: r = ~(p ^ d); break;         // R2_NOTXORPEN
    case 11: r = d; break;                // R2_NOP
    case 12: r = d | ~p; break;           // R2_MERGENOTPEN
    case 14: r = p | ~d; break;           // R2_MERGEPENNOT
    case 15: r = p | d; break;            // R2_MERGEPEN
    case 16: r = 0xFFFFFFFFu; break;      // R2_WHITE
    default: r = p; break;                // R2_COPYPEN
    }
    return r | kOpaque;
}

// True when the operation's result does not depend on the destination, so a
// pixel can simply be stored.
inline bool Rop2IgnoresDest(int rop2)
{
    return rop2 == 1 || rop2 == 4 || rop2 == 13 || rop2 == 16 || rop2 < 1 || rop2 > 16;
}

// True when applying the operation twice with the same pen pixel gives what
// applying it once gives, so overlapping strokes need no care.
inline bool Rop2Idempotent(int rop2)
{
    switch (rop2) {
    case 2: case 5: case 6: case 7: case 8: case 10: case 14:
        return false;
    default:
        return true;
    }
}

// The operation index of a ternary raster code (its bits 16..23): bit k of
// the index is the result for P = bit 2 of k, S = bit 1 of k, D = bit 0 of k.
inline unsigned Rop3Index(std::uint32_t rop) { return (rop >> 16) & 0xFF; }
inline bool Rop3UsesSource(unsigned index) { return ((index >> 2) & 0x33) != (index & 0x33); }
inline bool Rop3UsesPattern(unsigned index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }
inline bool Rop3UsesDest(unsigned index) { return ((index >> 1) & 0x55) != (index & 0x55); }

// dst = op(P, S, D) for any ternary operation index.
inline std::uint32_t Rop3(unsigned index, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    switch (index) {
    case 0x00: return kOpaque;                // BLACKNESS
    case 0xFF: return 0xFFFFFFFFu;            // WHITENESS
    case 0xCC: return s | kOpaque;            // SRCCOPY
    case 0xF0: return p | kOpaque;            // PATCOPY
    case 0x55: return ~d | kOpaque;           // DSTINVERT
    case 0x5A: return (p ^ d) | kOpaque;      // PATINVERT
    case 0x66: return (s ^ d) | kOpaque;      // SRCINVERT
    case 0x88: return (s & d) | kOpaque;      // SRCAND
    case 0xEE: return (s | d) | kOpaque;      // SRCPAINT
    case 0x33: return ~s | kOpaque;           // NOTSRCCOPY
    case 0xAA: return d | kOpaque;            // nothing changes
    default: break;
    }
    std::uint32_t r = 0;
    for (unsigned k = 0; k < 8; ++k) {
        if (!(index & (1u << k)))
            continue;
        r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return r | kOpaque;
}
