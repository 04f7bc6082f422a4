#pragma once

// The print engine's preview window (dialog 131, "Marbek Print Preview",
// menu 132): the laid-out print list as one page, zoomable and scrollable,
// or as a grid of up to 8 x 4 pages, drawn by the engine's own page drawing
// on a scaled DC, so that it shows what printing would produce, the
// caller's callbacks included. Its buttons move through the pages, zoom and
// print; its menu switches the page frame and the page-number footer.
//
// The window lives for one JX_DoPrintPreview call, which returns the
// print-request flag as the window leaves it.

#include "jx/ButtonTips.h"
#include "jx/CScaledDC.h"
#include "jx/PreviewButton.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/gdi/framework/CPrintInfo.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CMenu.h"

class CPrintEngine;
class CScrollBar;

class CPrintPreviewDlg : public CDialog {
public:
    // Non-zero `nMode`: single-page mode. `rectWindow` in screen
    // coordinates; too small a rectangle opens the window maximised.
    CPrintPreviewDlg(CPrintEngine* pEngine, int nMode, const CRect& rectWindow, CWnd* pParent = nullptr);
    ~CPrintPreviewDlg() override;

    virtual void InitPreview();
    // The engine's layout on `pDC` (the printer as its attribute context)
    // and the grid shown: FALSE when the list has no printable area there.
    virtual BOOL LayoutPreview(CDC* pDC);
    // Draws the current page with the engine.
    virtual void PrintPreviewPage();
    // Marks the layout invalid and ends the engine's printing (which clears
    // the print list).
    virtual void EndPreview();
    virtual void OnPreviewIdle();

    void ComputePreviewGeometry(CDC* pDC);
    void Relayout();
    void DrawPreviewPages(CDC* pDC);
    void FillBackground(CDC* pDC);
    void DrawPageFrame(CDC* pDC, const CRect& cell);
    void SetupPreviewMapping(CScaledDC* pDC);
    void DrawSinglePage(CScaledDC* pDC);
    void DrawPageGrid(CScaledDC* pDC);
    void UpdateControls();
    void PositionScrollBars();
    void UpdateScrollBars();
    void Pan(UINT nFlags, CPoint point);

    // The cell of page index `index` (from 0, row by row over the layout's
    // pages across).
    CRect GetCellRect(int index) const;

    // -- state
    CPrintEngine* m_pEngine;
    CPrintInfo m_printInfo;
    int m_nMode;
    BOOL m_bPrintRequest;
    int m_nShownAcross = 1;
    int m_nShownDown = 1;
    int m_nFirstColumn = 0;
    int m_nFirstRow = 0;
    double m_dZoom = 1.0;
    int m_nVScrollPos = 0;
    int m_nHScrollPos = 0;
    int m_nVScrollRange = -1;
    int m_nHScrollRange = -1;
    int m_nVisibleHeight = 0;
    int m_nVisibleWidth = 0;
    CSize m_sizeClient;
    int m_nButtonBar = 32;
    int m_nScrollBar = 16;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    CSize m_sizePaper{1, 1};  // W x H in list units
    CRect m_rectWindow;
    BOOL m_bLayoutValid = FALSE;
    BOOL m_bPainted = FALSE;
    CPoint m_ptPress;

    // The buttons' tips follow the pointer, then the dialog's own handling.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnPrint();
    void OnExit();
    void OnPrevColumn();
    void OnNextColumn();
    void OnPrevRow();
    void OnNextRow();
    void OnZoomIn();
    void OnZoomOut();
    void OnSelectAcross();
    void OnSelectDown();
    void OnShowBorder();
    void OnShowPageNumber();
    void OnEditPrintList();

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kButtons = 8;

    bool InPageArea(CPoint point) const;
    bool IsSinglePageGrid() const { return m_nShownAcross == 1 && m_nShownDown == 1; }
    CRect PageArea() const;
    HDC PrinterDC() const;
    void SetUpButtonBar();
    void MoveScrollBars();
    void SetBar(CScrollBar* bar, int pages, int range, int pos);
    void Scroll(int& pos, int range, int page, UINT nSBCode, UINT nThumb);
    void EnableControl(UINT id, bool enable);
    void InvalidatePageArea();
    void CheckBorderItem();

    CMenu m_menu;
    PreviewButton m_buttons[kButtons];
    ButtonTips m_tips;
    HDC m_hPrinterDC = nullptr;  // made for the print info when it had none
};
