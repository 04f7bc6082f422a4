#pragma once

// The framework's static control: a text, icon, bitmap or frame of a
// dialog, or a window that the program paints itself (a class of the
// program that handles WM_PAINT shows what it paints). The control's
// behaviour is the platform's "Static" class (StaticControl).
//
// Kept: Create, SetIcon/GetIcon, SetBitmap/GetBitmap, DrawItem for
// SS_OWNERDRAW.
// Left out: enhanced metafiles and cursors as pictures.

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    // The owner-drawn static's painting (SS_OWNERDRAW), reached through
    // the parent's WM_DRAWITEM.
    virtual void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
