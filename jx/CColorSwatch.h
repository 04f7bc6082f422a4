#pragma once

// The face of a colour box: an edit-class child (id 1026) over the box's
// client area left of its drop button, filled with the current colour.
// A click on it is the box's click.

#include "platform/ui/framework/CEdit.h"

class CColorSwatch : public CEdit {
public:
    // Makes the swatch in `rect` of the colour box.
    BOOL Create(const RECT& rect, CWnd* pColorBox);

    void SetColour(COLORREF color);
    COLORREF GetColour() const { return m_crColour; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crColour = 0;
};
