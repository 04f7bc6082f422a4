#pragma once

// An outlook bar on an owner window that records what the bar tells it, with
// mouse input sent straight to the bar as window messages.

#include "app/outbar/CGfxOutBarCtrl.h"
#include "platform/ui/framework/CWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct OutBarNotice {
    WPARAM code = 0;
    LPARAM param = 0;
    // The record's fields for codes 2 to 4.
    LONG index = 0;
    std::string text;
    LONG folder = 0;
    LONG item = 0;
};

class OutBarOwner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<OutBarNotice> Of(WPARAM code) const;

    std::vector<OutBarNotice> m_notices;
    // What the owner answers to codes 2 to 4.
    LRESULT m_answer = 1;
};

class OutBarTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The bar over the owner's whole client area.
    void MakeBar(DWORD flags = 0x2E1, int width = 200, int height = 300);
    // Folder 0 "Layer list" and folder 1 "Favorites" with `items` labelled
    // "Item 0", "Item 1"..., folder `current` made current.
    void MakeFolders(int items, int current = 1);

    void Press(CPoint p) { bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Move(CPoint p, UINT keys = MK_LBUTTON) { bar.SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y)); }
    void Release(CPoint p) { bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }
    void Click(CPoint p)
    {
        Press(p);
        Release(p);
    }
    void Tick(UINT_PTR timer) { bar.SendMessage(WM_TIMER, timer, 0); }
    // Paints what is pending now.
    void Paint() { bar.UpdateWindow(); }

    CRect Caption(int folder) const;
    CRect Inside() const;
    CRect ItemRect(int item) const;
    CPoint ItemPoint(int item) const;
    COLORREF Pixel(int x, int y);
    std::vector<std::string> Labels(int folder = -1) const;

    OutBarOwner owner;
    CGfxOutBarCtrl bar;
};
