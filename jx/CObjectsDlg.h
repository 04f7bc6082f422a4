#pragma once

// "Objects" (dialog 176): the box, pen and brush of a line, rectangle or
// ellipse. OK stores them in the object; Cancel stores nothing. A line has
// no brush, so its brush controls are hidden.

#include "jx/CColorCombo.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CSpinButtonCtrl.h"

class CJXObj;

class CObjectsDlg : public CDialog {
public:
    explicit CObjectsDlg(CJXObj* pObj, CWnd* pParent = nullptr);

    CJXObj* m_pObj;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
    int m_bPen;
    int m_nPenWidth;
    int m_bBrush;
    CColorCombo m_penColour;
    CColorCombo m_brushColour;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CSpinButtonCtrl m_spins[5];
};
