/*
 * Runs a palette as a small modal window. Create makes it once, hidden; after that each Track call
 * places it, shows it, runs a nested message loop and reports the choice. The mouse handlers note
 * in m_tracking where a press began and in m_choice what was picked, then end the loop through
 * Answer. Esc, a right click or a lost capture end it directly, without a choice.
 */
#include "jx/CColorPopup.h"

#include "jx/jxresources.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/framework/CColorDialog.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/modalloop.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CColorPopup, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(CColorPopup::WM_COLOR_ANSWER, OnColorAnswer)
END_MESSAGE_MAP()

namespace {

constexpr int kGridWidth = kPaletteColumns * CColorPopup::kCell;
constexpr int kGridHeight = kPaletteRows * CColorPopup::kCell;

}  // namespace

BOOL CColorPopup::Create(CWnd* pColorBox, CFont* pFont)
{
    LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                             static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CWnd* owner = pColorBox ? pColorBox->GetTopLevelParent() : nullptr;
    // The client area holds the grid and the "More" button; the window adds
    // its edges.
    CRect rect(0, 0, kGridWidth, kGridHeight + kCell);
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, windowClass, "", WS_POPUP | WS_BORDER,
                  rect, owner, 0))
        return FALSE;
    // The thickness of the edges depends on the system, so the window is first made at the wanted
    // client size and then grown by what is lacking. If 160 is wanted and the client comes out 154
    // wide, growX is 6.
    CRect client;
    GetClientRect(&client);
    const int growX = kGridWidth - client.Width();
    const int growY = kGridHeight + kCell - client.Height();
    if (growX || growY)
        SetWindowPos(nullptr, 0, 0, rect.Width() + growX, rect.Height() + growY,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_more.Create("More", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, MoreRect(), this, IDC_JX_COLOR_MORE);
    if (pFont)
        m_more.SetFont(pFont, FALSE);
    return TRUE;
}

int CColorPopup::CellAt(CPoint point)
{
    // With the mouse captured, points outside the window arrive too. Negative ones must go before
    // the division, which truncates toward zero and would put them in the first row or column.
    if (point.x < 0 || point.y < 0 || point.x >= kGridWidth || point.y >= kGridHeight)
        return -1;
    // Cells count along the rows: x = 2 * kCell + 1, y = kCell gives kPaletteColumns + 2, which
    // CellRect turns back into the corner (2 * kCell, kCell).
    return point.y / kCell * kPaletteColumns + point.x / kCell;
}

CRect CColorPopup::CellRect(int cell)
{
    const int x = cell % kPaletteColumns * kCell;
    const int y = cell / kPaletteColumns * kCell;
    return CRect(x, y, x + kCell, y + kCell);
}

CRect CColorPopup::MoreRect() const { return CRect(0, kGridHeight, kGridWidth, kGridHeight + kCell); }

// ---------------------------------------------------------------------------
// Tracking

BOOL CColorPopup::Track(CWnd* pControl, COLORREF& color)
{
    CRect control;
    pControl->GetWindowRect(&control);
    CRect popup;
    GetWindowRect(&popup);
    // Lines up the right edges, but never starts left of the screen. The palette drops below the
    // control or, lacking room, sits on top of it: bottom 700 plus height 120 exceeds a screen of
    // 768, so with the control's top at 680 it goes to 560.
    const int x = std::max(0, control.right - popup.Width());
    int y = control.bottom;
    if (y + popup.Height() > ::GetSystemMetrics(SM_CYSCREEN))
        y = control.top - popup.Height();
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    // Keys come to the palette while it is open: Esc closes it and the
    // rest are dropped, so nothing reaches the dialog behind it.
    HWND focus = ::GetFocus();
    SetFocus();
    // The capture brings clicks beside the palette here, where they close it.
    SetCapture();
    m_tracking = Tracking::none;
    // Clears the choice of an earlier run, which would otherwise still be there.
    m_choice = Choice::none;
    const BOOL chosen = RunModalMessageLoop(m_hWnd, FALSE);
    m_tracking = Tracking::none;
    // The capture is already gone when its loss was what ended the loop.
    if (GetCapture() == this)
        ::ReleaseCapture();
    ShowWindow(SW_HIDE);
    // The window that had the focus may have been destroyed while the loop ran.
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);

    // For a cell, OnLButtonUp stored only the index; the colour is looked up here.
    if (chosen && m_choice == Choice::cell && m_nSelected >= 0)
        m_crCurrent = PaletteColors()[m_nSelected];
    // A "More" choice has made the dialog's colour the current one.
    if (chosen)
        color = m_crCurrent;
    return chosen;
}

