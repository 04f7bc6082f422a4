#pragma once

// A button of the toolbar library's toolbars: a command with an image (an
// index into the shared toolbar images, -1 for none) and a text, shown as
// the image, the text, or both. Separators are buttons too. Toolbars hold
// copies of the buttons given to them (Clone), so a button object made on
// the stack for InsertButton may go right after.
//
// Kept: the command, image, text and its showing, the TBBS_ states that the
// idle updates set, measuring and drawing in the library's flat look
// (raised under the pointer, sunken while pressed or checked, embossed
// when disabled), and the saved form of a button (Write, Read).
// Left out: user-drawn images, locked buttons, the buttons' own
// customization menu.

#include "platform/base/CObject.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

class CBCGToolBar;
class CBCGToolBarImages;
class CDC;
class StateReader;
class StateWriter;

inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;
inline constexpr UINT TBBS_CHECKED = 0x0100;
inline constexpr UINT TBBS_INDETERMINATE = 0x0200;
inline constexpr UINT TBBS_DISABLED = 0x0400;
inline constexpr UINT TBBS_PRESSED = 0x0800;

class CBCGToolbarButton : public CObject {
    DECLARE_DYNCREATE(CBCGToolbarButton)
public:
    CBCGToolbarButton();
    CBCGToolbarButton(UINT uiID, int iImage, LPCSTR lpszText = nullptr, BOOL bUserButton = FALSE);
    ~CBCGToolbarButton() override;

    // A new button of the same kind with the same contents.
    virtual CBCGToolbarButton* Clone() const;
    virtual void CopyFrom(const CBCGToolbarButton& src);

    BOOL IsSeparator() const { return (m_nStyle & TBBS_SEPARATOR) != 0; }
    // Whether the button opens something (a menu, a list) when clicked.
    virtual BOOL IsDropDown() const { return FALSE; }
    // Whether the text shows: asked for, or there is no image to show.
    BOOL ShowsText() const;
    BOOL ShowsImage() const;

    // The size of the button in a horizontal or vertical bar, the image
    // size given.
    virtual CSize OnCalculateSize(CDC* pDC, const CSize& sizeImage, BOOL bHorz);
    virtual void OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHot, BOOL bPressed);
    // A click on the button in a toolbar; FALSE lets the toolbar send the
    // button's command to its frame.
    virtual BOOL OnClick(CBCGToolBar* pBar);

    // The saved form of the button (kinds: 0 button, 1 separator, 2 menu
    // button, 3 combo button; then the command, the image, the flags and
    // the text; the kinds add what they hold).
    virtual BYTE GetKind() const;
    virtual void Write(StateWriter& out) const;
    virtual BOOL Read(StateReader& in);

    UINT m_nID = 0;
    int m_iImage = -1;
    CString m_strText;
    BOOL m_bText = FALSE;
    BOOL m_bImage = TRUE;
    BOOL m_bUserButton = FALSE;
    UINT m_nStyle = TBBS_BUTTON;
    CRect m_rect{0, 0, 0, 0}; // where the toolbar laid it out

protected:
    // Draws the frame, image and text; `textRight` leaves room at the right (the drop arrow).
    void DrawFace(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHot, BOOL bPressed,
                  int textRight);
};
