/*
 * Keeps the bar's panes in one vector and computes their rectangles from it whenever they are
 * needed, so painting, invalidating and GetItemRect agree. SetIndicators builds the vector; the
 * setters change one pane and invalidate either its rectangle or the whole bar. Window text
 * messages are redirected to the first pane with the id ID_SEPARATOR. At idle time OnUpdateCmdUI
 * offers the panes one by one to the command handlers, and StatusCmdUI writes their answers back
 * through the public setters.
 */
#include "platform/ui/framework/CStatusBar.h"

#include "platform/base/resources.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kMargin = 3;  // between a pane's frame and its text
constexpr int kGap = 2;     // between panes

// TextWidth, CalcFixedLayout and DoPaint all take the font from here; a different font in one of
// them would make the measured widths or height not fit the drawn text. It is a stock object, so
// it is not deleted.
HFONT BarFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The idle-time update of one pane.
class StatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        // The bit is cleared and then set again only for a disabled pane, which leaves the other
        // style bits alone. SetPaneStyle returns early when the style is unchanged, so repeated
        // idle passes cause no repainting.
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
    }
    void SetText(const char* lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

    CStatusBar* m_pBar = nullptr;
};

} // namespace

CStatusBar::CStatusBar()
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 1;
}

CStatusBar::~CStatusBar()
{
    // The window has to go while the object is still a CStatusBar; once the base destructor runs,
    // the overrides here are no longer called.
    DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CBRS_ bits describe the bar and not the window, so they go to m_dwStyle and are masked
    // out of the style given to the window.
    m_dwStyle = dwStyle & CBRS_ALL;
    CRect none(0, 0, 0, 0);
    return CWnd::Create(nullptr, nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD, none, pParentWnd, nID);
}

int CStatusBar::TextWidth(const CString& text) const
{
    CDC* dc = const_cast<CStatusBar*>(this)->GetDC();
    // Without a device context the width is 0, and a fixed pane is then only as wide as its two
    // margins.
    if (!dc)
        return 0;
    HGDIOBJ old = ::SelectObject(dc->m_hDC, BarFont());
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc->m_hDC, text, text.GetLength(), &size);
    ::SelectObject(dc->m_hDC, old);
    const_cast<CStatusBar*>(this)->ReleaseDC(dc);
    return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Earlier panes are dropped with their texts and styles. A null array leaves the bar empty and
    // still returns TRUE.
    m_panes.clear();
    BOOL result = TRUE;
    for (int i = 0; lpIDArray && i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id == ID_SEPARATOR) {
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        } else if (const char* text = FindStringResource(pane.id)) {
            pane.text = text;
            pane.cxText = TextWidth(pane.text);
        } else {
            // The pane is added all the same, so that pane indexes keep matching the positions in
            // lpIDArray.
            result = FALSE;
        }
        m_panes.push_back(pane);
    }
    if (::IsWindow(m_hWnd))
        Invalidate();
    return result;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // When several panes share an id, the first one is found.
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].id : 0;
}

std::vector<CRect> CStatusBar::PaneRects() const
{
    // The result has one entry per pane even without a window, so DoPaint can index it with the
    // pane's number.
    std::vector<CRect> rects(m_panes.size());
    if (!::IsWindow(m_hWnd))
        return rects;
    CRect inside;
    GetClientRect(&inside);
    CalcInsideRect(inside, TRUE);
    int fixed = 0;
    int stretching = 0;
    for (const Pane& pane : m_panes) {
        if (pane.style & SBPS_STRETCH)
            ++stretching;
        else
            fixed += pane.cxText + 2 * kMargin;
    }
    fixed += kGap * std::max(0, static_cast<int>(m_panes.size()) - 1);
    // With 300 pixels inside and a stretching pane before two fixed ones of text width 40 and 30,
    // fixed is 46 + 36 + 4 = 86 and spare is 214. The panes then span 0 to 214, 216 to 262 and 264
    // to 300. In a bar that is too narrow spare is 0, and the fixed panes run past the right edge.
    int spare = std::max(0, inside.Width() - fixed);
    int x = inside.left;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        int width = pane.cxText + 2 * kMargin;
        if (pane.style & SBPS_STRETCH) {
            // The last stretching pane takes what the division left over: 101 spare pixels for two
            // panes become 50 and 51.
            width = stretching > 1 ? spare / stretching : spare;
            spare -= width;
            --stretching;
        }
        rects[i] = CRect(x, inside.top, x + width, inside.bottom);
        x += width + kGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    std::vector<CRect> rects = PaneRects();
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < rects.size())
        *lpRect = rects[static_cast<std::size_t>(nIndex)];
    else
        ::SetRectEmpty(lpRect);
}

