#pragma once

// The dialog that asks for the attribute data of a new point (template 192,
// "Input data for point"): name, address, telephone and fax, and a comment,
// under a caption line naming the layer. OK is enabled exactly while the
// name is not empty; the name, address, caption and telephone texts hold at
// most 50 characters, the comment any number. A text box that is full
// takes as much of a paste as fits, and the status bar of the window
// behind the dialog says that it is full.
//
// The texts become attribute texts, which are VNI (as the search and the
// information dialogs show them), so the four text boxes type in a "VNI-"
// face: what the user types is stored in VNI bytes and shown as stored.

#include "platform/base/CString.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CDialog.h"

class CDataExchange;

// Template and controls.
inline constexpr UINT IDD_POINT_DATA = 192;
inline constexpr UINT IDC_POINT_NAME = 1037;
inline constexpr UINT IDC_POINT_ADDRESS = 1038;
inline constexpr UINT IDC_POINT_CAPTION = 1039;
inline constexpr UINT IDC_POINT_TELFAX = 1040;
inline constexpr UINT IDC_POINT_COMMENT = 1041;
inline constexpr int POINT_DATA_MAX_CHARS = 50;

// Adds template 192 to the program's dialog templates.
void RegisterPointDataTemplate();

class CPointDataDlg : public CDialog {
    DECLARE_DYNAMIC(CPointDataDlg)
public:
    explicit CPointDataDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strName;
    CString m_strAddress;
    CString m_strCaption;
    CString m_strTelFax;
    CString m_strComment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeName();
    void OnChangeAddress();
    void OnChangeTelFax();
    void OnNameFull() { SayFull("Name"); }
    void OnAddressFull() { SayFull("Address"); }
    void OnTelFaxFull() { SayFull("Tel/fax"); }
    // In the status bar of the frame of the window that opened the dialog.
    void SayFull(const char* field);

    // The texts are being put into the controls: their change notifications
    // must not read the controls back half-filled.
    bool m_bFilling = false;
    CFont m_textFont;

    DECLARE_MESSAGE_MAP()
};
