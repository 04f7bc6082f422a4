/*
 * Turns key messages into WM_COMMAND by matching them against accelerator tables, and writes
 * entries as readable text. Entries registered under a resource id are copied into a new table on
 * each load, so changing one table leaves the resource and other tables alone. A shared set of
 * live handles decides which tables are valid, and functions given a handle check it there before
 * touching the entries. A resource has to be registered before it can be loaded.
 */
#include "platform/ui/winapi/accelerators.h"

#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <map>
#include <unordered_set>

struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {

std::unordered_set<HACCEL__*>& LiveTables()
{
    static std::unordered_set<HACCEL__*> tables;
    return tables;
}

std::map<UINT, std::vector<ACCEL>>& Resources()
{
    static std::map<UINT, std::vector<ACCEL>> resources;
    return resources;
}

HACCEL__* Lookup(HACCEL table)
{
    // The set is searched by address alone, so an unknown or destroyed handle gives nullptr
    // without being read through.
    return table && LiveTables().count(table) ? table : nullptr;
}

bool Held(int vk)
{
    return (::GetKeyState(vk) & KEY_DOWN_BIT) != 0;
}

bool Matches(const ACCEL& entry, const MSG& msg)
{
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        if (entry.key != static_cast<WORD>(msg.wParam))
            return false;
        // Modifiers must agree both ways: an entry for Ctrl+S does not match while Shift is held
        // as well.
        return ((entry.fVirt & FSHIFT) != 0) == Held(VK_SHIFT) && ((entry.fVirt & FCONTROL) != 0) == Held(VK_CONTROL) &&
               ((entry.fVirt & FALT) != 0) == Held(VK_MENU);
    }
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    if (entry.key != static_cast<WORD>(msg.wParam & 0xFF))
        return false;
    // A character entry with Alt wants the Alt key (WM_SYSCHAR).
    return ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

} // namespace

void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> entries)
{
    Resources()[id] = std::move(entries);
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR lpTableName)
{
    // Only a numeric id packed into the pointer is looked up; a real name string is refused.
    if (!IS_INTRESOURCE(lpTableName))
        return nullptr;
    auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpTableName));
    auto found = Resources().find(id);
    if (found == Resources().end())
        return nullptr;
    // The caller gets a table of its own to destroy. An id registered with no entries gives
    // nullptr, because the count is 0.
    return CreateAcceleratorTable(found->second.data(), static_cast<int>(found->second.size()));
}

HACCEL CreateAcceleratorTable(const ACCEL* paccel, int cAccel)
{
    if (!paccel || cAccel <= 0)
        return nullptr;
    auto* table = new HACCEL__;
    table->entries.assign(paccel, paccel + cAccel);
    LiveTables().insert(table);
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    HACCEL__* table = Lookup(hAccel);
    if (!table)
        return FALSE;
    LiveTables().erase(table);
    // The record stays (empty) so that its address is never another table's.
    table->entries.clear();
    return TRUE;
}

int CopyAcceleratorTable(HACCEL hAccelSrc, ACCEL* lpAccelDst, int cAccelEntries)
{
    HACCEL__* table = Lookup(hAccelSrc);
    if (!table)
        return 0;
    int count = static_cast<int>(table->entries.size());
    // Without a buffer the answer is the number of entries, so a caller can size one first.
    if (!lpAccelDst)
        return count;
    // A negative count copies nothing and a large one stops at the table's size: 8 asked of 5
    // entries copies 5.
    int copied = std::clamp(cAccelEntries, 0, count);
    std::copy_n(table->entries.begin(), copied, lpAccelDst);
    return copied;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, const MSG* lpMsg)
{
    HACCEL__* table = Lookup(hAccTable);
    if (!table || !lpMsg || !::IsWindow(hWnd))
        return FALSE;
    // The first match wins, so order matters when two entries fit the same key. Returning straight
    // after the send keeps the loop off the entries, which the command's handler may have changed
    // or cleared. The handler's own result is ignored.
    for (const ACCEL& entry : table->entries)
        if (Matches(entry, *lpMsg)) {
            ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
            return TRUE;
        }
    return FALSE;
}

BOOL SetAcceleratorTableEntries(HACCEL hAccel, const ACCEL* paccel, int cAccel)
{
    HACCEL__* table = Lookup(hAccel);
    // Unlike creation, zero entries are accepted, even with a null pointer: the table is emptied
    // and its handle stays valid.
    if (!table || cAccel < 0 || (cAccel > 0 && !paccel))
        return FALSE;
    table->entries.assign(paccel, paccel + cAccel);
    return TRUE;
}

CString AcceleratorText(const ACCEL& entry)
{
    CString text;
    if (entry.fVirt & FCONTROL)
        text += "Ctrl+";
    if (entry.fVirt & FSHIFT)
        text += "Shift+";
    if (entry.fVirt & FALT)
        text += "Alt+";
    UINT key = entry.key;
    if (!(entry.fVirt & FVIRTKEY)) {
        text += static_cast<char>(key & 0xFF);
        return text;
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        text += static_cast<char>(key);
        return text;
    }
    if (key >= VK_F1 && key <= VK_F12) {
        // VK_F5 is 4 above VK_F1, so adding 1 gives "F5".
        CString f;
        f.Format("F%u", key - VK_F1 + 1);
        return text + f;
    }
    switch (key) {
    case VK_DELETE: return text + "Del";
    case VK_INSERT: return text + "Ins";
    case VK_RETURN: return text + "Enter";
    case VK_ESCAPE: return text + "Esc";
    case VK_SPACE: return text + "Space";
    case VK_BACK: return text + "Backspace";
    case VK_TAB: return text + "Tab";
    case VK_PRIOR: return text + "PgUp";
    case VK_NEXT: return text + "PgDn";
    case VK_HOME: return text + "Home";
    case VK_END: return text + "End";
    case VK_LEFT: return text + "Left";
    case VK_RIGHT: return text + "Right";
    case VK_UP: return text + "Up";
    case VK_DOWN: return text + "Down";
    case VK_OEM_PLUS: return text + "+";
    case VK_OEM_MINUS: return text + "-";
    case VK_ADD: return text + "Num +";
    case VK_SUBTRACT: return text + "Num -";
    // A key without a name here shows its decimal code, so key 44 reads "#44" after any modifiers.
    default: {
        CString code;
        code.Format("#%u", key);
        return text + code;
    }
    }
}
