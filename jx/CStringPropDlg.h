#pragma once

// "String Properties" (dialog 137): the anchor (the box's left and top)
// and the text of a text object. "&Font" replaces the object's font and
// colour at once when the font dialog is confirmed, whatever becomes of
// this dialog; OK stores the anchor and the text.

#include "platform/base/CString.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CSpinButtonCtrl.h"

class CJXTextObj;

class CStringPropDlg : public CDialog {
public:
    explicit CStringPropDlg(CJXTextObj* pObj, CWnd* pParent = nullptr);

    CJXTextObj* m_pObj;
    int m_nPosX;
    int m_nPosY;
    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFont();

    DECLARE_MESSAGE_MAP()

private:
    CSpinButtonCtrl m_spins[2];
    CFont m_font;  // the object's font, shown in the text box once chosen
};
