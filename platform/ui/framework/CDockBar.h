#pragma once

// The framework's dock bar: the strip along one edge of a frame (or the
// inside of a floating frame) that holds docked control bars in rows. A
// row of the top or bottom dock bar runs left to right, a row (column) of
// the left or right one top to bottom; rows stack away from the frame's
// top or left edge in order. The dock bar is as thick as its rows with
// shown bars; a hidden bar keeps its place in its row but takes no room.
//
// Each bar in a row has a wanted position along the row; bars are laid out
// in row order, each at its wanted position or right after the bar before
// it when that one reaches further, and moved back when the row would run
// past the end. Bars that fill their row (FillsDockRow) share what the
// others leave.
//
// Docking at a rectangle (screen coordinates) puts the bar into the row
// that the rectangle's top (left, for the side dock bars) falls in, before
// the first bar laid out further along than the rectangle's left (top), at
// the rectangle's position; past the last row it starts a new row, before
// the first a new first row. Docking without a rectangle starts a new row
// at the end.
//
// Internal to the framework's docking; the system's code names the dock
// bars only by their ids (AFX_IDW_DOCKBAR_TOP...).

#include "platform/ui/framework/CControlBar.h"

#include <vector>

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsDockBar() const override { return TRUE; }
    BOOL IsHorzDockBar() const;

    // Takes the bar (from wherever it was) into this dock bar.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Puts the bar at a row and position (from a saved state); rows up to
    // `row` are made as needed.
    void PlaceControlBar(CControlBar* pBar, int row, int pos);
    // Lets go of the bar; FALSE when it was not here.
    BOOL RemoveControlBar(CControlBar* pBar);
    // The bar's row (counting only rows that hold bars) and its laid-out
    // position; FALSE when the bar is not here.
    BOOL FindBar(const CControlBar* pBar, int* row, int* pos) const;
    // Drops rows that hold no bar.
    void CompactRows();
    int GetBarCount() const;
    // The bars, row by row.
    std::vector<CControlBar*> GetBars() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    // Places the bars in the dock bar's client area of this length along the rows.
    void LayoutBars(int length);

    BOOL m_bFloating;

protected:
    struct Slot {
        CControlBar* bar;
        int pos; // wanted position along the row
    };
    using Row = std::vector<Slot>;

    // The size of a bar in this dock bar's orientation.
    CSize BarSize(CControlBar* pBar, int length) const;
    // The laid-out positions and lengths of a row's bars (hidden bars: length 0).
    void LayoutRow(const Row& row, int length, std::vector<int>& starts, std::vector<int>& lengths) const;
    int RowThickness(const Row& row, int length) const;
    int Length() const;

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

    std::vector<Row> m_rows;

    DECLARE_MESSAGE_MAP()
};
