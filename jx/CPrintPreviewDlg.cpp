/*
 * Shows the engine's pages on screen, either as a grid of cells or as one page that can be zoomed
 * and scrolled. OnInitDialog takes over the engine's printer settings, and the first paint has the
 * engine lay the list out on a printer DC. Each paint then maps a cell to the paper and lets the
 * engine's DrawPage draw into it. The tiling comes from the engine's static page counts, while the
 * dialog keeps the first visible column and row, the number of cells, the zoom and the scroll
 * positions. Cell sizes must be computed before the scroll bars, whose ranges come from them.
 */
#include "jx/CPrintPreviewDlg.h"

#include "jx/CPrintEngine.h"
#include "jx/CPrintListEditDlg.h"
#include "jx/jxresources.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CComboBox.h"
#include "platform/ui/framework/CScrollBar.h"
#include "platform/ui/framework/ctlmsgmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// These limits bound both the entries of the page count lists and the counts that LayoutPreview
// picks by itself.
constexpr int kMaxAcross = 8;
constexpr int kMaxDown = 4;
constexpr int kGap = 10;  // pixels between cells and around the grid

// The buttons of the bar, left to right, with their tips.
constexpr UINT kButtonIds[] = {ID_JX_PREVIEW_PRINT,     ID_JX_PREVIEW_PREV_COLUMN, ID_JX_PREVIEW_NEXT_COLUMN,
                               ID_JX_PREVIEW_PREV_ROW,  ID_JX_PREVIEW_NEXT_ROW,    IDC_JX_ZOOM_IN,
                               IDC_JX_ZOOM_OUT,         ID_JX_PREVIEW_EXIT};
constexpr const char* kButtonTips[] = {"Print",    "Previous Column", "Next Column", "Previous Row",
                                       "Next Row", "Zoom In",         "Zoom Out",    "Close"};
// Buttons and tips are paired by index, so a button added to one array needs its tip at the same
// place in the other.
static_assert(std::size(kButtonTips) == std::size(kButtonIds));

}  // namespace

BEGIN_MESSAGE_MAP(CPrintPreviewDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_JX_PREVIEW_PRINT, OnPrint)
    ON_COMMAND(ID_JX_PREVIEW_EXIT, OnExit)
    ON_COMMAND(ID_JX_PREVIEW_PREV_COLUMN, OnPrevColumn)
    ON_COMMAND(ID_JX_PREVIEW_NEXT_COLUMN, OnNextColumn)
    ON_COMMAND(ID_JX_PREVIEW_PREV_ROW, OnPrevRow)
    ON_COMMAND(ID_JX_PREVIEW_NEXT_ROW, OnNextRow)
    ON_BN_CLICKED(IDC_JX_ZOOM_IN, OnZoomIn)
    ON_BN_CLICKED(IDC_JX_ZOOM_OUT, OnZoomOut)
    ON_CBN_SELCHANGE(IDC_JX_PAGES_ACROSS, OnSelectAcross)
    ON_CBN_SELCHANGE(IDC_JX_PAGES_DOWN, OnSelectDown)
    ON_COMMAND(ID_JX_PREVIEW_BORDER, OnShowBorder)
    ON_COMMAND(ID_JX_PREVIEW_PAGE_NUMBER, OnShowPageNumber)
    ON_COMMAND(ID_JX_EDIT_PRINT_LIST, OnEditPrintList)
END_MESSAGE_MAP()

CPrintPreviewDlg::CPrintPreviewDlg(CPrintEngine* pEngine, int nMode, const CRect& rectWindow, CWnd* pParent)
    : CDialog(kJxPreviewDialog, pParent), m_pEngine(pEngine), m_nMode(nMode), m_bPrintRequest(nMode > 1 ? FALSE : TRUE),
      m_rectWindow(rectWindow)
{
    m_printInfo.m_bPreview = TRUE;
}

CPrintPreviewDlg::~CPrintPreviewDlg()
{
    // Only a DC made in OnInitDialog is stored here; one that the print info already had is not
    // deleted.
    if (m_hPrinterDC)
        ::DeleteDC(m_hPrinterDC);
}

// ---------------------------------------------------------------------------
// Opening and painting

