/*
 * Divides its client area into a fixed grid of child panes with draggable bars between them.
 * CreateStatic sets up the grid and has to come before CreateView, which fills one cell at a time.
 * Each row and column keeps a wanted size, a minimum and a current size: dragging or the
 * Set...Info calls change the wanted one, RecalcLayout derives the current ones through Share and
 * moves the panes. Painting, hit testing and the cursor all find the bars from the current sizes.
 */
#include "platform/ui/framework/CSplitterWnd.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd()
{
    // Destroyed here, while messages sent during destruction still reach this class's handlers.
    DestroyWindow();
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // The limit of 16 columns belongs to IdFromRowCol, which gives each row 16 ids.
    if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16 || !pParentWnd)
        return FALSE;
    m_rows.assign(static_cast<std::size_t>(nRows), Info{});
    m_cols.assign(static_cast<std::size_t>(nCols), Info{});
    return CWnd::Create(AFX_WNDCONTROLBAR_CLASS, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                        pParentWnd, nID);
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    // Row 1, column 2 is AFX_IDW_PANE_FIRST + 18.
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    // The range test matters for more than empty cells: column 16 of row 0 would have the id of
    // row 1, column 0.
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount())
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    // Panes are compared by pointer; when none matches, or pWnd is null, pRow and pCol are left
    // untouched.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (pWnd && GetPane(r, c) == pWnd) {
                if (pRow)
                    *pRow = r;
                if (pCol)
                    *pCol = c;
                return TRUE;
            }
    return FALSE;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount() || GetPane(row, col) || !pViewClass)
        return FALSE;
    // The wanted size belongs to the whole row and column, so the last view made in a row sets its
    // height. It stays set even if making the view fails below.
    m_rows[static_cast<std::size_t>(row)].ideal = sizeInit.cy;
    m_cols[static_cast<std::size_t>(col)].ideal = sizeInit.cx;
    CObject* object = pViewClass->CreateObject();
    if (!object)
        return FALSE;
    // The cast below is only valid for a CWnd; any other object is deleted here, as nobody else
    // owns it yet.
    if (!object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return FALSE;
    }
    auto* view = static_cast<CWnd*>(object);
    // A view that fails to be made deletes itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                      static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row < 0 || row >= GetRowCount())
        return;
    // Only stored, with negative values raised to 0; the panes move at the next RecalcLayout.
    Info& info = m_rows[static_cast<std::size_t>(row)];
    info.ideal = std::max(0, cyIdeal);
    info.min = std::max(0, cyMin);
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    if (row < 0 || row >= GetRowCount()) {
        cyCur = cyMin = 0;
        return;
    }
    // The height from the last layout, which can differ from the wanted one given to SetRowInfo.
    cyCur = m_rows[static_cast<std::size_t>(row)].current;
    cyMin = m_rows[static_cast<std::size_t>(row)].min;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col < 0 || col >= GetColumnCount())
        return;
    Info& info = m_cols[static_cast<std::size_t>(col)];
    info.ideal = std::max(0, cxIdeal);
    info.min = std::max(0, cxMin);
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    if (col < 0 || col >= GetColumnCount()) {
        cxCur = cxMin = 0;
        return;
    }
    cxCur = m_cols[static_cast<std::size_t>(col)].current;
    cxMin = m_cols[static_cast<std::size_t>(col)].min;
}

void CSplitterWnd::Share(std::vector<Info>& infos, int length)
{
    // Room for the panes alone, after one bar between each two neighbours.
    int left = std::max(0, length - kBar * (static_cast<int>(infos.size()) - 1));
    for (std::size_t i = 0; i < infos.size(); ++i) {
        Info& info = infos[i];
        // The last one takes whatever is left, regardless of its wanted size and minimum.
        if (i + 1 == infos.size()) {
            info.current = left;
            break;
        }
        // Earlier ones are served first, and a minimum holds only while there is room. With 300
        // left after the bars and 100, 250 and 50 wanted, the result is 100, 200 and 0.
        info.current = std::clamp(std::max(info.ideal, info.min), 0, left);
        left -= info.current;
    }
}

