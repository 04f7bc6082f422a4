#pragma once

// The framework's form view: a view whose window is made from a dialog
// template (the search form is one), with the template's controls as its
// children, the dialog keyboard (Tab, Enter, Escape), data exchange and
// scroll bars when the view is smaller than the form.
//
// Kept: Create from the template (the view's own id and place, WS_BORDER as
// the sunken edge of views, the document joined through the creation
// context), the scroll sizes of the template, OnInitialUpdate exchanging
// the members into the controls (UpdateData(FALSE)), the focus going back
// to the control that had it when the view is activated again, commands
// from the form's controls routed like any view's.
// Left out: printing a form, OLE controls.

#include "platform/ui/framework/CScrollView.h"

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCSTR m_lpszTemplateName = nullptr;

protected:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCSTR lpszTemplateName);

    // The control that had the focus when the view was last deactivated.
    HWND m_hWndFocus = nullptr;
};
