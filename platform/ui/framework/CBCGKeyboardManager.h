#pragma once

// The toolbar library's keyboard manager: keeps the program's accelerator
// tables as the user left them, in the settings store, and names the keys
// of a command. The tables are the main frame's and those of the document
// templates (each by its resource id); loading puts the saved keys into the
// live tables, so open windows have them at once. The one manager of the
// program is the last one made (g_pKeyboardManager).
//
// State (LoadState, SaveState) under the key given: a binary value
// "Accel-<resource id>" per table: a u32 count, then per entry its flags
// (u8), key (u16) and command (u16). A value that does not hold together,
// or entries with flags other than FVIRTKEY, FSHIFT, FCONTROL, FALT and
// FNOINVERT, leave the table as it was.
//
// Kept: LoadState, SaveState, FindDefaultAccelerator.
// Left out: the customization page that changes the keys (a program changes
// a table with SetAcceleratorTableEntries).

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <utility>
#include <vector>

class CFrameWnd;

class CBCGKeyboardManager : public CObject {
    DECLARE_DYNAMIC(CBCGKeyboardManager)
public:
    CBCGKeyboardManager();
    ~CBCGKeyboardManager() override;
    CBCGKeyboardManager(const CBCGKeyboardManager&) = delete;
    CBCGKeyboardManager& operator=(const CBCGKeyboardManager&) = delete;

    // pDefaultFrame NULL: the application's main window.
    BOOL LoadState(LPCSTR lpszProfileName, CFrameWnd* pDefaultFrame = nullptr);
    BOOL SaveState(LPCSTR lpszProfileName, CFrameWnd* pDefaultFrame = nullptr);
    // The keys of the first entry for the command ("Ctrl+O"); FALSE when
    // no table has one.
    static BOOL FindDefaultAccelerator(UINT uiCmd, CString& str, CFrameWnd* pWndFrame);

private:
    // The tables (resource id, table) of the frame and the templates.
    static std::vector<std::pair<UINT, HACCEL>> Tables(CFrameWnd* pFrame);
};

extern CBCGKeyboardManager* g_pKeyboardManager;