BOOL CPrintPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_menu.LoadMenu(IDR_JX_PREVIEW_MENU)) {
        SetMenu(&m_menu);
        CheckBorderItem();
    }
    SetUpButtonBar();

    // The preview draws on the engine's printer: its settings, and a DC of
    // it when the print info has none.
    PRINTDLG& pd = m_printInfo.m_pPD->m_pd;
    // The handles are assigned, not copied, so the preview and the engine refer to the same
    // settings.
    pd.hDevMode = m_pEngine->m_psd.hDevMode;
    pd.hDevNames = m_pEngine->m_psd.hDevNames;
    // CreatePrinterDC also leaves the DC in m_pd.hDC, where PrinterDC() reads it; m_hPrinterDC
    // only records that the dialog has to delete it.
    if (!pd.hDC)
        m_hPrinterDC = m_printInfo.m_pPD->CreatePrinterDC();

    // A non-zero mode shows exactly one page (see LayoutPreview), so the page count lists have no
    // use there.
    if (m_nMode) {
        for (UINT id : {IDC_JX_PAGES_ACROSS, IDC_JX_PAGES_DOWN, IDC_JX_PAGES_ACROSS_LABEL, IDC_JX_PAGES_DOWN_LABEL})
            if (CWnd* control = GetDlgItem(static_cast<int>(id)))
                control->ShowWindow(SW_HIDE);
    }
    // A rectangle less than 10 pixels wide or high, such as an empty one, counts as not given, and
    // the window opens maximized.
    if (m_rectWindow.Width() > 9 && m_rectWindow.Height() > 9)
        MoveWindow(&m_rectWindow);
    else
        ShowWindow(SW_SHOWMAXIMIZED);
    CRect client;
    GetClientRect(&client);
    m_sizeClient = client.Size();
    return TRUE;
}

BOOL CPrintPreviewDlg::PreTranslateMessage(MSG* pMsg)
{
    m_tips.Relay(this, *pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CPrintPreviewDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == ButtonTips::kTimer)
        m_tips.OnTimer(this);
    else
        CDialog::OnTimer(nIDEvent);
}

void CPrintPreviewDlg::OnDestroy()
{
    // The tip is hidden while the window still exists.
    m_tips.Hide(this);
    CDialog::OnDestroy();
}

void CPrintPreviewDlg::OnPaint()
{
    CPaintDC dc(this);
    // The layout waits for the first paint. The flag is set before the work starts, so a paint or
    // size message that arrives during it does not start it a second time.
    if (!m_bPainted) {
        m_bPainted = TRUE;
        InitPreview();
        PositionScrollBars();
    }
    // The buttons and lists are refreshed on every paint, so commands that change the first column
    // or row only need to invalidate the window.
    UpdateControls();
    dc.MoveTo(0, m_nButtonBar - 1);
    dc.LineTo(m_sizeClient.cx, m_nButtonBar - 1);
    dc.SetBkMode(TRANSPARENT);
    DrawPreviewPages(&dc);
}

void CPrintPreviewDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    m_sizeClient = CSize(cx, cy);
    // Before the first paint there is no layout to adapt, so only the size is kept for it.
    if (m_bPainted) {
        // The bars follow the window's edges, which the first paint alone
        // would leave where the window first had them.
        MoveScrollBars();
        Relayout();
    }
}

void CPrintPreviewDlg::SetUpButtonBar()
{
    // The bar is 32 pixels high whatever the dialog font: its controls are
    // placed in pixels.
    int x = 4;
    for (int i = 0; i < kButtons; ++i) {
        m_buttons[i].SubclassDlgItem(kButtonIds[i], this);
        if (m_buttons[i].GetSafeHwnd()) {
            m_buttons[i].MoveWindow(x, 4, PreviewButton::kWidth, PreviewButton::kHeight);
            m_tips.Add(&m_buttons[i], kButtonTips[i]);
        }
        // The position advances even when a button is missing from the dialog, so the others keep
        // their places.
        x += PreviewButton::kWidth + 2;
    }
    x += 10;
    struct Pages {
        UINT label;
        UINT list;
        int count;
    };
    for (const Pages& p : {Pages{IDC_JX_PAGES_ACROSS_LABEL, IDC_JX_PAGES_ACROSS, kMaxAcross},
                           Pages{IDC_JX_PAGES_DOWN_LABEL, IDC_JX_PAGES_DOWN, kMaxDown}}) {
        if (CWnd* label = GetDlgItem(static_cast<int>(p.label)))
            label->MoveWindow(x, 9, 64, 16);
        x += 66;
        if (auto* list = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(p.list)))) {
            list->MoveWindow(x, 5, 44, 22);
            // Entry n sits at index n - 1; UpdateControls and the OnSelect handlers convert with
            // that offset.
            for (int n = 1; n <= p.count; ++n) {
                CString item;
                item.Format("%d", n);
                list->AddString(item);
            }
        }
        x += 54;
    }
}

