#pragma once

// The page setup of a map window: the framework's page-setup dialog with an
// "Option" button, left of OK, that opens the map print options of the
// window (CMapPrintOptionDlg). What the options dialog accepts stays in the
// window's options even when the page setup itself is cancelled.

#include "app/print/mapprint.h"

#include "platform/gdi/framework/CPageSetupDialog.h"
#include "platform/ui/framework/CButton.h"

class CPageSetupDlg : public CPageSetupDialog {
    DECLARE_DYNAMIC(CPageSetupDlg)
public:
    explicit CPageSetupDlg(DWORD dwFlags, CWnd* pParentWnd = nullptr);

    // The framework's initialisation, then the "Option" button.
    BOOL OnInitDialog() override;

    // The options the "Option" button edits; none: the button opens a
    // dialog that changes nothing.
    MAP_PRINT_OPTIONS* m_pPrintOptions = nullptr;
    CButton m_optionButton;

protected:
    void OnOption();

    DECLARE_MESSAGE_MAP()
};
