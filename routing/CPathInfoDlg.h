#pragma once

// The dialog that shows a route's distance and crossing count as two texts
// (template 1021, "Path Infomation").

#include "platform/base/CString.h"
#include "platform/ui/framework/CDialog.h"

class CDataExchange;

// Template and controls.
inline constexpr UINT IDD_PATH_INFO = 1021;
inline constexpr UINT IDC_PATH_DISTANCE = 1023;
inline constexpr UINT IDC_PATH_CROSSES = 1024;

// Adds template 1021 to the program's dialog templates.
void RegisterPathInfoTemplate();

class CPathInfoDlg : public CDialog {
    DECLARE_DYNAMIC(CPathInfoDlg)
public:
    explicit CPathInfoDlg(CWnd* pParent = nullptr);

    CString m_strCrosses;
    CString m_strDistance;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