// ---------------------------------------------------------------------------
// Layout

HDC CPrintPreviewDlg::PrinterDC() const { return m_printInfo.m_pPD->m_pd.hDC; }

// Runs at the first paint and again after the print list was edited. Without a printer DC it
// returns early and leaves the tiling and m_bLayoutValid as they were.
void CPrintPreviewDlg::InitPreview()
{
    m_printInfo.m_bPreview = TRUE;
    m_printInfo.SetMinPage(1);
    m_printInfo.SetMaxPage(1);
    HDC printer = PrinterDC();
    if (!printer)
        return;
    CDC dc;
    // Only the attribute DC is set: the printer is asked for its measures and nothing is drawn on
    // it. It is released below because dc only borrows it.
    dc.SetAttribDC(printer);
    const BOOL laidOut = LayoutPreview(&dc);
    ComputePreviewGeometry(&dc);
    dc.ReleaseAttribDC();
    UpdateControls();
    // A list without a printable area on this paper shows nothing.
    m_bLayoutValid = laidOut;
}

BOOL CPrintPreviewDlg::LayoutPreview(CDC* pDC)
{
    // ComputeLayout has to come first, because it renews the static page counts used by the lines
    // below.
    const BOOL laidOut = m_pEngine->ComputeLayout(pDC, &m_printInfo);
    // A list that changed in the editor may have fewer pages than shown.
    m_nFirstColumn = std::max(0, std::min(m_nFirstColumn, CPrintEngine::s_nPagesAcross - 1));
    // With 3 pages down and row 4 first, the inner min gives 2. With no pages at all it gives -1,
    // which the outer max raises to 0.
    m_nFirstRow = std::max(0, std::min(m_nFirstRow, CPrintEngine::s_nPagesDown - 1));
    if (m_nMode) {
        m_nShownAcross = 1;
        m_nShownDown = 1;
    } else {
        // As many cells as there are pages, within the limits: 12 pages across show 8, and no
        // pages still give one cell. This also replaces counts the user chose earlier.
        m_nShownAcross = std::clamp(CPrintEngine::s_nPagesAcross, 1, kMaxAcross);
        m_nShownDown = std::clamp(CPrintEngine::s_nPagesDown, 1, kMaxDown);
    }
    return laidOut;
}

void CPrintPreviewDlg::ComputePreviewGeometry(CDC* pDC)
{
    // HORZSIZE and VERTSIZE are in millimetres; times 10 they are in the engine's logical units of
    // 0.1 mm.
    const int paperW = pDC->GetDeviceCaps(HORZSIZE) * 10;
    const int paperH = pDC->GetDeviceCaps(VERTSIZE) * 10;
    // Without a usable paper size the previous geometry stays, and the divisions below never see a
    // zero.
    if (paperW <= 0 || paperH <= 0)
        return;
    m_sizePaper = CSize(paperW, paperH);
    const int d = m_nShownAcross;
    const int e = m_nShownDown;
    // Pixels per logical unit that would fill the width: the scroll bar and d + 1 gaps are taken
    // off, and the rest is shared by d papers.
    const double gx = static_cast<double>(m_sizeClient.cx - m_nScrollBar - d * kGap - kGap) / (double(paperW) * d);
    const double gy =
        static_cast<double>(m_sizeClient.cy - m_nScrollBar - m_nButtonBar - e * kGap - kGap) / (double(paperH) * e);
    // The tighter direction decides. For A4 (2100 x 2970), two cells across, one down, a client
    // area of 1000 x 700, a scroll bar of 20 and a button bar of 32, gx is 950 / 4200 = 0.226 and
    // gy is 628 / 2970 = 0.211, so a cell is 444 pixels wide and 627 high.
    const double g = paperW * std::min(gx, gy);
    const double whole = std::trunc(g);
    // The zoom applies only to a single page; a larger grid keeps its fitted size whatever m_dZoom
    // holds.
    const double width = IsSinglePageGrid() ? std::trunc(m_dZoom * whole) : whole;
    // A window too small for any page keeps cells of one pixel.
    m_nCellWidth = static_cast<int>(std::clamp(width, 1.0, 1.0e9));
    // The height follows from the rounded width, which keeps the proportions of the paper at every
    // zoom.
    m_nCellHeight = std::max(1, static_cast<int>(std::trunc(double(m_nCellWidth) * paperH / paperW)));
}