// Posted, so the mouse handler that calls this returns before the loop is ended.
void CColorPopup::Answer(BOOL chosen) { PostMessage(WM_COLOR_ANSWER, chosen ? 1 : 0); }

LRESULT CColorPopup::OnColorAnswer(WPARAM wParam, LPARAM)
{
    EndModalMessageLoop(m_hWnd, LOWORD(wParam) ? TRUE : FALSE);
    return 0;
}

void CColorPopup::OnCaptureChanged(CWnd* pWnd)
{
    // The colour dialog takes the capture away from the palette; without this test, opening it
    // would count as a cancel.
    if (!m_inColourDialog)
        EndModalMessageLoop(m_hWnd, FALSE);
    CWnd::OnCaptureChanged(pWnd);
}

void CColorPopup::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE)
        EndModalMessageLoop(m_hWnd, FALSE);
}

void CColorPopup::OnRButtonDown(UINT nFlags, CPoint point) { EndModalMessageLoop(m_hWnd, FALSE); }

void CColorPopup::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        Answer(FALSE);
        return;
    }
    const int cell = CellAt(point);
    if (cell >= 0) {
        m_tracking = Tracking::cells;
        SetHot(cell);
    } else if (MoreRect().PtInRect(point)) {
        m_tracking = Tracking::more;
        // The capture keeps mouse messages from the button itself, so its pressed look is set by
        // hand, here and in OnMouseMove.
        m_more.SetState(TRUE);
    }
}

void CColorPopup::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_tracking == Tracking::cells)
        SetHot(CellAt(point));
    else if (m_tracking == Tracking::more)
        m_more.SetState(MoreRect().PtInRect(point));
}

void CColorPopup::OnLButtonUp(UINT nFlags, CPoint point)
{
    const Tracking tracking = m_tracking;
    // The press is over before anything else runs, above all the colour dialog with its own
    // message loop.
    m_tracking = Tracking::none;
    if (tracking == Tracking::cells) {
        const int cell = CellAt(point);
        SetHot(-1);
        // Letting go outside the grid drops the press and leaves the palette open.
        if (cell < 0)
            return;
        const int old = m_nSelected;
        m_nSelected = cell;
        if (old >= 0)
            InvalidateRect(CellRect(old), FALSE);
        InvalidateRect(CellRect(cell), FALSE);
        m_choice = Choice::cell;
        Answer(TRUE);
    } else if (tracking == Tracking::more) {
        m_more.SetState(FALSE);
        ChooseMoreColour();
    }
}

void CColorPopup::ChooseMoreColour()
{
    m_inColourDialog = true;
    CColorDialog dlg(m_crCurrent, CC_FULLOPEN, this);
    const bool ok = dlg.DoModal() == IDOK;
    m_inColourDialog = false;
    if (ok) {
        // m_nSelected stays as it is; CColorCombo::SetColour moves it when the palette holds the
        // new colour.
        m_crCurrent = dlg.GetColor();
        m_choice = Choice::more;
    }
    // A cancelled colour dialog closes the palette without a change.
    Answer(ok);
}

void CColorPopup::SetHot(int cell)
{
    // Moves within one cell cause no repaint.
    if (cell == m_nHot)
        return;
    if (m_nHot >= 0)
        InvalidateRect(CellRect(m_nHot), FALSE);
    m_nHot = cell;
    if (m_nHot >= 0)
        InvalidateRect(CellRect(m_nHot), FALSE);
}

// ---------------------------------------------------------------------------
// Painting

void CColorPopup::OnPaint()
{
    CPaintDC dc(this);
    const auto& colors = PaletteColors();
    for (int cell = 0; cell < kPaletteCells; ++cell) {
        CRect r = CellRect(cell);
        // The margin of one pixel is where the selection and focus frames go.
        r.DeflateRect(1, 1);
        dc.FillSolidRect(&r, colors[cell]);
    }
    if (m_nSelected >= 0) {
        CBrush red(RGB(255, 0, 0));
        CRect r = CellRect(m_nSelected);
        dc.FrameRect(&r, &red);
    }
    // Comes last, because the focus rectangle is drawn by inverting: on a cell that is also
    // selected, the red frame would paint over it.
    if (m_nHot >= 0) {
        CRect r = CellRect(m_nHot);
        dc.DrawFocusRect(&r);
    }
}
