/*
 * Keeps control bars in rows of slots, each slot holding a bar and its wanted position, and places
 * their windows from that. WM_SIZEPARENT drives the layout: the dock bar cuts its strip off the
 * parent's remaining rectangle, then LayoutBars places the bars row by row. LayoutRow turns wanted
 * positions into real ones, and docking and FindBar use it too, so that they agree with what is on
 * screen. The slots do not own their bars; each bar's m_pDockBar has to match the dock bar whose
 * rows hold it.
 */
#include "platform/ui/framework/CDockBar.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMiniDockFrameWnd.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDockBar::~CDockBar()
{
    // The bars may live on, so those that still point here are detached.
    for (Row& row : m_rows)
        for (Slot& slot : row)
            if (slot.bar->m_pDockBar == this)
                slot.bar->m_pDockBar = nullptr;
    m_rows.clear();
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The alignment and border bits are kept in m_dwStyle only; the window itself is made with
    // plain child styles and an empty rectangle, and gets its size in OnSizeParent.
    m_dwStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY);
    CRect none(0, 0, 0, 0);
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, none, pParentWnd,
                        nID);
}

BOOL CDockBar::IsHorzDockBar() const
{
    // A floating dock bar has no edge, so its rows count as horizontal.
    return m_bFloating ? TRUE : (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

int CDockBar::GetBarCount() const
{
    int count = 0;
    for (const Row& row : m_rows)
        count += static_cast<int>(row.size());
    return count;
}

std::vector<CControlBar*> CDockBar::GetBars() const
{
    std::vector<CControlBar*> bars;
    for (const Row& row : m_rows)
        for (const Slot& slot : row)
            bars.push_back(slot.bar);
    return bars;
}

// The client size along the rows, which is 0 until the dock bar has been laid out.
int CDockBar::Length() const
{
    CRect client;
    GetClientRect(&client);
    return IsHorzDockBar() ? client.Width() : client.Height();
}

// In a floating dock bar, a bar without a horizontal alignment bit is measured as vertical. Bars
// with a dynamic size are asked for their last used width when floating and are given the row
// length when docked; the others have one fixed size for each orientation.
CSize CDockBar::BarSize(CControlBar* pBar, int length) const
{
    BOOL horz = IsHorzDockBar();
    if (m_bFloating && !(pBar->m_dwStyle & CBRS_ORIENT_HORZ))
        horz = FALSE;
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        DWORD mode = m_bFloating ? (horz ? LM_HORZ : 0) | LM_MRUWIDTH : (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
        return pBar->CalcDynamicLayout(m_bFloating ? -1 : length, mode);
    }
    return pBar->CalcFixedLayout(FALSE, horz);
}

// Works out starts and lengths without moving a window. Hidden bars get length 0 but keep an
// entry, so the indexes match those of the row.
void CDockBar::LayoutRow(const Row& row, int length, std::vector<int>& starts, std::vector<int>& lengths) const
{
    BOOL horz = IsHorzDockBar();
    starts.assign(row.size(), 0);
    lengths.assign(row.size(), 0);
    int fixed = 0;
    int fillers = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        CControlBar* bar = row[i].bar;
        if (!bar->IsVisible())
            continue;
        if (bar->FillsDockRow()) {
            ++fillers;
            continue;
        }
        CSize size = BarSize(bar, length);
        lengths[i] = horz ? size.cx : size.cy;
        fixed += lengths[i];
    }
    // The bars that fill the row share what the others leave.
    if (fillers > 0) {
        // The last filling bar takes the remainder, so no pixel is lost in the division: with
        // length 101 and 30 taken, two fillers get 35 and 36.
        int share = std::max(0, (length - fixed) / fillers);
        int left = std::max(0, length - fixed);
        for (std::size_t i = 0; i < row.size(); ++i)
            if (row[i].bar->IsVisible() && row[i].bar->FillsDockRow()) {
                lengths[i] = --fillers == 0 ? left : share;
                left -= lengths[i];
            }
    }
    // Each bar at its wanted place or after the one before; then back from
    // the end as far as the row runs over.
    int end = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        starts[i] = std::max(row[i].pos, end);
        end = starts[i] + lengths[i];
    }
    // (A dock bar not laid out yet has no length to keep to.)
    int limit = length;
    for (std::size_t i = row.size(); length > 0 && i-- > 0;) {
        if (starts[i] + lengths[i] > limit)
            starts[i] = std::max(0, limit - lengths[i]);
        limit = starts[i];
    }
    // Moving back must not make a bar overlap the one before it.
    end = 0;
    // When the bars are too long together, order wins over fitting: lengths 80 and 50 in a row of
    // 100 end up at 0 and 80, and the second runs past the end.
    for (std::size_t i = 0; i < row.size(); ++i) {
        starts[i] = std::max(starts[i], end);
        end = starts[i] + lengths[i];
    }
}