CRect CPrintPreviewDlg::GetCellRect(int index) const
{
    // The index counts in rows of the whole tiling, not of the visible cells, so callers have to
    // build it as row * s_nPagesAcross + column. With 5 pages across, index 7 is row 1, column 2.
    // The max keeps the division valid when there are no pages.
    const int across = std::max(1, CPrintEngine::s_nPagesAcross);
    const int row = index / across;
    const int column = index % across;
    const int left = m_nScrollBar / 2 + column * (m_nCellWidth + kGap);
    const int top = m_nButtonBar + m_nScrollBar / 2 + row * (m_nCellHeight + kGap);
    return CRect(left, top, left + m_nCellWidth, top + m_nCellHeight);
}

// Fits the cells to a new window size, zoom or cell count without a new engine layout. The
// geometry comes before the scroll bars because their ranges are taken from the cell size.
void CPrintPreviewDlg::Relayout()
{
    if (HDC printer = PrinterDC()) {
        CDC dc;
        dc.SetAttribDC(printer);
        ComputePreviewGeometry(&dc);
        dc.ReleaseAttribDC();
    }
    UpdateScrollBars();
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Drawing

CRect CPrintPreviewDlg::PageArea() const
{
    return CRect(0, m_nButtonBar, m_sizeClient.cx - m_nScrollBar, m_sizeClient.cy - m_nScrollBar);
}

void CPrintPreviewDlg::DrawPreviewPages(CDC* pDC)
{
    if (!m_bLayoutValid)
        return;
    CScaledDC dc;
    // The scaled DC borrows the handle of the paint DC and must give it back with Detach, or both
    // objects would release it.
    dc.Attach(pDC->GetSafeHdc());
    FillBackground(&dc);
    if (IsSinglePageGrid())
        DrawSinglePage(&dc);
    else
        DrawPageGrid(&dc);
    dc.Detach();
}

void CPrintPreviewDlg::FillBackground(CDC* pDC)
{
    CBrush brush(::GetSysColor(COLOR_APPWORKSPACE));
    const CRect area = PageArea();
    pDC->FillRect(&area, &brush);
}

void CPrintPreviewDlg::DrawPageFrame(CDC* pDC, const CRect& cell)
{
    // Pixels, moved by the scroll positions exactly (the scaled DC's own
    // origin setter would round them).
    const int oldMode = pDC->SetMapMode(MM_TEXT);
    pDC->CDC::SetViewportOrg(-m_nHScrollPos, -m_nVScrollPos);

    CPen frame(PS_SOLID, 2, RGB(0, 0, 255));
    CPen* oldPen = pDC->SelectObject(&frame);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    // Rectangle leaves out its right and bottom edges, so + 2 puts those lines at right + 1 and
    // bottom + 1, just outside the cell.
    pDC->Rectangle(cell.left - 1, cell.top - 1, cell.right + 2, cell.bottom + 2);

    CPen shadow(PS_SOLID, 3, RGB(0, 0, 0));
    pDC->SelectObject(&shadow);
    pDC->MoveTo(cell.right + 3, cell.top + 2);
    pDC->LineTo(cell.right + 3, cell.bottom + 3);
    pDC->LineTo(cell.left + 2, cell.bottom + 3);
    // The old pen and brush go back before frame and shadow are destroyed, as GDI does not delete
    // a pen that is still selected.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);

    // The white paper is filled after the lines, so it covers whatever part of them reaches into
    // the cell.
    pDC->FillSolidRect(&cell, RGB(255, 255, 255));
    pDC->CDC::SetViewportOrg(0, 0);
    pDC->SetMapMode(oldMode);
}

void CPrintPreviewDlg::SetupPreviewMapping(CScaledDC* pDC)
{
    // The order matters: the extents take effect only in a scalable map mode, and under
    // MM_ISOTROPIC the window extent must be set before the viewport extent. With a paper width of
    // 2100 units on a cell of 444 pixels, 1000 units (100 mm) become about 211 pixels.
    pDC->SetMapMode(m_pEngine->m_nMapMode);
    pDC->SetWindowExt(m_sizePaper.cx, m_sizePaper.cy);
    pDC->SetViewportExt(m_nCellWidth, m_nCellHeight);
}

void CPrintPreviewDlg::DrawSinglePage(CScaledDC* pDC)
{
    const CRect area = PageArea();
    // Keeps a zoomed page off the button bar and the scroll bars. The clip is set while the DC
    // still works in pixels, before the mapping changes.
    pDC->IntersectClipRect(&area);
    const CRect cell = GetCellRect(0);
    DrawPageFrame(pDC, cell);
    SetupPreviewMapping(pDC);
    const int across = std::max(1, CPrintEngine::s_nPagesAcross);
    // Pages are numbered from 1 row by row: with 3 pages across, row 1 and column 2 give page 6.
    m_printInfo.m_nCurPage = static_cast<UINT>(m_nFirstRow * across + m_nFirstColumn + 1);
    pDC->SetBaseViewportOrg(cell.left - m_nHScrollPos, cell.top - m_nVScrollPos);
    m_pEngine->DrawPage(pDC, &m_printInfo, TRUE);
}

void CPrintPreviewDlg::DrawPageGrid(CScaledDC* pDC)
{
    const int across = std::max(1, CPrintEngine::s_nPagesAcross);
    const int down = std::max(1, CPrintEngine::s_nPagesDown);
    // Near the end of the tiling fewer cells are filled: with 5 pages across, 4 cells and column 3
    // first, only 2 columns remain.
    const int columns = std::min(m_nShownAcross, across - m_nFirstColumn);
    const int rows = std::min(m_nShownDown, down - m_nFirstRow);
    // The frames are drawn in a pass of their own, because DrawPageFrame switches to MM_TEXT,
    // which would discard the extents that SetupPreviewMapping sets for the pages.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            DrawPageFrame(pDC, GetCellRect(row * across + column));
    SetupPreviewMapping(pDC);
    for (int i = m_nFirstRow; i < m_nFirstRow + rows; ++i) {
        for (int j = m_nFirstColumn; j < m_nFirstColumn + columns; ++j) {
            m_printInfo.m_nCurPage = static_cast<UINT>(i * across + j + 1);
            // The page number counts from the start of the tiling, the cell from the first visible
            // page: with 5 across and column 2 first, j = 3 draws page 4 in cell 1.
            const CRect cell = GetCellRect((i - m_nFirstRow) * across + (j - m_nFirstColumn));
            pDC->SetBaseViewportOrg(cell.left - m_nHScrollPos, cell.top - m_nVScrollPos);
            // Removes any clip region still set, so that it cannot cut off this page.
            pDC->SelectClipRgn(nullptr);
            m_pEngine->DrawPage(pDC, &m_printInfo, TRUE);
        }
    }
}

// Draws the print info's current page, the one last set for drawing, into the first cell directly
// on the window, without a new frame or background.
void CPrintPreviewDlg::PrintPreviewPage()
{
    if (!m_bLayoutValid)
        return;
    CClientDC client(this);
    CScaledDC dc;
    dc.Attach(client.GetSafeHdc());
    SetupPreviewMapping(&dc);
    const CRect cell = GetCellRect(0);
    dc.SetBaseViewportOrg(cell.left - m_nHScrollPos, cell.top - m_nVScrollPos);
    m_pEngine->DrawPage(&dc, &m_printInfo, TRUE);
    dc.Detach();
}

void CPrintPreviewDlg::EndPreview()
{
    // Cleared before the engine empties the print list, so that a later paint draws no pages.
    m_bLayoutValid = FALSE;
    CDC dc;
    dc.SetAttribDC(PrinterDC());
    m_pEngine->EndPrinting(&dc, &m_printInfo);
    dc.ReleaseAttribDC();
}

void CPrintPreviewDlg::OnPreviewIdle() {}

// ---------------------------------------------------------------------------
// Controls and scroll bars

void CPrintPreviewDlg::UpdateControls()
{
    const int across = CPrintEngine::s_nPagesAcross;
    const int down = CPrintEngine::s_nPagesDown;
    if (CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_JX_PAGES_ACROSS)))
        list->SetCurSel(m_nShownAcross - 1);
    if (CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_JX_PAGES_DOWN)))
        list->SetCurSel(m_nShownDown - 1);
    EnableControl(ID_JX_PREVIEW_PREV_COLUMN, m_nFirstColumn > 0);
    // Enabled only while pages lie beyond the last visible column: with 5 pages and 4 cells, one
    // step from column 0 to 1 shows the last page and disables the button.
    EnableControl(ID_JX_PREVIEW_NEXT_COLUMN, m_nFirstColumn + m_nShownAcross < across);
    EnableControl(ID_JX_PREVIEW_PREV_ROW, m_nFirstRow > 0);
    EnableControl(ID_JX_PREVIEW_NEXT_ROW, m_nFirstRow + m_nShownDown < down);
    // The limits leave room for rounding. From 1.0 the steps are 1.5, 2.25, 3.375 and 5.0625,
    // where zooming in ends; on the way back, a value that is not exactly 1.0 still counts as
    // unzoomed.
    EnableControl(IDC_JX_ZOOM_OUT, IsSinglePageGrid() && m_dZoom > 1.1);
    EnableControl(IDC_JX_ZOOM_IN, IsSinglePageGrid() && m_dZoom < 5.0);
}

