/*
 * Collects drawing objects in a list and spreads them over printed pages. Objects are added while
 * the list is open; ending it measures the printer, converts the margins to 0.1 mm, divides the
 * list's extent into pages and can run the prepare callbacks. Printing lays the list out again on
 * the chosen printer's DC, draws the pages in range and empties the list. The page setup's two
 * global handles are the shared starting point, and m_bOwnHandles records whether the engine has
 * to free them, so code that replaces the handles must keep that flag in step.
 */
#include "jx/CPrintEngine.h"

#include "jx/CJXObj.h"
#include "jx/CPrintPreviewDlg.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPageSetupDialog.h"
#include "platform/gdi/framework/CPrintDialog.h"
#include "platform/gdi/framework/CPrintInfo.h"
#include "platform/gdi/winapi/printing.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

CPrintEngine* CPrintEngine::s_pEngine = nullptr;
int CPrintEngine::s_nPagesAcross = 1;
int CPrintEngine::s_nPagesDown = 1;
int CPrintEngine::s_nPagesTotal = 1;

namespace {

// A page count for `extent` units on pages of `page` units: the pages it
// fills and one more for a remainder, at least 1.
int PagesFor(int extent, int page)
{
    // An extent of 250 on pages of 100 gives 2 full pages and one for the remaining 50; an extent
    // of 0 still gives 1. The page size must not be 0, which ComputePageTiling checks first.
    const int pages = extent / page + (extent % page ? 1 : 0);
    return std::max(1, pages);
}

// Adding a half before the cast rounds to the nearest value from 0 up, but not below 0, where the
// cast cuts towards zero. DrawObject therefore scales first and negates the result.
int Scaled(int v, double factor) { return static_cast<int>(v * factor + 0.5); }

}  // namespace

// ---------------------------------------------------------------------------
// Life

CPrintEngine::CPrintEngine()
{
    SetPageDefaults();
    m_sizePrintable = CSize(1, 1);
    m_sizeDevice = CSize(1, 1);
    m_sizePageExtent = CSize(1, 1);
    // When no printer DC can be made yet, the first layout is put off until CompleteSetup.
    m_bSetupPending = !CanCreatePrinterDC();
    if (!m_bSetupPending)
        EndPrintList(TRUE);
}

CPrintEngine::~CPrintEngine()
{
    ClearPrintList();
    m_dcPrinter.DeleteDC();
    FreeOwnHandles();
    if (s_pEngine == this)
        s_pEngine = nullptr;
}

void CPrintEngine::ResetEngine()
{
    delete s_pEngine;
    // The pointer is null while the new engine is constructed, so nothing called from there can
    // reach the deleted one.
    s_pEngine = nullptr;
    s_pEngine = new CPrintEngine;
}

BOOL CPrintEngine::CloseEngine()
{
    if (!s_pEngine)
        return FALSE;
    delete s_pEngine;
    s_pEngine = nullptr;
    return TRUE;
}

void CPrintEngine::CompleteSetup()
{
    // Can be called repeatedly: it returns at once when nothing is pending, and the setup stays
    // pending as long as no DC can be made.
    if (!m_bSetupPending || !CanCreatePrinterDC())
        return;
    m_bSetupPending = false;
    UpdatePrinterDC();
    EndPrintList(TRUE);
}

void CPrintEngine::FreeOwnHandles()
{
    // Handles that came in through SetPrinterMode belong to the caller and are left alone.
    if (!m_bOwnHandles)
        return;
    if (m_psd.hDevMode)
        GlobalFree(m_psd.hDevMode);
    if (m_psd.hDevNames)
        GlobalFree(m_psd.hDevNames);
    m_psd.hDevMode = 0;
    m_psd.hDevNames = 0;
    m_bOwnHandles = false;
}

// ---------------------------------------------------------------------------
// Printer settings

