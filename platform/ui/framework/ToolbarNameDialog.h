#pragma once

// The toolbar library's question for a toolbar's name, which the
// customization dialog's "New..." and "Rename..." ask before they act. It is
// a modal dialog of the framework, so it passes the modal hook: a test or a
// script answers it as any other dialog (ModalHook::QueueDialogAnswer with
// TOOLBAR_NAME_DIALOG, the name typed into the edit IDC_TOOLBAR_NAME).

#include "platform/base/CString.h"
#include "platform/ui/framework/CDialog.h"

inline constexpr UINT TOOLBAR_NAME_DIALOG = 0x7F03;
inline constexpr UINT IDC_TOOLBAR_NAME = 1001;

class ToolbarNameDialog : public CDialog {
public:
    // Asks under this caption, with `name` typed in at first.
    ToolbarNameDialog(LPCSTR caption, LPCSTR name, CWnd* pParentWnd);

    BOOL OnInitDialog() override;

    // The name once the dialog ended with IDOK.
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_strCaption;
};
