/*
 * Edits a map's display unit, interface choice and media folder through copies held by the dialog.
 * OnInitDialog fills the copies from the document, OnBrowse changes the folder copy, and OnOK
 * writes all three back. The document pointer may be null, and then nothing is loaded or stored.
 */
#include "app/shell/CConfigurationDlg.h"

#include "app/map/CTovrinDoc.h"
#include "app/shell/dialogresources.h"
#include "app/shell/resource.h"

#include "platform/base/fileapi.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/shellapi.h"

// A name's place is the value kept in the document, so index 2 must remain "Metres"; reordering
// would change the meaning of stored units.
const char* const kDisplayUnitNames[kDisplayUnitCount] = {
    "Millimetres", "Centimetres", "Metres", "Kilometres", "Inches", "Links",          "US survey feet",
    "Feet",        "Yards",       "Rods",   "Chains",     "Miles",  "Nautical miles", "Degree",
};

IMPLEMENT_DYNAMIC(CConfigurationDlg, CDialog)

BEGIN_MESSAGE_MAP(CConfigurationDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE_MEDIA, OnBrowse)
END_MESSAGE_MAP()

CConfigurationDlg::CConfigurationDlg(CTovrinDoc* pDocument, CWnd* pParent)
    : CDialog((RegisterDialogResources(), IDD_CONFIGURATION), pParent), m_pDocument(pDocument)
{
}

void CConfigurationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNIT, m_unitCombo);
    DDX_Radio(pDX, IDC_INTERFACE_VIETNAMESE, m_nInterface);
    DDX_Text(pDX, IDC_MEDIA_DIRECTORY, m_strMediaDirectory);
}

BOOL CConfigurationDlg::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches m_unitCombo to its control;
    // AddString needs that. The combo must keep the order of insertion, since its index is the
    // unit.
    CDialog::OnInitDialog();
    for (const char* name : kDisplayUnitNames)
        m_unitCombo.AddString(name);
    if (m_pDocument) {
        m_unitCombo.SetCurSel(m_pDocument->m_nUnitType);
        m_nInterface = m_pDocument->m_nInterfaceType;
        m_strMediaDirectory = m_pDocument->m_strMediaDirectory;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CConfigurationDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pDocument) {
        // A unit type from a damaged ".cfg" selects no unit; it stays as it
        // was unless the user picks one. So does an interface type that
        // checks no button of the hidden group.
        const int unit = m_unitCombo.GetCurSel();
        if (unit != CB_ERR)
            m_pDocument->m_nUnitType = unit;
        if (m_nInterface >= 0)
            m_pDocument->m_nInterfaceType = m_nInterface;
        m_pDocument->m_strMediaDirectory = m_strMediaDirectory;
    }
    // The dialog ends directly because the base OnOK would run the data exchange a second time.
    EndDialog(IDOK);
}

void CConfigurationDlg::OnBrowse()
{
    char displayName[MAX_PATH] = {};
    BROWSEINFO info{};
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = displayName;
    info.lpszTitle = "Select Folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    // Null means the user cancelled. Otherwise the caller owns the ID list and frees it before
    // either way out below.
    LPITEMIDLIST folder = ::SHBrowseForFolder(&info);
    if (!folder)
        return;
    char path[MAX_PATH] = {};
    const BOOL hasPath = ::SHGetPathFromIDList(folder, path);
    ::CoTaskMemFree(folder);
    if (!hasPath)
        return;
    m_strMediaDirectory = path;
    // The combo is attached but its value is not exchanged, so a unit already picked survives this
    // refresh.
    UpdateData(FALSE);
}