void CPrintEngine::SetPageDefaults()
{
    m_rectMargin = CRect(1000, 1000, 1000, 1000);
    // This has to happen before m_psd is overwritten below, or the engine's old blocks would leak.
    FreeOwnHandles();
    // PSD_RETURNDEFAULT fetches the default printer's settings without showing a dialog, and
    // PSD_NOWARNING keeps it quiet when there is no such printer.
    CPageSetupDialog dlg(PSD_RETURNDEFAULT | PSD_NOWARNING);
    dlg.m_psd.rtMargin = m_rectMargin;
    m_bPrinterFound = dlg.DoModal() == IDOK;
    m_psd = dlg.m_psd;
    // The call allocates the blocks it returns, so the engine has to free them.
    m_bOwnHandles = m_psd.hDevMode || m_psd.hDevNames;
    m_rectMargin = m_psd.rtMargin;
    m_rectMinMargin = m_psd.rtMinMargin;
    UpdatePrinterDC();
}

HDC CPrintEngine::CreatePrinterDC() const
{
    if (!m_psd.hDevNames)
        return nullptr;
    return AfxCreateDC(m_psd.hDevNames, m_psd.hDevMode);
}

void CPrintEngine::UpdatePrinterDC()
{
    // The old DC goes first, so that the member is empty when no new one can be made; text
    // measuring tests for that.
    m_dcPrinter.DeleteDC();
    if (HDC hdc = CreatePrinterDC())
        m_dcPrinter.Attach(hdc);
}

void CPrintEngine::SetPrinterMode(HGLOBAL hDevMode, HGLOBAL hDevNames)
{
    // The engine's own blocks that the caller's replace are freed; a block
    // the caller hands back stays, but is the caller's from now on.
    if (m_bOwnHandles && (hDevMode != m_psd.hDevMode || hDevNames != m_psd.hDevNames)) {
        if (m_psd.hDevMode && m_psd.hDevMode != hDevMode)
            GlobalFree(m_psd.hDevMode);
        if (m_psd.hDevNames && m_psd.hDevNames != hDevNames)
            GlobalFree(m_psd.hDevNames);
        m_bOwnHandles = false;
    }
    m_psd.hDevMode = hDevMode;
    m_psd.hDevNames = hDevNames;
    EndPrintList(TRUE);
}

void CPrintEngine::PageSetupDlg()
{
    CPageSetupDialog dlg(PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS);
    dlg.m_psd.rtMargin = m_rectMargin;
    dlg.m_psd.rtMinMargin = m_rectMinMargin;
    dlg.m_psd.hDevMode = m_psd.hDevMode;
    dlg.m_psd.hDevNames = m_psd.hDevNames;
    const bool hadHandles = m_psd.hDevMode || m_psd.hDevNames;
    if (dlg.DoModal() != IDOK)
        return;
    // The dialog changes the blocks it was given in place; it makes new
    // ones, which are then the engine's, only when there were none.
    if (!hadHandles)
        m_bOwnHandles = true;
    m_psd = dlg.m_psd;
    m_rectMargin = m_psd.rtMargin;
    m_rectMinMargin = m_psd.rtMinMargin;
    EndPrintList(TRUE);
    UpdatePrinterDC();
}

int CPrintEngine::GetPageSizePixel(SIZE* pSize)
{
    HDC hdc = CreatePrinterDC();
    if (!hdc) {
        *pSize = SIZE{0, 0};
        return 1;
    }
    const double dpiX = ::GetDeviceCaps(hdc, LOGPIXELSX);
    const double dpiY = ::GetDeviceCaps(hdc, LOGPIXELSY);
    // Margins are thousandths of an inch: at 600 dpi a margin of 1000 takes 600 pixels, so 4800
    // pixels with two such margins leave 4800 - 600 - 600 + 1 = 3601.
    pSize->cx = ::GetDeviceCaps(hdc, HORZRES) - static_cast<int>(dpiX * m_rectMargin.left * 0.001) -
                static_cast<int>(dpiX * m_rectMargin.right * 0.001) + 1;
    pSize->cy = ::GetDeviceCaps(hdc, VERTRES) - static_cast<int>(dpiY * m_rectMargin.top * 0.001) -
                static_cast<int>(dpiY * m_rectMargin.bottom * 0.001) + 1;
    ::DeleteDC(hdc);
    return 0;
}

// ---------------------------------------------------------------------------
// The print list

int CPrintEngine::AddObject(std::unique_ptr<CJXObj> obj)
{
    // A refused object is destroyed on return, because the list did not take it over.
    if (!m_bListOpen)
        return 200;
    m_printList.push_back(std::move(obj));
    return 0;
}

