#pragma once

// The map print options dialog (template 169, "Map Print Option"): pages
// across and down (1 to 100 each, with up-down controls) and whether the
// whole map or the screen area is printed. It works on the options record
// of a map window: OK stores the three values only when they are valid (a
// value out of range shows the framework's range message and the dialog
// stays open); Cancel changes nothing.

#include "app/print/mapprint.h"

#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CSpinButtonCtrl.h"

class CDataExchange;

// Adds template 169 to the program's dialog templates (once).
void RegisterMapPrintOptionTemplate();

class CMapPrintOptionDlg : public CDialog {
    DECLARE_DYNAMIC(CMapPrintOptionDlg)
public:
    explicit CMapPrintOptionDlg(MAP_PRINT_OPTIONS* pOptions, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    MAP_PRINT_OPTIONS* m_pOptions;
    int m_nAreaMode = MAP_PRINT_SCREEN_AREA;
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
    CSpinButtonCtrl m_spinAcross;
    CSpinButtonCtrl m_spinDown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