// The thickest shown bar sets the thickness, so an empty row or one with only hidden bars gives 0.
int CDockBar::RowThickness(const Row& row, int length) const
{
    BOOL horz = IsHorzDockBar();
    int thickness = 0;
    for (const Slot& slot : row)
        if (slot.bar->IsVisible()) {
            CSize size = BarSize(slot.bar, length);
            thickness = MaxByValue(thickness, horz ? size.cy : size.cx);
        }
    return thickness;
}

// Both arguments are ignored: the length is the present client length and the thickness is the sum
// of the rows.
CSize CDockBar::CalcFixedLayout(BOOL, BOOL)
{
    BOOL horz = IsHorzDockBar();
    int length = Length();
    int thickness = 0;
    for (const Row& row : m_rows)
        thickness += RowThickness(row, length);
    return horz ? CSize(length, thickness) : CSize(thickness, length);
}

// Each row starts where the one before it ended, with offset as the running sum of thicknesses.
// The length comes from the caller, so the rows match the rectangle that was just worked out.
void CDockBar::LayoutBars(int length)
{
    BOOL horz = IsHorzDockBar();
    int offset = 0;
    std::vector<int> starts;
    std::vector<int> lengths;
    for (Row& row : m_rows) {
        int thickness = RowThickness(row, length);
        LayoutRow(row, length, starts, lengths);
        for (std::size_t i = 0; i < row.size(); ++i) {
            CControlBar* bar = row[i].bar;
            if (!bar->IsVisible())
                continue;
            // A shown bar stays where it now lies: a bar before it that is
            // hidden later leaves a gap rather than pulling it along.
            if (length > 0)
                row[i].pos = starts[i];
            CSize size = BarSize(bar, length);
            // The rectangle first spans the whole row thickness; only bars that fill the row keep
            // it that way.
            CRect rect = horz ? CRect(starts[i], offset, starts[i] + lengths[i], offset + thickness)
                              : CRect(offset, starts[i], offset + thickness, starts[i] + lengths[i]);
            // A bar thinner than its row keeps its own thickness, except the
            // bars that fill the row.
            if (!bar->FillsDockRow()) {
                if (horz)
                    rect.bottom = rect.top + size.cy;
                else
                    rect.right = rect.left + size.cx;
            }
            // The bar's present place is taken in this window's client coordinates, so that a bar
            // already in place is not moved again.
            CRect now;
            bar->GetWindowRect(&now);
            ScreenToClient(&now);
            if (now != rect)
                bar->MoveWindow(&rect);
        }
        offset += thickness;
    }
}

// The parent passes one rectangle round, and what is left in it is for the windows asked later.
// With a top dock bar 26 thick and a rectangle from 0 to 600, the dock bar takes 0 to 26 and
// leaves 26 to 600. A floating dock bar takes nothing.
LRESULT CDockBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!layout || m_bFloating)
        return 0;
    CRect rect(layout->rect);
    BOOL horz = IsHorzDockBar();
    int length = horz ? rect.Width() : rect.Height();
    int thickness = 0;
    for (const Row& row : m_rows)
        thickness += RowThickness(row, length);
    // Capped to the room left, so the remaining rectangle cannot turn inside out.
    thickness = std::min<int>(thickness, horz ? rect.Height() : rect.Width());
    switch (m_dwStyle & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + thickness;
        layout->rect.top += thickness;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - thickness;
        layout->rect.bottom -= thickness;
        break;
    case CBRS_ALIGN_LEFT:
        rect.right = rect.left + thickness;
        layout->rect.left += thickness;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right - thickness;
        layout->rect.right -= thickness;
        break;
    default:
        return 0;
    }
    CRect now;
    GetWindowRect(&now);
    GetParent()->ScreenToClient(&now);
    if (now != rect)
        MoveWindow(&rect);
    LayoutBars(length);
    return 0;
}

// An emptied row stays in m_rows, so the indexes of the other rows do not shift; CompactRows drops
// it later. The search ends at the first match because erasing invalidates the iterator.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar)
{
    for (Row& row : m_rows)
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it->bar == pBar) {
                row.erase(it);
                if (pBar->m_pDockBar == this)
                    pBar->m_pDockBar = nullptr;
                return TRUE;
            }
    return FALSE;
}

void CDockBar::CompactRows()
{
    std::erase_if(m_rows, [](const Row& row) { return row.empty(); });
}

// Either output pointer may be null. Empty rows are not counted: with rows empty, A, B, the bar B
// is in row 1, which is its index once CompactRows has run.
BOOL CDockBar::FindBar(const CControlBar* pBar, int* row, int* pos) const
{
    int length = Length();
    int filled = 0;
    std::vector<int> starts;
    std::vector<int> lengths;
    for (const Row& r : m_rows) {
        if (r.empty())
            continue;
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i].bar == pBar) {
                LayoutRow(r, length, starts, lengths);
                if (row)
                    *row = filled;
                if (pos)
                    *pos = starts[i];
                return TRUE;
            }
        ++filled;
    }
    return FALSE;
}