void CPrintEngine::ClearPrintList()
{
    // Cleared before the objects are destroyed, so that they do not point at a deleted one.
    m_pCurrentObj = nullptr;
    m_pCurrentUserData = nullptr;
    m_printList.clear();
}

int CPrintEngine::BeginPrintList(BOOL bClear)
{
    if (bClear)
        ClearPrintList();
    m_bListOpen = TRUE;
    m_bListClosed = FALSE;
    // The list is open even when 1 is returned for a missing printer.
    return m_bPrinterFound ? 0 : 1;
}

// Returns 0 when the layout worked and 1 when there is no DC or no room to print. On failure the
// open and closed flags stay as they were, so an open list still accepts objects.
int CPrintEngine::EndPrintList(BOOL bCallbacks)
{
    HDC hdc = CreatePrinterDC();
    if (!hdc)
        return 1;
    // The DC measures only: it is the attribute context of the CDC that
    // layout and the prepare callbacks get.
    CDC dc;
    dc.SetAttribDC(hdc);
    CPrintInfo info;
    int result = 1;
    if (ComputeLayout(&dc, &info)) {
        m_bListOpen = FALSE;
        m_bListClosed = TRUE;
        if (bCallbacks)
            RunPrepareCallbacks(&dc, &info);
        result = 0;
    }
    // The CDC has to let go of the handle before it is deleted.
    dc.ReleaseAttribDC();
    ::DeleteDC(hdc);
    return result;
}

void CPrintEngine::RunPrepareCallbacks(CDC* pDC, CPrintInfo* pInfo)
{
    // A callback may not change the list, but index it anyway so that the
    // loop never follows a vector that moved.
    for (std::size_t i = 0; i < m_printList.size(); ++i) {
        CJXObj* obj = m_printList[i].get();
        m_pCurrentObj = obj;
        if (obj->m_pfnPrepare) {
            m_pCurrentUserData = obj->m_pUserData;
            obj->m_pfnPrepare(obj->m_pUserData, pDC, pInfo);
        }
    }
}

// ---------------------------------------------------------------------------
// Layout

BOOL CPrintEngine::ComputeLayout(CDC* pDC, CPrintInfo* pInfo)
{
    // The order is fixed: tiling divides by the printable size set here, and the factors below
    // divide by the page size, which this check has shown to be above 0.
    if (!MarginsToLogical(pDC)) {
        SetNoPages();
        return FALSE;
    }
    if (!ComputePageTiling(pInfo))
        return FALSE;
    // Device pixels for each 0.1 mm: 4800 pixels over 2000 units give 2.4, so a distance of 100
    // units scales to 240 pixels.
    m_dFactorX = static_cast<double>(m_sizeDevice.cx) / m_sizePage.cx;
    m_dFactorY = static_cast<double>(m_sizeDevice.cy) / m_sizePage.cy;
    return TRUE;
}

BOOL CPrintEngine::MarginsToLogical(CDC* pDC)
{
    // Thousandths of an inch to 0.1 mm.
    m_rectMarginLogical = CRect(static_cast<int>(m_rectMargin.left * 0.254), static_cast<int>(m_rectMargin.top * 0.254),
                                static_cast<int>(m_rectMargin.right * 0.254),
                                static_cast<int>(m_rectMargin.bottom * 0.254));
    m_sizeDevice = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    m_sizePage = CSize(pDC->GetDeviceCaps(HORZSIZE) * 10, pDC->GetDeviceCaps(VERTSIZE) * 10);
    const CRect& m = m_rectMarginLogical;
    // A margin of 1000 is 254 units, so a page 2100 wide has a printable width of 2100 - 254 - 254
    // + 1 = 1593 and a printable rectangle from 254 to 1847.
    m_sizePrintable = CSize(m_sizePage.cx - m.right - m.left + 1, m_sizePage.cy - m.bottom - m.top + 1);
    m_rectPrintable = CRect(m.left, m.top, m_sizePage.cx - m.right + 1, m_sizePage.cy - m.bottom + 1);
    return m_sizePage.cx > 0 && m_sizePage.cy > 0 && m_sizePrintable.cx > 0 && m_sizePrintable.cy > 0;
}