void CStatusBar::InvalidatePane(int nIndex)
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect rect;
    // An index out of range yields an empty rectangle here, so SetPaneStyle and SetPaneText need
    // the window check only in this method.
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].text : CString();
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    CString text = lpszNewText ? lpszNewText : "";
    // An unchanged text causes no repaint, so handlers may set it at each idle pass. The pane's
    // width does not follow the text; DoPaint shortens a longer one with an ellipsis.
    if (pane.text == text)
        return TRUE;
    pane.text = text;
    if (bUpdate)
        InvalidatePane(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    // The width is that of the text alone, since PaneRects adds the margins. The whole bar is
    // repainted because a new width or style can move the other panes.
    pane.cxText = std::max(0, cxWidth);
    if (::IsWindow(m_hWnd))
        Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    if (pane.style == nStyle)
        return;
    // A change of stretching moves the other panes too.
    bool layout = ((pane.style ^ nStyle) & SBPS_STRETCH) != 0;
    pane.style = nStyle;
    if (layout && ::IsWindow(m_hWnd))
        Invalidate();
    else
        InvalidatePane(nIndex);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    TEXTMETRIC tm{};
    if (CDC* dc = GetDC()) {
        HGDIOBJ old = ::SelectObject(dc->m_hDC, BarFont());
        ::GetTextMetrics(dc->m_hDC, &tm);
        ::SelectObject(dc->m_hDC, old);
        ReleaseDC(dc);
    }
    // At least 12 pixels are reserved for the text, plus 4: a font height of 15 adds 19, and a
    // failed GetDC, which leaves tmHeight at 0, adds 16.
    size.cy += MaxByValue(tm.tmHeight, 12) + 4;
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    StatusCmdUI state;
    state.m_pBar = this;
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    // The bound is read once before the loop, so a handler reached through DoUpdate must not
    // shorten the pane list.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // Panes without a handler keep what the program put there.
        state.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    std::vector<CRect> rects = PaneRects();
    HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, BarFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        CRect rect = rects[i];
        if (!(pane.style & SBPS_NOBORDERS)) {
            // Swapping the two colours turns the sunken frame into a raised one.
            if (pane.style & SBPS_POPOUT)
                pDC->Draw3dRect(&rect, light, shadow);
            else
                pDC->Draw3dRect(&rect, shadow, light);
        }
        // A disabled pane keeps its frame and its room; only its text is skipped.
        if (pane.style & SBPS_DISABLED)
            continue;
        CRect text = rect;
        // Takes off the margins that PaneRects added, so a pane 46 wide leaves the 40 pixels
        // measured for its text.
        text.DeflateRect(kMargin, 1);
        pDC->DrawText(pane.text, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    ::SelectObject(pDC->m_hDC, oldFont);
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The stretching panes depend on the client width, so a new size can move every pane.
    Invalidate();
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    int index = CommandToIndex(ID_SEPARATOR);
    // Without a separator pane there is nowhere to put the text, and nothing is stored.
    if (index < 0)
        return -1;
    SetPaneText(index, reinterpret_cast<LPCSTR>(lParam));
    return TRUE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int index = CommandToIndex(ID_SEPARATOR);
    auto* buffer = reinterpret_cast<char*>(lParam);
    int size = static_cast<int>(wParam);
    if (!buffer || size <= 0)
        return 0;
    CString text = index >= 0 ? GetPaneText(index) : CString();
    // One byte is held back for the terminator: a buffer of 5 receives "Read" from "Ready" and the
    // result is 4.
    int copied = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, text.GetString(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    int index = CommandToIndex(ID_SEPARATOR);
    // The terminator is not counted, so a caller sizing a buffer for WM_GETTEXT adds one.
    return index >= 0 ? GetPaneText(index).GetLength() : 0;
}
