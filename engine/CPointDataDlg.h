#pragma once

// The dialog that asks for the attribute data of a new point (template 192,
// "Input data for point"): name, address, telephone and fax, and a comment,
// under a caption line naming the layer. OK stays disabled while the name is
// empty; each text holds at most 50 characters (the comment any number).

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

class CWnd;

// Template and controls.
inline constexpr UINT IDD_POINT_DATA = 192;
inline constexpr UINT IDC_POINT_NAME = 1037;
inline constexpr UINT IDC_POINT_ADDRESS = 1038;
inline constexpr UINT IDC_POINT_CAPTION = 1039;
inline constexpr UINT IDC_POINT_TELFAX = 1040;
inline constexpr UINT IDC_POINT_COMMENT = 1041;
inline constexpr int POINT_DATA_MAX_CHARS = 50;

class CPointDataDlg : public CObject {
    DECLARE_DYNAMIC(CPointDataDlg)
public:
    explicit CPointDataDlg(CWnd* pParent = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();

    CString m_strName;
    CString m_strAddress;
    CString m_strCaption;
    CString m_strTelFax;
    CString m_strComment;

private:
    CWnd* m_pParent;
};