BOOL CPrintEngine::ComputePageTiling(CPrintInfo* pInfo)
{
    // Print calls this without converting the margins first, so the size is checked here as well.
    if (m_sizePrintable.cx <= 0 || m_sizePrintable.cy <= 0) {
        SetNoPages();
        return FALSE;
    }
    // The list's extent counts both ends of every object, so a line drawn
    // right to left or bottom to top (negative size) reaches its far end.
    int cx = 0;
    int cy = 0;
    for (const std::unique_ptr<CJXObj>& obj : m_printList) {
        const std::int64_t x = obj->m_ptPosition.x;
        const std::int64_t y = obj->m_ptPosition.y;
        const std::int64_t right = std::max(x, x + obj->m_size.cx);
        const std::int64_t bottom = std::max(y, y + obj->m_size.cy);
        // The lower bound is the extent so far, which makes this a running maximum that starts at
        // 0; the sums are in 64 bits so that position plus size cannot overflow before the cap.
        cx = static_cast<int>(std::clamp<std::int64_t>(right, cx, INT_MAX));
        cy = static_cast<int>(std::clamp<std::int64_t>(bottom, cy, INT_MAX));
    }
    if (m_bResizeable) {
        m_sizePageExtent = CSize(cx, cy);
    } else {
        // Here the extent can only shrink: 1500 stays 1500 for a list 2000 wide, becomes 900 for
        // one of 900, and does not grow again at the next layout.
        m_sizePageExtent.cx = MinByValue(m_sizePageExtent.cx, cx);
        m_sizePageExtent.cy = MinByValue(m_sizePageExtent.cy, cy);
    }
    m_nPagesAcross = PagesFor(m_sizePageExtent.cx, m_sizePrintable.cx);
    m_nPagesDown = PagesFor(m_sizePageExtent.cy, m_sizePrintable.cy);
    // Multiplied in 64 bits, since two large counts can exceed an int.
    m_nPagesTotal = static_cast<int>(std::min<std::int64_t>(std::int64_t(m_nPagesAcross) * m_nPagesDown, INT_MAX));
    s_nPagesAcross = m_nPagesAcross;
    s_nPagesDown = m_nPagesDown;
    s_nPagesTotal = m_nPagesTotal;
    pInfo->SetMinPage(1);
    // Capped because Print hands the count to the print dialog as a 16-bit WORD.
    pInfo->SetMaxPage(static_cast<UINT>(std::min(m_nPagesTotal, 0xFFFF)));
    pInfo->m_nNumPreviewPages = static_cast<UINT>(m_nPagesAcross);
    return TRUE;
}

void CPrintEngine::SetNoPages()
{
    m_nPagesAcross = m_nPagesDown = m_nPagesTotal = 0;
    s_nPagesAcross = s_nPagesDown = s_nPagesTotal = 0;
}

CRect CPrintEngine::GetPageRect(int page, int* pColumn, int* pRow) const
{
    // Pages count from 1, along a row and then down. With 3 across, page 5 is column 2 of row 5 /
    // 3 + 1 = 2; page 6 has remainder 0, which means the last column, 3, still in row 2.
    const int across = std::max(1, m_nPagesAcross);
    int column = page % across;
    if (column == 0)
        column = across;
    const int row = page / across + (page % across ? 1 : 0);
    *pColumn = column;
    *pRow = row;
    const int w = m_sizePrintable.cx;
    const int h = m_sizePrintable.cy;
    // In the last column and row the area ends at the list's extent, so it can be smaller than the
    // printable size.
    return CRect(w * (column - 1), h * (row - 1), MinByValue(m_sizePageExtent.cx, w * column),
                 MinByValue(m_sizePageExtent.cy, h * row));
}

// ---------------------------------------------------------------------------
// Page drawing

void DrawFrameRect(CDC* pDC, const RECT& rect)
{
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->LineTo(rect.left, rect.bottom);
    pDC->LineTo(rect.left, rect.top);
}

void CPrintEngine::DrawPageNumber(CDC* pDC, int column, int row)
{
    LOGFONT lf{};
    lf.lfHeight = -48;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    CString text;
    // The row comes first: with 3 pages across, page 6 reads "2 - 3".
    text.Format("%d - %d", row, column);
    const CSize size = pDC->GetTextExtent(text);
    pDC->TextOut(m_rectMarginLogical.left + m_sizePrintable.cx - size.cx, m_sizePrintable.cy + m_rectMarginLogical.top,
                 text);
    pDC->SelectObject(old);
}