// Takes the bar out of its old place and makes it a child of this dock bar.
static void Adopt(CDockBar* dockBar, CControlBar* pBar)
{
    // The old dock bar must let go first, or the bar would stand in two rows. The message to the
    // floating frame is posted rather than sent, so it is handled after this move is done.
    if (pBar->m_pDockBar && pBar->m_pDockBar != dockBar) {
        CDockBar* old = pBar->m_pDockBar;
        old->RemoveControlBar(pBar);
        if (old->m_bFloating)
            if (CWnd* mini = old->GetParent())
                mini->PostMessage(CMiniDockFrameWnd::WM_CHECKEMPTY);
    } else if (pBar->m_pDockBar == dockBar) {
        // A move within the same dock bar also gives up the old slot, otherwise the bar would be
        // listed twice.
        dockBar->RemoveControlBar(pBar);
    }
    if (pBar->GetParent() != dockBar)
        pBar->SetParent(dockBar);
    pBar->m_pDockBar = dockBar;
    // The bar takes the shape of the edge it docks at.
    DWORD align = dockBar->m_bFloating ? (pBar->m_dwStyle & CBRS_ALIGN_ANY) : (dockBar->m_dwStyle & CBRS_ALIGN_ANY);
    if (!align)
        align = CBRS_ALIGN_TOP;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | align;
    if (dockBar->m_bFloating)
        pBar->m_dwStyle |= CBRS_FLOATING;
    else
        pBar->m_dwStyle &= ~CBRS_FLOATING;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    // Adopt comes first, so a bar moving within this dock bar no longer counts when the rows are
    // measured below.
    Adopt(this, pBar);
    if (m_bFloating) {
        // A floating dock bar holds a single slot, so the rectangle does not matter.
        m_rows.assign(1, Row{Slot{pBar, 0}});
        return;
    }
    if (!lpRect) {
        m_rows.push_back(Row{Slot{pBar, 0}});
        return;
    }
    CRect rect(*lpRect);
    ScreenToClient(&rect);
    BOOL horz = IsHorzDockBar();
    // Across picks the row and along the place in it; for side dock bars the two axes are swapped.
    int across = horz ? rect.top : rect.left;
    int along = std::max(0, static_cast<int>(horz ? rect.left : rect.top));
    int length = Length();

    // The row the rectangle's top falls in (rows without shown bars are
    // passed over, as they take no room).
    int offset = 0;
    // Starting at the row count means a position past the last row adds a new row at the end. With
    // rows 26 and 30 thick, 40 falls in row 1, 60 makes a new last row and -5 a new first row.
    std::size_t target = m_rows.size();
    bool inRow = false;
    if (across < 0) {
        target = 0;
    } else {
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            int thickness = RowThickness(m_rows[r], length);
            if (thickness > 0 && across >= offset && across < offset + thickness) {
                target = r;
                inRow = true;
                break;
            }
            offset += thickness;
        }
    }
    if (!inRow) {
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(target), Row{Slot{pBar, along}});
        return;
    }
    Row& row = m_rows[target];
    std::vector<int> starts;
    std::vector<int> lengths;
    LayoutRow(row, length, starts, lengths);
    // The bar goes in after the bars that start at or before it: with starts 0 and 70, position 50
    // gives index 1.
    std::size_t index = 0;
    while (index < row.size() && starts[index] <= along)
        ++index;
    row.insert(row.begin() + static_cast<std::ptrdiff_t>(index), Slot{pBar, along});
}

void CDockBar::PlaceControlBar(CControlBar* pBar, int row, int pos)
{
    Adopt(this, pBar);
    if (m_bFloating) {
        m_rows.assign(1, Row{Slot{pBar, 0}});
        return;
    }
    // The limits keep a bad saved state from making more than 65 rows or placing a bar far out of
    // reach.
    row = std::clamp(row, 0, 64);
    pos = std::clamp(pos, 0, 16384);
    // Rows that hold nothing take no room, so making them is harmless.
    while (m_rows.size() <= static_cast<std::size_t>(row))
        m_rows.emplace_back();
    // The reference is taken only after the rows have been added, because growing the vector can
    // move them.
    Row& target = m_rows[static_cast<std::size_t>(row)];
    std::vector<int> starts;
    std::vector<int> lengths;
    // Before the first layout the length is 0, so LayoutRow does not push bars back and the order
    // follows the wanted positions.
    LayoutRow(target, Length(), starts, lengths);
    std::size_t index = 0;
    while (index < target.size() && starts[index] <= pos)
        ++index;
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(index), Slot{pBar, pos});
}

void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The bars in it have their own idle updates.
}

// The dock bar draws nothing of its own.
void CDockBar::DoPaint(CDC*)
{
}
