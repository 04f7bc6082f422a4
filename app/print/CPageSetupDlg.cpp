/*
 * Adds a button to the framework's page setup dialog once its own controls exist, and opens the
 * print options from it.
 */
#include "app/print/CPageSetupDlg.h"

#include "app/print/CMapPrintOptionDlg.h"
#include "app/shell/resource.h"

#include "platform/base/CRect.h"
#include "platform/ui/winapi/dialogtypes.h"

IMPLEMENT_DYNAMIC(CPageSetupDlg, CPageSetupDialog)

BEGIN_MESSAGE_MAP(CPageSetupDlg, CPageSetupDialog)
    ON_BN_CLICKED(IDC_PAGE_SETUP_OPTION, OnOption)
END_MESSAGE_MAP()

namespace {

// Pixels between the "Option" button and OK.
constexpr int OptionGap = 16;

} // namespace

CPageSetupDlg::CPageSetupDlg(DWORD dwFlags, CWnd* pParentWnd) : CPageSetupDialog(dwFlags, pParentWnd) {}

BOOL CPageSetupDlg::OnInitDialog()
{
    CPageSetupDialog::OnInitDialog();
    CWnd* ok = GetDlgItem(IDOK);
    if (!ok)
        return TRUE;
    CRect rect;
    ok->GetWindowRect(&rect);
    // With OK at left 200 and 75 wide, the new button runs from 109 to 184, leaving the 16-pixel
    // gap.
    ScreenToClient(&rect);
    const int width = rect.Width();
    rect.left -= width + OptionGap;
    rect.right = rect.left + width;
    if (m_optionButton.Create("Option", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rect, this,
                              IDC_PAGE_SETUP_OPTION)) {
        // A button created at run time does not take the dialog's font by itself.
        m_optionButton.SetFont(GetFont());
        m_optionButton.EnableWindow(TRUE);
    }
    return TRUE;
}

void CPageSetupDlg::OnOption()
{
    // Without a record to edit, the dialog works on this local one, which is dropped on return.
    MAP_PRINT_OPTIONS scratch = InitialMapPrintOptions();
    CMapPrintOptionDlg dialog(m_pPrintOptions ? m_pPrintOptions : &scratch, this);
    dialog.DoModal();
}