void CPrintEngine::SetScaledViewportOrg(CDC* pDC, int x, int y, BOOL bPreview) const
{
    // The preview's DC scales origins itself.
    if (bPreview)
        pDC->SetViewportOrg(x, y);
    else
        pDC->SetViewportOrg(Scaled(x, m_dFactorX), Scaled(y, m_dFactorY));
}

void CPrintEngine::DrawObject(CDC* pDC, CJXObj* obj, const CRect& area, const CRect& clip, BOOL bPreview)
{
    m_pCurrentObj = obj;
    // The window origin puts list point (0, 0) at the corner inside the margins, and the viewport
    // origin then pulls the page's own area there. With a margin of 254, an area starting at 1593
    // and no object offset, a point at x 1600 lands 1600 + 254 - 1593 = 261 units from the edge.
    pDC->SetWindowOrg(-m_rectMarginLogical.left, -m_rectMarginLogical.top);
    // The object's own origin: its offset from the page's area, so that the
    // area's top-left lands on the printable area's.
    const int e = area.left + obj->m_ptOffset.x;
    const int f = area.top + obj->m_ptOffset.y;
    if (bPreview)
        pDC->SetViewportOrg(-e, -f);
    else
        pDC->SetViewportOrg(-Scaled(e, m_dFactorX), -Scaled(f, m_dFactorY));
    m_pCurrentUserData = obj->m_pUserData;
    switch (obj->m_nType) {
    case JX_OBJ_USEROBJ:
        if (obj->m_pfnDraw)
            obj->m_pfnDraw(pDC, area.left, area.top, area.right, area.bottom, 0);
        break;
    case JX_OBJ_USERCLASS:
        if (obj->m_pfnClassDraw)
            obj->m_pfnClassDraw(obj->m_pUserData, pDC, area.left, area.top, area.right, area.bottom, 0);
        break;
    case JX_OBJ_GISCLASS:
        // DrawPage's clip starts at the margins, so both differences are 0 and the shift by the
        // page's area is undone. The callback draws each page from the same corner and learns from
        // `area` which part is due.
        SetScaledViewportOrg(pDC, m_rectMarginLogical.left - clip.left, m_rectMarginLogical.top - clip.top, bPreview);
        if (obj->m_pfnClassDraw)
            obj->m_pfnClassDraw(obj->m_pUserData, pDC, area.left, area.top, area.right, area.bottom, 0);
        break;
    case JX_OBJ_TABLE:
        pDC->SetViewportOrg(0, 0);
        if (obj->m_pfnClassDraw)
            obj->m_pfnClassDraw(obj->m_pUserData, pDC, area.left, area.top, area.right, area.bottom, 0);
        break;
    default:
        // These kinds draw at their list coordinates on every page; the origins above move them
        // and the clip region cuts off what belongs to other pages.
        obj->Draw(pDC);
        break;
    }
}

void CPrintEngine::DrawPage(CDC* pDC, CPrintInfo* pInfo, BOOL bPreview)
{
    int oldMapMode = 0;
    if (!bPreview) {
        oldMapMode = pDC->SetMapMode(m_nMapMode);
        // The extents have to follow the map mode, because Windows ignores them in modes with a
        // fixed scale.
        pDC->SetWindowExt(m_sizePage.cx, m_sizePage.cy);
        pDC->SetViewportExt(m_sizeDevice.cx, m_sizeDevice.cy);
    }
    int column = 0;
    int row = 0;
    const CRect area = GetPageRect(static_cast<int>(pInfo->m_nCurPage), &column, &row);
    CRect clip = m_rectPrintable;
    // The number starts at the bottom edge of the printable rectangle, so it has to be drawn
    // before the clip region is set or it would be cut off.
    if (m_bPageNumber)
        DrawPageNumber(pDC, column, row);
    if (m_bBorder)
        DrawFrameRect(pDC, m_rectPrintable);
    if (m_bClipping) {
        // With clipping on, a partly filled last page is cut to its area: 100 units left over give
        // a clip 100 wide.
        clip.right = clip.left + area.Width();
        clip.bottom = clip.top + area.Height();
    }
    pDC->IntersectClipRect(&clip);
    for (std::size_t i = 0; i < m_printList.size(); ++i)
        DrawObject(pDC, m_printList[i].get(), area, clip, bPreview);
    // The next page's number and frame are placed from origins of 0.
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    if (!bPreview)
        pDC->SetMapMode(oldMapMode);
}

