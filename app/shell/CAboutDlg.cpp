/*
 * Builds the credits text and scrolls it in a control of the about box. The separator "|" in the
 * text has to match the one given to SetCredits.
 */
#include "app/shell/CAboutDlg.h"

#include "app/shell/dialogresources.h"
#include "app/shell/resource.h"

#include "platform/ui/framework/CDataExchange.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Speed index 3: 10 ms a step.
constexpr int kAboutSpeed = 3;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

CString BuildAboutCredits()
{
    RegisterDialogResources();
    CString credits = LoadText(IDS_APP_TITLE) + "\t|";
    // Each line leaves room at both sides of the credits control.
    credits += "Version 5.5|Tovrin city maps|Street maps and route finding|"
               "Made by the Tovrin developers|";
    credits += "SHIELD^||";
    credits += LoadText(IDS_ABOUT_CONTACT);
    credits += "PARAGRAPH^";
    // A character and a repeat count: this appends 23 separators.
    credits += CString('|', 23);
    return credits;
}

// The comma operator registers the resources before the base class receives the template id.
CAboutDlg::CAboutDlg() : CDialog((RegisterDialogResources(), IDD_ABOUTBOX))
{
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The base OnInitDialog already runs this exchange, before the control is subclassed; the
    // handle check skips that first pass.
    if (!pDX->m_bSaveAndValidate && m_credits.GetSafeHwnd())
        m_credits.SetCredits(m_strCredits, '|');
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strCredits = BuildAboutCredits();
    m_credits.SubclassDlgItem(IDC_ABOUT_CREDITS, this);
    m_credits.SetSpeed(kAboutSpeed);
    m_credits.SetTransparent(TRUE);
    // Hands the text to the control, so it must follow both the building of the text and the
    // subclassing.
    UpdateData(FALSE);
    m_credits.StartScrolling();
    return TRUE;
}

void CAboutDlg::OnDestroy()
{
    m_credits.StopScrolling();
    CDialog::OnDestroy();
}