void CSplitterWnd::RecalcLayout()
{
    // Allows a call before the window is made or after it is gone.
    if (!::IsWindow(m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    Share(m_rows, client.Height());
    Share(m_cols, client.Width());
    int y = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        int height = m_rows[static_cast<std::size_t>(r)].current;
        int x = 0;
        for (int c = 0; c < GetColumnCount(); ++c) {
            int width = m_cols[static_cast<std::size_t>(c)].current;
            // A cell without a view keeps its room and stays empty.
            if (CWnd* pane = GetPane(r, c))
                pane->MoveWindow(x, y, width, height);
            x += width + kBar;
        }
        y += height + kBar;
    }
    // The bars are painted by this window, so they have to be redrawn at their new places.
    Invalidate();
}

int CSplitterWnd::BarTop(int row) const
{
    int y = 0;
    // Adds the rows up to and including this one, plus the bars before it, not its own. Heights of
    // 100 and 50 put the bar of row 1 at 150 + kBar.
    for (int r = 0; r <= row; ++r)
        y += m_rows[static_cast<std::size_t>(r)].current + (r < row ? kBar : 0);
    return y;
}

int CSplitterWnd::BarLeft(int col) const
{
    int x = 0;
    for (int c = 0; c <= col; ++c)
        x += m_cols[static_cast<std::size_t>(c)].current + (c < col ? kBar : 0);
    return x;
}

int CSplitterWnd::RowBarAt(CPoint point) const
{
    // The last row has no bar below it.
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        int top = BarTop(r);
        if (point.y >= top && point.y < top + kBar)
            return r;
    }
    return -1;
}

int CSplitterWnd::ColumnBarAt(CPoint point) const
{
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        int left = BarLeft(c);
        if (point.x >= left && point.x < left + kBar)
            return c;
    }
    return -1;
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

BOOL CSplitterWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // TRUE tells the system that the background is done.
    return TRUE;
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        CRect bar(client.left, BarTop(r), client.right, BarTop(r) + kBar);
        dc.FillSolidRect(&bar, ::GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(&bar, light, shadow);
    }
    // Drawn after the row bars, so column bars lie on top where they cross.
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        CRect bar(BarLeft(c), client.top, BarLeft(c) + kBar, client.bottom);
        dc.FillSolidRect(&bar, ::GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(&bar, light, shadow);
    }
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Where bars cross, the row bar wins; one drag moves a single bar.
    m_dragRow = RowBarAt(point);
    m_dragCol = m_dragRow < 0 ? ColumnBarAt(point) : -1;
    if (m_dragRow < 0 && m_dragCol < 0) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    // The distance from the bar's near side to the pointer, kept so that the bar does not jump to
    // the pointer at the first move.
    m_dragOffset = m_dragRow >= 0 ? point.y - BarTop(m_dragRow) : point.x - BarLeft(m_dragCol);
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_dragRow >= 0) {
        // The row above the bar takes the room up to the pointer.
        int top = m_dragRow > 0 ? BarTop(m_dragRow - 1) + kBar : 0;
        Info& info = m_rows[static_cast<std::size_t>(m_dragRow)];
        // With the first row's bar at 100, pressed at 103, the offset is 3; moving to 150 gives a
        // height of 147. The minimum stops the bar going up, and Share stops it going down when
        // the room runs out.
        info.ideal = std::max(info.min, static_cast<int>(point.y) - m_dragOffset - top);
        RecalcLayout();
        return;
    }
    if (m_dragCol >= 0) {
        // The same for columns: the rows or columns before the bar are not changed by the drag, so
        // this start stays fixed.
        int left = m_dragCol > 0 ? BarLeft(m_dragCol - 1) + kBar : 0;
        Info& info = m_cols[static_cast<std::size_t>(m_dragCol)];
        info.ideal = std::max(info.min, static_cast<int>(point.x) - m_dragOffset - left);
        RecalcLayout();
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_dragRow >= 0 || m_dragCol >= 0) {
        // Cleared before the release, which sends WM_CAPTURECHANGED to this window.
        m_dragRow = m_dragCol = -1;
        ::ReleaseCapture();
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd)
{
    // Another window taking the capture ends the drag; the layout stays as last dragged.
    if (pWnd != this)
        m_dragRow = m_dragCol = -1;
    CWnd::OnCaptureChanged(pWnd);
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Panes pass this message up to their parent with themselves as pWnd; those are left to the
    // base class.
    if (nHitTest == HTCLIENT && pWnd == this) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // Rows are asked first, as in OnLButtonDown, so the arrow agrees with the bar that a press
        // would take.
        if (RowBarAt(point) >= 0) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            return TRUE;
        }
        if (ColumnBarAt(point) >= 0) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