void CPrintEngine::EndPrinting(CDC* pDC, CPrintInfo* pInfo) { ClearPrintList(); }

// ---------------------------------------------------------------------------
// Printing and preview

int CPrintEngine::PrintPreview(int nMode)
{
    if (!m_bPrinterFound) {
        // Without PSD_NOWARNING this call tells the user itself that there is no default printer.
        // Should it succeed after all, its blocks are not used and are freed.
        CPageSetupDialog dlg(PSD_RETURNDEFAULT);
        if (dlg.DoModal() == IDOK) {
            GlobalFree(dlg.m_psd.hDevMode);
            GlobalFree(dlg.m_psd.hDevNames);
        }
        return 0;
    }
    int printRequest = 0;
    {
        CPrintPreviewDlg dlg(this, nMode, m_rectPreview);
        dlg.DoModal();
        printRequest = dlg.m_bPrintRequest;
    }
    // The rectangle serves one preview; the next starts with an empty one unless it is set again.
    m_rectPreview.SetRectEmpty();
    return printRequest;
}

void CPrintEngine::Print()
{
    CPrintDialog dlg(FALSE, PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_PAGENUMS);
    // The dialog works on copies, so what is chosen there is for this print
    // only and the engine's settings stay as they are.
    dlg.m_pd.hDevMode = CopyGlobalBlock(m_psd.hDevMode);
    dlg.m_pd.hDevNames = CopyGlobalBlock(m_psd.hDevNames);
    CPrintInfo info;
    // Gives the dialog its page range, based on the printable size of the last layout.
    ComputePageTiling(&info);
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nFromPage = 1;
    dlg.m_pd.nMaxPage = static_cast<WORD>(info.GetMaxPage());
    dlg.m_pd.nToPage = dlg.m_pd.nMaxPage;

    auto freeCopies = [&dlg] {
        if (dlg.m_pd.hDevMode)
            GlobalFree(dlg.m_pd.hDevMode);
        if (dlg.m_pd.hDevNames)
            GlobalFree(dlg.m_pd.hDevNames);
    };
    if (dlg.DoModal() != IDOK) {
        // Cancelling empties the list too, just as a finished print does.
        ClearPrintList();
        freeCopies();
        return;
    }

    CDC dc;
    dc.Attach(dlg.GetPrinterDC());
    dc.m_bPrinting = TRUE;
    // The document name is the library's string 0xE000, which the library
    // does not have: documents print without a name.
    DOCINFO doc{sizeof(DOCINFO), "", nullptr, nullptr, 0};
    bool good = dc.StartDoc(&doc) > 0;

    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // A layout that fails (no printable area on the chosen paper) prints
    // nothing.
    if (!ComputeLayout(&dc, &info))
        good = false;

    int first = static_cast<int>(info.GetMinPage());
    int last = static_cast<int>(info.GetMaxPage());
    if (dlg.m_pd.Flags & PD_PAGENUMS) {
        first = dlg.m_pd.nFromPage;
        // The layout above was made for the chosen printer and may have fewer pages than the
        // dialog offered, so the end is limited again. If the first page then lies beyond it, no
        // page is drawn.
        last = std::min<int>(dlg.m_pd.nToPage, static_cast<int>(info.GetMaxPage()));
    }
    for (int page = first; page <= last && good; ++page) {
        dc.StartPage();
        info.m_nCurPage = static_cast<UINT>(page);
        DrawPage(&dc, &info, FALSE);
        // A page that fails ends the loop and leads to AbortDoc instead of EndDoc.
        good = dc.EndPage() > 0;
    }
    // Empties the list whether or not the pages came out, so a caller has to fill it again for
    // another print.
    EndPrinting(&dc, &info);
    if (good)
        dc.EndDoc();
    else
        dc.AbortDoc();
    dc.DeleteDC();
    freeCopies();
}
