#pragma once

// A button of the preview's button bar: an owner-drawn push button that
// shows one of four images of its caption (normal, pressed, focused,
// disabled), made by the library when the preview opens.

#include "platform/gdi/CBitmap.h"
#include "platform/ui/CButton.h"

class PreviewButton : public CButton {
public:
    static constexpr int kWidth = 26;
    static constexpr int kHeight = 24;

    // Takes over the dialog's button `nID` and makes its images from its
    // caption. FALSE when the dialog has no such button.
    BOOL Subclass(UINT nID, CWnd* pParent);

    void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) override;

    CBitmap m_bitmap;          // normal
    CBitmap m_bitmapSel;       // pressed
    CBitmap m_bitmapFocus;     // has the focus
    CBitmap m_bitmapDisabled;  // disabled

private:
    void MakeImages(const CString& caption);
};
