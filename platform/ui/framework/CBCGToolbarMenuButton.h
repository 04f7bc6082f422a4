#pragma once

// A toolbar button that drops a menu down: it keeps its own copy of the
// menu's items (so the menu it was made from may be destroyed), shows a
// small arrow after its image or text, and when clicked sends its command
// (when it has one) to the frame and then shows the menu below itself; the
// command chosen there goes to the frame. The menu bar's entries are such
// buttons too, without a command.

#include "platform/ui/framework/CBCGToolbarButton.h"

class CBCGToolbarMenuButton : public CBCGToolbarButton {
    DECLARE_DYNCREATE(CBCGToolbarMenuButton)
public:
    CBCGToolbarMenuButton();
    CBCGToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCSTR lpszText = nullptr, BOOL bUserButton = FALSE);
    CBCGToolbarMenuButton(const CBCGToolbarMenuButton& src);
    CBCGToolbarMenuButton& operator=(const CBCGToolbarMenuButton&) = delete;
    ~CBCGToolbarMenuButton() override;

    void CopyFrom(const CBCGToolbarButton& src) override;
    BOOL IsDropDown() const override { return TRUE; }
    // The button's menu (owned by the button).
    HMENU GetMenu() const { return m_hMenu; }
    // A new copy of the button's menu, for the caller to destroy.
    HMENU CreateMenu() const;
    void SetMenu(HMENU hMenu);

    CSize OnCalculateSize(CDC* pDC, const CSize& sizeImage, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHot, BOOL bPressed) override;
    BOOL OnClick(CBCGToolBar* pBar) override;

    BYTE GetKind() const override { return 2; }
    void Write(StateWriter& out) const override;
    BOOL Read(StateReader& in) override;

    // Whether the small arrow shows (the menu bar's entries have none).
    BOOL m_bDrawDownArrow = TRUE;

    static constexpr int kArrowWidth = 10;

protected:
    HMENU m_hMenu = nullptr;
};

// The items of a menu in the saved form of the toolbar library, and back
// (into an empty menu); FALSE when the record does not hold together.
void WriteMenuItems(StateWriter& out, HMENU hMenu);
BOOL ReadMenuItems(StateReader& in, HMENU hMenu, int depth = 0);
