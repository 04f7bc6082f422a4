#pragma once

// The in-place edit that gives an outlook-bar caption or item label a new
// text. It closes on Enter, on Escape (cancelled) and when it loses the
// focus; unless cancelled, a non-empty text goes to the bar as
// WM_OUTBAR_NOTIFY with the kind and the edit. It deletes itself once its
// window is gone, so it is always made with new.

#include "platform/ui/framework/CEdit.h"

class CBarLabelEdit : public CEdit {
public:
    CBarLabelEdit() = default;

    // Kinds: the same codes the bar tells its owner.
    static constexpr UINT kItemLabel = 2;
    static constexpr UINT kFolderCaption = 3;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    void OnKillFocus(CWnd* pNewWnd);
    void OnTextChanged();

    UINT m_bEscapeKey = 0;     // cancelled
    CString m_strText;         // the text it closed with
    UINT m_iType = kFolderCaption;
    BYTE m_bSmallIconLayout = 0;
    int m_iIndex = -1;         // the item or folder

protected:
    // Closes the edit through the focus: the kill-focus handling reports.
    void Close();
    // A label grows with its text: to the right (and down, multi-line) as
    // far as the bar's client area.
    void GrowToText();

    BOOL m_bClosing = FALSE;

    DECLARE_MESSAGE_MAP()
};
