#pragma once

// "User Properties" (dialog 139): the offset, position and size of an
// object the caller draws, and the "&Clip Inside Data" setting of its kind.
// Whichever way the dialog closes, the values it shows stand: OK writes
// them back, and closed any other way they are the ones it opened with.

#include "platform/ui/framework/CDialog.h"

class CJXObj;

class CUserPropDlg : public CDialog {
public:
    // `clipInsideData`: the process-wide setting of the object's kind.
    CUserPropDlg(CJXObj* pObj, BOOL& clipInsideData, CWnd* pParent = nullptr);

    // Runs the dialog and writes its values back into the object and the
    // setting.
    INT_PTR DoModal() override;

    CJXObj* m_pObj;
    BOOL& m_bClipSetting;
    int m_nOffsetX;
    int m_nOffsetY;
    int m_nPosX;
    int m_nPosY;
    int m_nWidth;
    int m_nHeight;
    int m_bClip;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
