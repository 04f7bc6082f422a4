/*
 * Builds the print options dialog in code and moves its values between the controls and the
 * caller's options record. The constructor registers the template, OnInitDialog copies the record
 * into the members, and OnOK copies them back once the exchange succeeds. The members act as a
 * working copy, so the record is untouched until then. A null record is allowed and simply skips
 * both copies.
 */
#include "app/print/CMapPrintOptionDlg.h"

#include "app/shell/resource.h"

#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/dialogtypes.h"

IMPLEMENT_DYNAMIC(CMapPrintOptionDlg, CDialog)

namespace {

// The up-down controls may reach 0 although the fields take 1 to 100 only.
constexpr int SpinLower = 0;

} // namespace

void RegisterMapPrintOptionTemplate()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // UDS_AUTOBUDDY pairs an up-down control with the control just before it, so each one must
    // directly follow its edit field in the list below.
    constexpr DWORD spin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    DialogTemplate t;
    t.id = IDD_MAP_PRINT_OPTION;
    t.caption = "Map Print Option";
    t.cx = 257;
    t.cy = 62;
    // WS_GROUP on the first radio button opens the group and WS_GROUP on OK closes it, which
    // DDX_Radio needs to find the group's extent.
    t.controls = {
        dlg::GroupBox("Pages", IDC_STATIC, 7, 7, 100, 48),
        dlg::LText("&Horz :", IDC_STATIC, 14, 20, 28, 8),
        dlg::EditText(IDC_PAGES_ACROSS, 44, 18, 40, 12, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP),
        dlg::Control("", IDC_PAGES_ACROSS_SPIN, UPDOWN_CLASS, spin, 84, 18, 10, 12),
        dlg::LText("&Vert :", IDC_STATIC, 14, 36, 28, 8),
        dlg::EditText(IDC_PAGES_DOWN, 44, 34, 40, 12, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP),
        dlg::Control("", IDC_PAGES_DOWN_SPIN, UPDOWN_CLASS, spin, 84, 34, 10, 12),
        dlg::GroupBox("Contents", IDC_STATIC, 114, 7, 80, 48),
        dlg::AutoRadioButton("&All Map", IDC_PRINT_ALL_MAP, 122, 20, 60, 10, WS_GROUP | WS_TABSTOP),
        dlg::AutoRadioButton("&In Screen", IDC_PRINT_IN_SCREEN, 122, 36, 60, 10),
        dlg::DefPushButton("&OK", IDOK, 200, 7, 50, 14, WS_GROUP),
        dlg::PushButton("Cancel", IDCANCEL, 200, 25, 50, 14),
    };
    RegisterDialogTemplate(t);
}

// The comma expression registers the template before the base class receives its id.
CMapPrintOptionDlg::CMapPrintOptionDlg(MAP_PRINT_OPTIONS* pOptions, CWnd* pParent)
    : CDialog((RegisterMapPrintOptionTemplate(), IDD_MAP_PRINT_OPTION), pParent), m_pOptions(pOptions)
{
}

void CMapPrintOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGES_ACROSS_SPIN, m_spinAcross);
    DDX_Control(pDX, IDC_PAGES_DOWN_SPIN, m_spinDown);
    // The value is the button's position in the group, 0 for the whole map and 1 for the screen
    // area, so the button order must match the area modes.
    DDX_Radio(pDX, IDC_PRINT_ALL_MAP, m_nAreaMode);
    // Each range check directly follows the transfer of its own field, so that a failure puts the
    // focus back on that field.
    DDX_Text(pDX, IDC_PAGES_ACROSS, m_nPagesAcross);
    DDV_MinMaxInt(pDX, m_nPagesAcross, MAP_PRINT_MIN_PAGES, MAP_PRINT_MAX_PAGES);
    DDX_Text(pDX, IDC_PAGES_DOWN, m_nPagesDown);
    DDV_MinMaxInt(pDX, m_nPagesDown, MAP_PRINT_MIN_PAGES, MAP_PRINT_MAX_PAGES);
}

BOOL CMapPrintOptionDlg::OnInitDialog()
{
    // The members must be set before the base call, which fills the controls from them. The base
    // call also attaches the spin controls, so their ranges can only be set after it.
    if (m_pOptions) {
        m_nAreaMode = m_pOptions->nAreaMode;
        m_nPagesAcross = m_pOptions->nPagesAcross;
        m_nPagesDown = m_pOptions->nPagesDown;
    }
    CDialog::OnInitDialog();
    m_spinAcross.SetRange(SpinLower, MAP_PRINT_MAX_PAGES);
    m_spinDown.SetRange(SpinLower, MAP_PRINT_MAX_PAGES);
    return TRUE;
}

void CMapPrintOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pOptions) {
        m_pOptions->nAreaMode = m_nAreaMode;
        m_pOptions->nPagesAcross = m_nPagesAcross;
        m_pOptions->nPagesDown = m_nPagesDown;
    }
    EndDialog(IDOK);
}
