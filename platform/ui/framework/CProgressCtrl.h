#pragma once

// The framework's progress bar. The control's behaviour is the platform's
// progress class (ProgressControl).
//
// Kept: Create, SetRange (16-bit) and SetRange32, GetRange, SetPos,
// OffsetPos, SetStep and StepIt (each answering the previous value), GetPos.
// Left out: colours and marquee bars.

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/commctrl.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    int SetPos(int nPos);
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();
};
