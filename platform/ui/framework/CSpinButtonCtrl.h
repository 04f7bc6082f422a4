#pragma once

// The framework's up-down ("spin") control. The control's behaviour is the
// platform's up-down class (UpDownControl).
//
// Kept: Create, SetRange/GetRange (16-bit) and SetRange32/GetRange32,
// SetPos/GetPos (GetPos's high word is non-zero when the buddy shows no
// number), SetBuddy/GetBuddy, SetAccel/GetAccel, SetBase/GetBase.
// Left out: hot tracking.

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/commctrl.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(int nLower, int nUpper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int nPos);
    int GetPos() const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
    int SetBase(int nBase);
    UINT GetBase() const;
};