void CPrintPreviewDlg::EnableControl(UINT id, bool enable)
{
    if (CWnd* control = GetDlgItem(static_cast<int>(id)))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CPrintPreviewDlg::MoveScrollBars()
{
    const int cx = m_sizeClient.cx;
    const int cy = m_sizeClient.cy;
    // The vertical bar ends above the horizontal one, and the horizontal one stops left of it, so
    // the corner stays free.
    if (CWnd* bar = GetDlgItem(IDC_JX_PREVIEW_VSCROLL))
        bar->MoveWindow(cx - m_nScrollBar, m_nButtonBar, m_nScrollBar, cy - m_nButtonBar - m_nScrollBar);
    if (CWnd* bar = GetDlgItem(IDC_JX_PREVIEW_HSCROLL))
        bar->MoveWindow(0, cy - m_nScrollBar, cx - m_nScrollBar, m_nScrollBar);
}

void CPrintPreviewDlg::PositionScrollBars()
{
    MoveScrollBars();
    UpdateScrollBars();
}

namespace {

// The new position of a bar whose range changes from `oldRange` to `range`:
// in proportion, and never beyond the range.
int RescaledPosition(int pos, int oldRange, int range)
{
    // At position 100 of 400, a new range of 600 gives 150. An old range of 0 has no proportion,
    // so the position is only capped.
    if (oldRange > 0)
        pos = static_cast<int>(pos * (static_cast<double>(range) / oldRange));
    return std::min(pos, range);
}

}  // namespace

void CPrintPreviewDlg::UpdateScrollBars()
{
    CScrollBar* vbar = static_cast<CScrollBar*>(GetDlgItem(IDC_JX_PREVIEW_VSCROLL));
    CScrollBar* hbar = static_cast<CScrollBar*>(GetDlgItem(IDC_JX_PREVIEW_HSCROLL));
    // A fitted page needs no scrolling. The positions go back to 0, as the drawing code subtracts
    // them even while the bars are disabled.
    if (!IsSinglePageGrid() || m_dZoom <= 1.05) {
        m_nVScrollPos = 0;
        m_nHScrollPos = 0;
        if (vbar)
            vbar->EnableWindow(FALSE);
        if (hbar)
            hbar->EnableWindow(FALSE);
        return;
    }
    // A window shorter than the bars leaves one pixel to see through.
    m_nVisibleHeight = std::max(1, m_sizeClient.cy - 2 * m_nButtonBar - 2 * m_nScrollBar);
    // The range is the number of pixels that do not fit: a cell 900 high with 500 visible can
    // scroll by 400.
    const int vrange = std::max(0, m_nCellHeight - m_nVisibleHeight);
    // Needs the old range, so it has to run before the next line overwrites it.
    m_nVScrollPos = RescaledPosition(m_nVScrollPos, m_nVScrollRange, vrange);
    m_nVScrollRange = vrange;
    SetBar(vbar, m_nCellHeight / m_nVisibleHeight, vrange, m_nVScrollPos);

    m_nVisibleWidth = std::max(1, m_sizeClient.cx - 2 * m_nScrollBar);
    const int hrange = std::max(0, m_nCellWidth - m_nVisibleWidth);
    m_nHScrollPos = RescaledPosition(m_nHScrollPos, m_nHScrollRange, hrange);
    m_nHScrollRange = hrange;
    SetBar(hbar, m_nCellWidth / m_nVisibleWidth, hrange, m_nHScrollPos);
}

void CPrintPreviewDlg::SetBar(CScrollBar* bar, int pages, int range, int pos)
{
    if (!bar)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE | SIF_RANGE;
    info.nMin = 0;
    info.nPage = static_cast<UINT>(pages + 1);
    info.nMax = pages + 2;
    // The first call sets the page size with a provisional range, which the second replaces by the
    // range in pixels. Only the later SetScrollPos redraws, so the provisional state is not shown.
    bar->SetScrollInfo(&info, FALSE);
    bar->SetScrollRange(0, range, FALSE);
    bar->SetScrollPos(pos, TRUE);
    bar->EnableWindow(TRUE);
}

void CPrintPreviewDlg::Scroll(int& pos, int range, int page, UINT nSBCode, UINT nThumb)
{
    // Positions are in pixels: a line step moves by one, a page step by the visible size, and the
    // thumb reports its position directly. Other codes, such as the end of scrolling, change
    // nothing.
    switch (nSBCode) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(nThumb); break;
    default: return;
    }
    // A step may overshoot: at 350 of 400, a page of 500 leads to 850 and is cut to 400.
    pos = std::max(0, std::min(pos, range));
}

void CPrintPreviewDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Scroll(m_nVScrollPos, m_nVScrollRange, m_nVisibleHeight, nSBCode, nPos);
    if (CScrollBar* bar = static_cast<CScrollBar*>(GetDlgItem(IDC_JX_PREVIEW_VSCROLL)))
        bar->SetScrollPos(m_nVScrollPos);
    InvalidatePageArea();
}

void CPrintPreviewDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Scroll(m_nHScrollPos, m_nHScrollRange, m_nVisibleWidth, nSBCode, nPos);
    if (CScrollBar* bar = static_cast<CScrollBar*>(GetDlgItem(IDC_JX_PREVIEW_HSCROLL)))
        bar->SetScrollPos(m_nHScrollPos);
    InvalidatePageArea();
}

void CPrintPreviewDlg::InvalidatePageArea()
{
    const CRect area = PageArea();
    // No erase is needed, since FillBackground repaints the whole area; erasing first would only
    // add flicker.
    InvalidateRect(&area, FALSE);
}

// ---------------------------------------------------------------------------
// Mouse

bool CPrintPreviewDlg::InPageArea(CPoint point) const
{
    // Zooming and panning by mouse work on a single page only; for a grid the handlers pass the
    // message to the base class.
    return IsSinglePageGrid() && point.x < m_sizeClient.cx - m_nScrollBar && point.y > m_nButtonBar &&
           point.y < m_sizeClient.cy - m_nButtonBar;
}

void CPrintPreviewDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!InPageArea(point)) {
        CDialog::OnLButtonDown(nFlags, point);
        return;
    }
    // OnLButtonUp compares its point with this one to tell a click from a drag.
    m_ptPress = point;
    // Ctrl, Shift and the right button, all held during a left click, open the print list editor.
    const UINT all = MK_CONTROL | MK_SHIFT | MK_RBUTTON;
    if ((nFlags & all) == all)
        OnEditPrintList();
}

void CPrintPreviewDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!InPageArea(point)) {
        CDialog::OnLButtonUp(nFlags, point);
        return;
    }
    // Less than 3 pixels of movement in both directions counts as a click and zooms in. At the
    // zoom limit even a click goes on to Pan, which then moves the page by at most those few
    // pixels.
    if (std::abs(point.x - m_ptPress.x) < 3 && std::abs(point.y - m_ptPress.y) < 3 && m_dZoom < 5.0)
        OnZoomIn();
    else if (m_dZoom > 1.1)
        Pan(nFlags, point);
}

void CPrintPreviewDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!InPageArea(point)) {
        CDialog::OnRButtonDown(nFlags, point);
        return;
    }
    if (m_dZoom > 1.1)
        OnZoomOut();
}

void CPrintPreviewDlg::Pan(UINT nFlags, CPoint point)
{
    // Shift or Ctrl pans three times as far as the pointer moved.
    const int factor = (nFlags & (MK_SHIFT | MK_CONTROL)) ? 3 : 1;
    // The page follows the pointer: pressing at y = 200 and releasing at 150 adds 50 to the
    // position, or 150 with Shift or Ctrl. The page moves only on release, and the lines below
    // keep it within the ranges.
    m_nVScrollPos += (m_ptPress.y - point.y) * factor;
    m_nHScrollPos += (m_ptPress.x - point.x) * factor;
    m_nVScrollPos = std::max(0, std::min(m_nVScrollPos, m_nVScrollRange));
    m_nHScrollPos = std::max(0, std::min(m_nHScrollPos, m_nHScrollRange));
    if (CScrollBar* bar = static_cast<CScrollBar*>(GetDlgItem(IDC_JX_PREVIEW_VSCROLL)))
        bar->SetScrollPos(m_nVScrollPos);
    if (CScrollBar* bar = static_cast<CScrollBar*>(GetDlgItem(IDC_JX_PREVIEW_HSCROLL)))
        bar->SetScrollPos(m_nHScrollPos);
    InvalidatePageArea();
}

