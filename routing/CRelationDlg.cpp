/*
 * Lets the user choose two bounds and two directions, and keeps at least one of each pair checked.
 * The click handlers read the controls into the members, correct the partner flag when both would
 * be off, and write the members back. OnInitDialog and the bound handlers keep an edit box enabled
 * exactly while its bound is checked. OnOK reads the controls a last time and closes the dialog if
 * the values pass. The caller sets the members, among them m_nMaxLevelUpper, before the dialog
 * opens.
 */
#include "routing/CRelationDlg.h"

#include "engine/geometry/units.h"

#include "platform/base/msgbox.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/framework/ctlmsgmap.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"

IMPLEMENT_DYNAMIC(CRelationDlg, CDialog)

BEGIN_MESSAGE_MAP(CRelationDlg, CDialog)
    ON_BN_CLICKED(IDC_RELATION_MAX_LENGTH_ON, OnMaxLength)
    ON_BN_CLICKED(IDC_RELATION_MAX_LEVEL_ON, OnMaxLevel)
    ON_BN_CLICKED(IDC_RELATION_GO_OUT, OnGoOut)
    ON_BN_CLICKED(IDC_RELATION_COME_IN, OnComeIn)
END_MESSAGE_MAP()

void RegisterRelationTemplate()
{
    // UDS_AUTOBUDDY pairs the spin control with the control just before it, so in the list below
    // it has to stay directly after the max level edit box. UDS_NOTHOUSANDS keeps separators out
    // of the number, which DDX_Text reads back as an int.
    constexpr DWORD spin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    DialogTemplate dialog;
    dialog.id = IDD_RELATION;
    dialog.caption = "Relation";
    dialog.cx = 195;
    dialog.cy = 98;
    dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "MS Sans Serif";
    dialog.pointSize = 8;
    dialog.controls = {
        dlg::GroupBox("Amplitude", IDC_STATIC, 7, 0, 181, 44),
        // The check boxes are wider than their labels need on Windows: the
        // bounds' boxes reach to their edit boxes and the directions' into
        // their group, so that the labels show whole in this platform's fonts.
        dlg::AutoCheckBox("Max level", IDC_RELATION_MAX_LEVEL_ON, 17, 13, 54, 11),
        dlg::EditText(IDC_RELATION_MAX_LEVEL, 73, 11, 51, 13, ES_AUTOHSCROLL | ES_NUMBER),
        dlg::Control("", IDC_RELATION_SPIN, UPDOWN_CLASS, spin, 126, 9, 11, 14),
        dlg::AutoCheckBox("Max length", IDC_RELATION_MAX_LENGTH_ON, 17, 26, 54, 11),
        dlg::EditText(IDC_RELATION_MAX_LENGTH, 73, 25, 51, 13, ES_AUTOHSCROLL),
        dlg::LText("(Km)", IDC_RELATION_UNIT, 127, 27, 59, 11),
        dlg::GroupBox("Direction", IDC_STATIC, 7, 48, 69, 44),
        dlg::AutoCheckBox("Come in", IDC_RELATION_COME_IN, 15, 61, 54, 12),
        dlg::AutoCheckBox("Go out", IDC_RELATION_GO_OUT, 15, 73, 54, 12),
        dlg::DefPushButton("OK", IDOK, 123, 54, 48, 15),
        dlg::PushButton("Cancel", IDCANCEL, 123, 74, 48, 14),
    };
    RegisterDialogTemplate(dialog);
}

namespace {

bool s_templateRegistered = false;

CString UnitLabel(BYTE unit)
{
    const char* name = GetUnitName(unit);
    // An unknown unit gives an empty label rather than "()".
    if (!name || !*name)
        return CString();
    return CString("(") + name + ")";
}

} // namespace

CRelationDlg::CRelationDlg(BYTE unit, CWnd* pParent)
    : CDialog(IDD_RELATION, pParent), m_bUnit(unit), m_strUnitLabel(UnitLabel(unit))
{
    if (!s_templateRegistered) {
        RegisterRelationTemplate();
        s_templateRegistered = true;
    }
}

void CRelationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RELATION_MAX_LEVEL, m_editMaxLevel);
    DDX_Control(pDX, IDC_RELATION_MAX_LENGTH, m_editMaxLength);
    DDX_Control(pDX, IDC_RELATION_SPIN, m_spin);
    // The flags are transferred before the two numbers, so the click handlers have the new check
    // states even when the text of a number cannot be read.
    DDX_Check(pDX, IDC_RELATION_GO_OUT, m_bGoOut);
    DDX_Check(pDX, IDC_RELATION_COME_IN, m_bComeIn);
    DDX_Check(pDX, IDC_RELATION_MAX_LENGTH_ON, m_bMaxLengthOn);
    DDX_Check(pDX, IDC_RELATION_MAX_LEVEL_ON, m_bMaxLevelOn);
    DDX_Text(pDX, IDC_RELATION_MAX_LENGTH, m_dMaxLength);
    DDX_Text(pDX, IDC_RELATION_MAX_LEVEL, m_nMaxLevel);
    DDX_Text(pDX, IDC_RELATION_UNIT, m_strUnitLabel);
}

BOOL CRelationDlg::OnInitDialog()
{
    // The base class runs the first data exchange, which attaches m_spin and the two edit members
    // to their controls; the calls below need them attached.
    CDialog::OnInitDialog();
    // The range takes 32 bits: a road graph has more nodes than a 16-bit
    // range holds.
    m_spin.SetRange32(1, m_nMaxLevelUpper);
    m_editMaxLength.EnableWindow(m_bMaxLengthOn);
    m_editMaxLevel.EnableWindow(m_bMaxLevelOn);
    return TRUE;
}

void CRelationDlg::OnMaxLength()
{
    UpdateData(TRUE);
    m_editMaxLength.EnableWindow(m_bMaxLengthOn);
    // Unchecking the last bound would leave the reach unlimited, so the other one is switched on
    // with its edit box. UpdateData(FALSE) then shows the changed flag.
    if (!m_bMaxLengthOn) {
        m_bMaxLevelOn = TRUE;
        m_editMaxLevel.EnableWindow(TRUE);
        UpdateData(FALSE);
    }
}

void CRelationDlg::OnMaxLevel()
{
    UpdateData(TRUE);
    m_editMaxLevel.EnableWindow(m_bMaxLevelOn);
    if (!m_bMaxLevelOn) {
        m_bMaxLengthOn = TRUE;
        m_editMaxLength.EnableWindow(TRUE);
        UpdateData(FALSE);
    }
}

void CRelationDlg::OnGoOut()
{
    UpdateData(TRUE);
    // With both directions off no link could be followed, so switching this one off switches the
    // other on.
    if (!m_bGoOut) {
        m_bComeIn = TRUE;
        UpdateData(FALSE);
    }
}

void CRelationDlg::OnComeIn()
{
    UpdateData(TRUE);
    if (!m_bComeIn) {
        m_bGoOut = TRUE;
        UpdateData(FALSE);
    }
}

void CRelationDlg::OnOK()
{
    // A number that cannot be read keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    // The length counts just while its bound is checked: 0 with the box unchecked is accepted, 0
    // with it checked is refused.
    if (m_bMaxLengthOn && m_dMaxLength <= 0.0) {
        MessageBox("Invalid Lengh", "Tovrin", MB_OK | MB_ICONSTOP);
        return;
    }
    CDialog::OnOK();
}
