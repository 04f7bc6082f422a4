#pragma once

// The toolbar library's mouse manager: the program's views that can be
// customized (an id, a name and an icon resource each), and the command
// that a double click in each view runs, kept in the settings store. The
// one manager of the program is the last one made (g_pMouseManager).
//
// State (LoadState, SaveState) under the key given: a value "View-<id>"
// (the command, 0 for none) per view.
//
// Kept: AddView, the double-click command of a view, the views by id and
// name with their icons, LoadState, SaveState.
// Left out: the customization page that binds the commands.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <vector>

class CBCGMouseManager : public CObject {
    DECLARE_DYNAMIC(CBCGMouseManager)
public:
    CBCGMouseManager();
    ~CBCGMouseManager() override;
    CBCGMouseManager(const CBCGMouseManager&) = delete;
    CBCGMouseManager& operator=(const CBCGMouseManager&) = delete;

    // FALSE when the id or the name is taken.
    BOOL AddView(int iViewId, LPCSTR lpszViewName, UINT uiViewIconId = 0);
    // The command bound to a double click in the view; 0 when none.
    UINT GetViewDblClickCommand(int iId) const;
    BOOL SetCommandForDblClick(int iViewId, UINT uiCmd);
    int GetViewIdByName(LPCSTR lpszName) const;
    UINT GetViewIconId(int iViewId) const;
    std::vector<CString> GetViewNames() const;

    BOOL LoadState(LPCSTR lpszProfileName);
    BOOL SaveState(LPCSTR lpszProfileName);

private:
    struct View {
        int id;
        CString name;
        UINT icon;
        UINT command;
    };
    const View* Find(int iViewId) const;
    std::vector<View> m_views;
};

extern CBCGMouseManager* g_pMouseManager;
