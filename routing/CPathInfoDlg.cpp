/*
 * Describes a small dialog with two texts and moves them between the members and the controls. The
 * first dialog constructed registers the template, because the base class gets just its id and
 * needs the template when the window is made. A caller fills m_strCrosses and m_strDistance before
 * showing the dialog, and DoDataExchange then puts them into the labels.
 */
#include "routing/CPathInfoDlg.h"

#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"

IMPLEMENT_DYNAMIC(CPathInfoDlg, CDialog)

void RegisterPathInfoTemplate()
{
    DialogTemplate dialog;
    dialog.id = IDD_PATH_INFO;
    dialog.caption = "Path Infomation";
    dialog.cx = 189;
    dialog.cy = 63;
    dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "MS Sans Serif";
    dialog.pointSize = 8;
    dialog.controls = {
        dlg::LText("Distance  : ", IDC_STATIC, 12, 11, 47, 12),
        dlg::LText("(Km)", IDC_STATIC, 137, 11, 19, 12),
        dlg::LText("Crosses    :", IDC_STATIC, 12, 23, 47, 12),
        dlg::LText("", IDC_PATH_DISTANCE, 71, 11, 47, 12),
        dlg::LText("", IDC_PATH_CROSSES, 72, 23, 47, 12),
        dlg::DefPushButton("OK", IDOK, 73, 40, 50, 14),
        dlg::Control("", IDC_STATIC, "Static", SS_ETCHEDFRAME, 0, 0, 189, 63),
    };
    RegisterDialogTemplate(dialog);
}

namespace {

bool s_templateRegistered = false;

} // namespace

CPathInfoDlg::CPathInfoDlg(CWnd* pParent) : CDialog(IDD_PATH_INFO, pParent)
{
    // The flag is shared by the dialogs of this class, so later ones do not add the template a
    // second time.
    if (!s_templateRegistered) {
        RegisterPathInfoTemplate();
        s_templateRegistered = true;
    }
}

void CPathInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PATH_CROSSES, m_strCrosses);
    DDX_Text(pDX, IDC_PATH_DISTANCE, m_strDistance);
}
