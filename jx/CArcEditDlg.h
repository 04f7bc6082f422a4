#pragma once

// "Arc Edit" (dialog 138): the box of an arc, its start and end points and
// its pen. OK stores them in the object; Cancel stores nothing.

#include "jx/CColorCombo.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CSpinButtonCtrl.h"

class CJXArcObj;

class CArcEditDlg : public CDialog {
public:
    explicit CArcEditDlg(CJXArcObj* pObj, CWnd* pParent = nullptr);

    CJXArcObj* m_pObj;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
    int m_nStartX;
    int m_nStartY;
    int m_nEndX;
    int m_nEndY;
    int m_nPenWidth;
    CColorCombo m_penColour;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CSpinButtonCtrl m_spins[9];
};