// ---------------------------------------------------------------------------
// Commands

void CPrintPreviewDlg::OnPrint()
{
    // EndDialog only marks the modal loop as finished; the rest of the function still runs before
    // DoModal returns.
    EndDialog(IDOK);
    // In modes 0 and 1 the flag starts out set, so the page list is printed here and the flag is
    // cleared. In higher modes it starts cleared, and setting it leaves the printing to the
    // caller.
    if (m_bPrintRequest) {
        m_pEngine->Print();
        m_bPrintRequest = FALSE;
    } else {
        m_bPrintRequest = TRUE;
    }
}

void CPrintPreviewDlg::OnExit()
{
    EndDialog(IDOK);
    m_bPrintRequest = FALSE;
}

void CPrintPreviewDlg::OnPrevColumn()
{
    if (m_nFirstColumn > 0)
        --m_nFirstColumn;
    // Changing the first page does not affect the cell size, so repainting is enough and Relayout
    // is not needed.
    Invalidate(TRUE);
}

void CPrintPreviewDlg::OnNextColumn()
{
    // Steps on as long as another column exists, even if fewer columns remain than cells;
    // DrawPageGrid then draws only the pages that exist.
    if (m_nFirstColumn + 1 < CPrintEngine::s_nPagesAcross)
        ++m_nFirstColumn;
    Invalidate(TRUE);
}

void CPrintPreviewDlg::OnPrevRow()
{
    if (m_nFirstRow > 0)
        --m_nFirstRow;
    Invalidate(TRUE);
}

void CPrintPreviewDlg::OnNextRow()
{
    if (m_nFirstRow + 1 < CPrintEngine::s_nPagesDown)
        ++m_nFirstRow;
    Invalidate(TRUE);
}

void CPrintPreviewDlg::OnZoomIn()
{
    m_dZoom *= 1.5;
    Relayout();
}

void CPrintPreviewDlg::OnZoomOut()
{
    // The inverse of the step in OnZoomIn, so zooming in and out again returns to the same size
    // apart from rounding.
    m_dZoom *= 2.0 / 3.0;
    Relayout();
}

void CPrintPreviewDlg::OnSelectAcross()
{
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_JX_PAGES_ACROSS));
    const int selection = list ? list->GetCurSel() : -1;
    // Covers both a missing list and a list without a selection, which give -1.
    if (selection < 0 || selection >= kMaxAcross)
        return;
    // More cells than pages may be chosen: 4 cells for 3 pages make the cells smaller, and one
    // place stays empty.
    m_nShownAcross = selection + 1;
    Relayout();
}

void CPrintPreviewDlg::OnSelectDown()
{
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_JX_PAGES_DOWN));
    const int selection = list ? list->GetCurSel() : -1;
    if (selection < 0 || selection >= kMaxDown)
        return;
    m_nShownDown = selection + 1;
    Relayout();
}

void CPrintPreviewDlg::OnShowBorder()
{
    // The setting belongs to the engine, not to the dialog, so it outlasts this preview.
    m_pEngine->m_bBorder = !m_pEngine->m_bBorder;
    CheckBorderItem();
    Invalidate(TRUE);
}

void CPrintPreviewDlg::CheckBorderItem()
{
    // Called from OnInitDialog and after each change, so the check mark follows the engine's flag;
    // without a loaded menu there is nothing to mark.
    if (m_menu.GetSafeHmenu())
        m_menu.CheckMenuItem(ID_JX_PREVIEW_BORDER, MF_BYCOMMAND | (m_pEngine->m_bBorder ? MF_CHECKED : MF_UNCHECKED));
}

void CPrintPreviewDlg::OnShowPageNumber()
{
    m_pEngine->m_bPageNumber = !m_pEngine->m_bPageNumber;
    Invalidate(TRUE);
}

void CPrintPreviewDlg::OnEditPrintList()
{
    CPrintListEditDlg dlg(m_pEngine, this);
    dlg.DoModal();
    // The editor removes and changes objects without a layout of its own, so the page counts, the
    // visible pages and the cell sizes are worked out again before repainting.
    InitPreview();
    Invalidate(TRUE);
}
