#pragma once

// A colour box: a combo-box control of a dialog taken over to show a colour
// in its face (CColorSwatch) and to drop a palette of 64 colours with a
// "More" button for any other (CColorPopup) when it is clicked.

#include "jx/CColorPopup.h"
#include "jx/CColorSwatch.h"
#include "platform/ui/framework/CWnd.h"

class CColorCombo : public CWnd {
public:
    // Taking over the dialog's combo box (SubclassDlgItem) sets it up: the
    // swatch over its client area left of the drop button, the arrow
    // cursor, the palette in the box's font.
    void PreSubclassWindow() override;

    void SetColour(COLORREF color);
    // The swatch's colour; 0 when there is no swatch.
    COLORREF GetColour() const;

    CColorSwatch m_swatch;
    CColorPopup m_popup;

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()

private:
    CRect DropButtonRect() const;

    COLORREF m_crColour = 0;
    HCURSOR m_hCursor = nullptr;
};
