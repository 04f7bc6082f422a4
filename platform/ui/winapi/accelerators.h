#pragma once

// Keyboard accelerators: tables of keys that stand for commands, declared
// by the program as resources (a frame's table has the frame's resource id)
// or made at run time. TranslateAccelerator turns a key message that
// matches an entry into WM_COMMAND (the high word of wParam 1) to a window.
//
// Kept, with Win32's rules: virtual-key entries (FVIRTKEY) match WM_KEYDOWN
// and WM_SYSKEYDOWN with exactly the Shift, Ctrl and Alt keys of the entry
// held; character entries match WM_CHAR and WM_SYSCHAR of that character.
// The first matching entry wins. The window layer leaves out a command that
// its update handler disables (CWnd::OnCommand).
// Left out: WM_INITMENU before the command, FNOINVERT (there is no menu
// highlighting to skip).

#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <vector>

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// An entry as the platform passes tables (CopyAcceleratorTable): 6 bytes,
// the key's flags, the key (a virtual key or a character) and the command.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
static_assert(sizeof(ACCEL) == 6);
static_assert(offsetof(ACCEL, key) == 2);
using LPACCEL = ACCEL*;

// Declares accelerator resource `id`; a later declaration replaces the earlier.
void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> entries);
// A new table from the resource; NULL when the program has none.
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
HACCEL CreateAcceleratorTable(const ACCEL* paccel, int cAccel);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Copies up to cAccelEntries entries; with a null destination, the number
// of entries. 0 for a handle that is not a live table.
int CopyAcceleratorTable(HACCEL hAccelSrc, ACCEL* lpAccelDst, int cAccelEntries);
// Puts new entries into a live table (the keyboard customization): every
// window that uses the table has the new keys at once. FALSE for a handle
// that is not a live table.
BOOL SetAcceleratorTableEntries(HACCEL hAccel, const ACCEL* paccel, int cAccel);
// The keys of an entry as menus show them: "Ctrl+Shift+O", "F5", "Del".
CString AcceleratorText(const ACCEL& entry);
// TRUE when the message matched an entry and was sent as a command.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, const MSG* lpMsg);
