#pragma once

// A text of one or more lines (split at CR LF, LF and CR) in a font and a
// colour, anchored at a point: its box grows from the anchor to the right
// (or to the left for right-aligned lines, or both ways for a centred block)
// and down (or up when anchored at its bottom). Measuring uses the engine's
// printer DC.

#include "jx/CJXObj.h"
#include "platform/base/CString.h"

#include <vector>

class CJXTextObj : public CJXObj {
public:
    enum Align { alignLeft = 0, alignCenter = 1, alignRight = 2 };

    // `font` NULL: Arial of height -13; `color` NULL: black.
    CJXTextObj(LPCSTR text, int x, int y, const LOGFONT* font, const COLORREF* color, UINT flags);

    void Draw(CDC* pDC) override;
    CSize ComputeExtent() override;
    void EditProperties() override;

    // Wraps the text at spaces to the width right - left, measured on `pDC`
    // with the object's font; the size becomes that of the wrapped text and
    // the box stays as it was. Nothing happens on a DC without contexts.
    void LayoutInRect(CDC* pDC, int left, int right);
    // Moves the text so that its box's left and top come to (left, top); the
    // anchor moves with it.
    void MoveBoxTo(int left, int top);

    COLORREF m_crText = 0;
    LOGFONT m_logFont{};
    CString m_strText;
    int m_nAlign = alignLeft;
    BOOL m_bBottom = FALSE;
    BOOL m_bCenterBlock = FALSE;
    BOOL m_bStoredFlag = FALSE;
    // The point the text is placed at: each recompute of the box starts from
    // it, so measuring again never moves the text.
    CPoint m_ptAnchor;

private:
    // Each line's size, measured with the object's font.
    std::vector<CSize> MeasureLines(CDC* pDC, const std::vector<CString>& lines) const;
};
