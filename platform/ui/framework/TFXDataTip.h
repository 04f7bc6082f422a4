#pragma once

// The data-tip window of the small MFC add-on of the same name: a tool tip
// that a window shows for a point of its own with a text of its choosing
// (a value under the pointer, say). After Set it waits for its delay, then
// shows the text in a small framed window just below and right of the
// pointer, follows the pointer while it stays over its window, and hides
// when the pointer leaves the window, moves further than the tolerance
// from where the tip was set, or Hide is called.
//
// Kept: Create (the tip belongs to a parent window and goes with it), Set,
// Hide, the offset from the pointer, the delay, the tolerance, the text
// in the info colours and the default GUI font, several lines.
// Left out: the add-on's surrounding-rectangle mode and its global hook of
// the message loop (the tip follows the pointer with a timer).

#include "platform/ui/framework/CWnd.h"

class TFXDataTip : public CWnd {
    DECLARE_DYNAMIC(TFXDataTip)
public:
    TFXDataTip();
    ~TFXDataTip() override;

    // Makes the (hidden) tip window for a parent window.
    virtual BOOL Create(CWnd* pParentWnd);
    // Asks for the text at a client point of the parent; it shows after the delay.
    void Set(CPoint point, LPCSTR lpszText);
    void Hide();
    BOOL IsShown() const;
    CString GetText() const { return m_strText; }

    void SetOffset(int x, int y) { m_offset = CPoint(x, y); }
    void SetDelay(UINT nMilliseconds) { m_nDelay = nMilliseconds; }
    // How far (pixels) the pointer may move from the set point before the tip hides.
    void SetTolerance(int nPixels) { m_nTolerance = nPixels; }

protected:
    // Shows the tip now, next to the pointer.
    void ShowNow();
    void Follow();
    CSize TextSize();

    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);

    CWnd* m_pParent = nullptr;
    CString m_strText;
    CPoint m_setPoint;   // in screen coordinates
    CPoint m_offset{12, 18};
    UINT m_nDelay = 500;
    int m_nTolerance = 24;
    bool m_waiting = false;

    DECLARE_MESSAGE_MAP()
};
