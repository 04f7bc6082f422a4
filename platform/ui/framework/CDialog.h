#pragma once

// The framework's dialog, made from a dialog template (dialogtemplates.h),
// modal or modeless.
//
// DoModal goes through the modal hook (platform/base/ModalHook.h):
// - a queued answer for the template's id makes the dialog (hidden owner
//   disabled, WM_INITDIALOG and OnInitDialog as always), runs the answer's
//   callback on the dialog object so it can set controls or members, then
//   presses the answer's button as a click would: IDOK runs OnOK
//   (UpdateData(TRUE), then EndDialog when the values are good), IDCANCEL
//   OnCancel, any other id is that button's BN_CLICKED; a disabled button
//   cannot be pressed. When the dialog is still open after the press (a
//   value failed its check), the next answer queued for the same id is
//   taken, and without one the dialog is cancelled;
// - without an answer and with nobody to answer (no display, the tests),
//   DoModal returns IDCANCEL at once;
// - otherwise the dialog runs its own event loop until EndDialog.
// Every run is recorded in the hook with its caption and result. The owner
// (the nearest non-child window above the parent, or the main window) is
// disabled while the dialog runs and enabled again before it goes.
//
// Create makes a modeless dialog (owned by the parent or the main window);
// DestroyWindow ends it. The dialog keyboard (Tab, Enter for the default
// button, Escape for IDCANCEL) works in both through PreTranslateMessage.
// Commands that the dialog does not handle go on to its owner and the
// application.
//
// Kept: the templates by id and name, OnInitDialog (UpdateData(FALSE)),
// OnOK, OnCancel, EndDialog, GotoDlgCtrl, NextDlgCtrl, PrevDlgCtrl,
// SetDefID/GetDefID, MapDialogRect, m_nIDHelp, m_lpszTemplateName.
// Left out: in-memory templates of the program's own making, help (F1),
// OLE control sites.

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

class CFont;
struct DialogTemplate;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // The button that ended the dialog (IDOK, IDCANCEL, or EndDialog's
    // value); -1 when it could not be made.
    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    void EndDialog(int nResult);
    // Gives a control the focus as the dialog keyboard does (an edit's text selected).
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT nID);
    // MAKELONG(id, DC_HASDEFID), or 0 without a default button.
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDHelp = 0;
    LPCSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    // The template this dialog is made from; nullptr when none is registered.
    const DialogTemplate* Template() const;
    // The modal hook's id of this dialog.
    UINT HookId() const;

    DECLARE_MESSAGE_MAP()

private:
    // Presses a button of the running dialog as a click would.
    void Press(int nID);
    // A queued answer's run: see DoModal.
    void RunScripted(ModalHook::DialogAnswer answer);

    int m_nModalResult = -1;
    bool m_inModal = false;
};
