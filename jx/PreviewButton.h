#pragma once

// A button of the preview's button bar: an owner-drawn push button that
// shows one of four images of its caption (normal, pressed, focused,
// disabled), made by the library when the preview opens.

#include "platform/gdi/framework/CBitmap.h"
#include "platform/ui/framework/CButton.h"

class PreviewButton : public CButton {
public:
    static constexpr int kWidth = 26;
    static constexpr int kHeight = 24;

    // Taking over the dialog's button (SubclassDlgItem) makes the images
    // from its caption.
    void PreSubclassWindow() override;

    void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) override;

    CBitmap m_bitmap;          // normal
    CBitmap m_bitmapSel;       // pressed
    CBitmap m_bitmapFocus;     // has the focus
    CBitmap m_bitmapDisabled;  // disabled

private:
    void MakeImages(const CString& caption);
};
