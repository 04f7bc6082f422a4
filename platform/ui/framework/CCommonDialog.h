#pragma once

// The framework's base of the common dialogs (files, colours, fonts). They
// have no template of the program's: each is the desktop's own dialog when
// a person answers, and goes through the modal hook like every dialog
// (with the ids of commdlg.h): a queued answer's callback sets what the
// user picks, through the dialog's members, then its button (IDOK or
// IDCANCEL) is pressed and the dialog checks the choice as the desktop's
// dialog would; without an answer and with nobody to answer, DoModal
// returns IDCANCEL at once.

#include "platform/ui/framework/CDialog.h"

#include <functional>

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    // The run shared by the common dialogs: `accept` checks and takes a
    // scripted choice (FALSE keeps the dialog open) and `ask` runs the
    // desktop's dialog over `owner` until it is cancelled or a choice is
    // accepted (TRUE). The result is IDOK or IDCANCEL; the run is recorded
    // with `caption`.
    INT_PTR RunCommon(UINT hookId, const char* caption, const std::function<BOOL()>& accept,
                      const std::function<BOOL(HWND owner)>& ask);
};
