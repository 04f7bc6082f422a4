#pragma once

// The framework's dialog bar: a control bar made from a dialog template
// (its controls are the bar's children), as large as the template, that
// docks or floats like the other bars. Its controls' commands and
// notifications that the bar does not handle go on to its owner, the frame
// (as every control bar's do), so a button of the bar runs the command of
// its id along the frame's route; at idle time the controls are enabled or
// disabled by their commands' update handlers (push buttons without a
// handler are disabled).
//
// Kept: Create from a template by id or name with the bar styles, the
// template's size as the bar's size (stretched along its edge when asked),
// the idle updates of the controls.
// Left out: OLE controls in dialog bars.

#include "platform/ui/framework/CControlBar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // FALSE when the template is missing or the window cannot be made.
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    virtual BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault{0, 0};
};
