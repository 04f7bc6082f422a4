#pragma once

// The "Static" window class: texts (left, centred, right, word-wrapped or
// not, with or without mnemonics), icons and bitmaps (an icon or bitmap
// control takes the size of its picture), frames, rectangles and etched
// lines, and owner-drawn statics (WM_DRAWITEM).
//
// Kept: STM_SETICON/GETICON, STM_SETIMAGE/GETIMAGE for icons and bitmaps,
// a template's "#number" text naming the picture resource, SS_SUNKEN,
// SS_CENTERIMAGE, SS_NOTIFY with STN_CLICKED and STN_DBLCLK; statics
// without SS_NOTIFY let the mouse through to what lies under them.
// Left out: enhanced metafiles, SS_ENDELLIPSIS and the path ellipses.

#include "platform/ui/qt/ControlWindow.h"

class QLabel;

class StaticControl : public ControlWindow {
public:
    explicit StaticControl(HWND hwnd);
    ~StaticControl() override;

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;
    void ShowText() override;

private:
    DWORD Type() const;
    bool ShowsPicture() const;
    void SetPicture(UINT kind, HANDLE picture);
    void DrawOwnerDrawn();

    QLabel* m_label = nullptr;
    HANDLE m_picture = nullptr;
    // The bitmap a template named is the control's own and goes with it;
    // pictures set by STM_SETIMAGE stay their sender's.
    HBITMAP m_templateBitmap = nullptr;
    UINT m_pictureKind = 0;
};
