/*
 * Asks for a name in a dialog whose template is built in code rather than loaded from a resource.
 * The constructor registers the template, so it is there before the dialog can be run, and
 * DoDataExchange carries the name between m_strName and the edit box. Null strings passed in
 * become empty ones.
 */
#include "platform/ui/framework/ToolbarNameDialog.h"

#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"

namespace {

void RegisterToolbarNameTemplate()
{
    // A static initializer runs once, so later dialogs do not register the template again.
    static const bool registered = [] {
        RegisterDialogTemplate({TOOLBAR_NAME_DIALOG, "Toolbar Name", 0, 0, 186, 52,
                                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Sans Serif", 8,
                                {dlg::LText("&Toolbar name:", IDC_STATIC, 7, 9, 60, 8),
                                 dlg::EditText(IDC_TOOLBAR_NAME, 68, 7, 111, 12, ES_AUTOHSCROLL | WS_TABSTOP),
                                 dlg::DefPushButton("OK", IDOK, 75, 31, 50, 14, WS_GROUP),
                                 dlg::PushButton("Cancel", IDCANCEL, 129, 31, 50, 14)}});
        return true;
    }();
    (void)registered;
}

} // namespace

ToolbarNameDialog::ToolbarNameDialog(LPCSTR caption, LPCSTR name, CWnd* pParentWnd)
    : CDialog(TOOLBAR_NAME_DIALOG, pParentWnd), m_strName(name ? name : ""), m_strCaption(caption ? caption : "")
{
    RegisterToolbarNameTemplate();
}

BOOL ToolbarNameDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    return TRUE;
}

void ToolbarNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Works both ways: fills the edit at the start and reads it back on OK.
    DDX_Text(pDX, IDC_TOOLBAR_NAME, m_strName);
}
