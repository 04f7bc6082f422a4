#pragma once

// The Windows base types, records and helpers that the system's code is
// written against, with the widths of 32-bit Windows: LONG, BOOL, DWORD and
// UINT are 32 bits whatever the width of the Linux `long`; WPARAM, LPARAM and
// LRESULT are pointer-sized. Everything here is a real type, constant or
// function, never a macro, because the system's own classes have members with
// the same names.
//
// Records that are stored in files or copied as blocks are byte-packed; each
// has static_asserts on its size.

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using TCHAR = char;
using FLOAT = float;
using DOUBLE = double;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using UINT32 = std::uint32_t;
using INT32 = std::int32_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
// Result codes of the shell and of OLE automation; S_OK is success.
using HRESULT = LONG;

using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPWORD = WORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr HRESULT S_OK = 0;

// Handles to movable global memory are 32-bit ids into the process-wide
// memory table (see globalmem.h); 0 is no handle. Being 32 bits keeps the
// records that hold them at their stored sizes.
using HGLOBAL = DWORD;
using HLOCAL = DWORD;

// Opaque handles of other kinds point at platform objects. Each kind is its
// own type so that a pen cannot be passed where a window is wanted; the layer
// that owns the kind defines the struct (gdi/ for drawing objects, ui/ for
// windows, menus and cursors).
struct HWND__;
struct HDC__;
struct HGDIOBJ__;
struct HMENU__;
struct HCURSOR__;
struct HACCEL__;
using HWND = HWND__*;
using HDC = HDC__*;
// Every drawing object (pen, brush, font, bitmap, region, palette) is a
// HGDIOBJ; the kind-specific names are the same type, as SelectObject and
// DeleteObject take any of them.
using HGDIOBJ = HGDIOBJ__*;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HRGN = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HMENU = HMENU__*;
using HCURSOR = HCURSOR__*;
using HICON = HCURSOR;
using HACCEL = HACCEL__*;
using HANDLE = void*;
using HINSTANCE = void*;
using HMODULE = void*;
using HFILE = INT;
inline constexpr HFILE HFILE_ERROR = -1;

#pragma pack(push, 1)

struct POINT {
    LONG x;
    LONG y;
};
static_assert(sizeof(POINT) == 8);

struct SIZE {
    LONG cx;
    LONG cy;
};
static_assert(sizeof(SIZE) == 8);

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
static_assert(sizeof(RECT) == 16);

struct POINTS {
    SHORT x;
    SHORT y;
};
static_assert(sizeof(POINTS) == 4);

inline constexpr int LF_FACESIZE = 32;

// The 8-bit font description: 60 bytes as in files and records of the system.
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONT) == 60);
static_assert(offsetof(LOGFONT, lfFaceName) == 28);
using LOGFONTA = LOGFONT;
using LPLOGFONT = LOGFONT*;

#pragma pack(pop)

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Colours: 0x00bbggrr.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xff); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xff); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xff); }

// Word and byte packing.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xffff); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xffff); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xff); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xff); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<LONG>(MAKELONG(lo, hi))); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return static_cast<LRESULT>(static_cast<LONG>(MAKELONG(lo, hi))); }
// Signed coordinates packed in an LPARAM, as mouse messages carry them.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }

// (number x numerator) / denominator in 64 bits, rounded half away from zero;
// -1 for a zero denominator, as Windows gives.
int MulDiv(int number, int numerator, int denominator);

// The smaller, the larger and the clamped of coordinates, taken by value:
// std::min, std::max and std::clamp bind references, and a field of a packed
// record (RECT, POINT, SIZE, TEXTMETRIC, ...) may lie at an address that its
// type's alignment does not allow.
constexpr LONG MinByValue(LONG a, LONG b) { return b < a ? b : a; }
constexpr LONG MaxByValue(LONG a, LONG b) { return a < b ? b : a; }
constexpr LONG ClampByValue(LONG v, LONG lo, LONG hi) { return v < lo ? lo : (hi < v ? hi : v); }

// Rectangle and point helpers with Win32 semantics.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT p);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
