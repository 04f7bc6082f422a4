#pragma once

// The framework's static splitter window: a grid of panes (rows and
// columns fixed at creation) separated by splitter bars that the user drags
// to share the room between neighbouring rows or columns. Each pane is a
// child window with the id IdFromRowCol(row, col); CreateView makes a view
// of a given class there (joined to the document of the creation context),
// and any child made with a pane's id stands in that pane.
//
// Layout: every row but the last takes its ideal height (at least its
// minimum, at most what is left), the last row takes the rest; columns
// likewise. Dragging a bar sets the ideal size of the row (column) before it.
//
// Kept: CreateStatic, CreateView, GetPane, IdFromRowCol, IsChildPane,
// GetRowCount, GetColumnCount, SetRowInfo, GetRowInfo, SetColumnInfo,
// GetColumnInfo, RecalcLayout, dragging the bars.
// Left out: dynamic splitters (split boxes, panes made and removed while
// splitting), shared scroll bars, the active pane's own routing.

#include "platform/ui/framework/CWnd.h"

#include <vector>

class CCreateContext;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              UINT nID = AFX_IDW_PANE_FIRST);
    // FALSE when the pane is taken, out of the grid, or the view cannot be made.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                            CCreateContext* pContext);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    int IdFromRowCol(int row, int col) const;
    // The pane's window; nullptr when none stands there yet.
    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;

    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    virtual void RecalcLayout();

    // The width of a splitter bar.
    static constexpr int kBar = 6;

protected:
    struct Info {
        int ideal = 0;
        int min = 0;
        int current = 0;
    };
    // Shares the length among the rows or columns (current sizes).
    static void Share(std::vector<Info>& infos, int length);
    // The bar under a client point: a row bar (horizontal) or column bar; -1 none.
    int RowBarAt(CPoint point) const;
    int ColumnBarAt(CPoint point) const;
    int BarTop(int row) const;
    int BarLeft(int col) const;

    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    std::vector<Info> m_rows;
    std::vector<Info> m_cols;
    // The bar being dragged: a row bar (index of the row above it) or a column bar.
    int m_dragRow = -1;
    int m_dragCol = -1;
    int m_dragOffset = 0;

    DECLARE_MESSAGE_MAP()
};
