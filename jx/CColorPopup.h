#pragma once

// The drop-down palette of a colour box: a popup tool window with 8 x 8
// cells of 16 x 16 pixels in the palette's colours and a "More" button one
// cell high below them, which opens the platform's colour dialog for any
// other colour. It lives as long as its colour box and is shown only while
// Track runs.

#include "jx/colorpalette.h"
#include "platform/base/CRect.h"
#include "platform/ui/framework/CButton.h"
#include "platform/ui/framework/CWnd.h"

class CFont;

class CColorPopup : public CWnd {
public:
    static constexpr int kCell = 16;
    // Ends Track with its word parameter: 1 a colour was chosen, 0 none.
    static constexpr UINT WM_COLOR_ANSWER = WM_USER + 10;

    // Makes the (hidden) popup for `pColorBox`, its "More" button in `pFont`.
    BOOL Create(CWnd* pColorBox, CFont* pFont);

    // Shows the palette below `pControl` (above it when there is no room
    // below) and runs it under the mouse capture until a colour is chosen or
    // the palette is left: TRUE and the chosen colour in `color`; FALSE
    // leaves `color` as the current colour.
    BOOL Track(CWnd* pControl, COLORREF& color);

    // The cell of the palette that shows as selected (-1 for none), the
    // cell under the mouse while a cell is pressed (-1 for none), and the
    // colour the popup stands for.
    int m_nSelected = -1;
    int m_nHot = -1;
    COLORREF m_crCurrent = 0;

    // The cell at a client point, or -1.
    static int CellAt(CPoint point);
    static CRect CellRect(int cell);
    CRect MoreRect() const;

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    LRESULT OnColorAnswer(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    enum class Tracking { none, cells, more };
    enum class Choice { none, cell, more };

    void Answer(BOOL chosen);
    void SetHot(int cell);
    void ChooseMoreColour();

    CButton m_more;
    Tracking m_tracking = Tracking::none;
    Choice m_choice = Choice::none;
    // The colour dialog takes the capture; losing it then ends nothing.
    bool m_inColourDialog = false;
};
