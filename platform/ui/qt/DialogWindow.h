#pragma once

// The dialog window class ("#32770"): what a dialog does when its
// framework object does not handle a message, and the dialog's own state.
//
// Kept: the dialog font (WM_SETFONT/WM_GETFONT; made from the template and
// deleted with the dialog) and its base units for MapDialogRect; the
// default button (DM_GETDEFID, DM_SETDEFID, which also restyles the push
// buttons); the close box as IDCANCEL; the focus going back to the control
// that had it when the dialog is activated again; WM_NEXTDLGCTL; the end of
// a modal dialog (EndDialog quits its loop); the owner's windows painted
// again, wholly, when a modal dialog moves or closes. A pop-up dialog has
// the desktop's dialog frame: a title with a close box, and a minimise or
// maximise box only with WS_MINIMIZEBOX or WS_MAXIMIZEBOX; without
// WS_THICKFRAME its size is fixed, so the window manager offers no
// maximising either.
// Left out: WM_CTLCOLORDLG brushes, help, DS_CONTROL nesting.
//
// Internal to platform/ui.

#include "platform/ui/winapi/WindowClassProc.h"

#include <memory>
#include <vector>

class QEventLoop;

class DialogWindow : public WindowClassProc {
public:
    explicit DialogWindow(HWND hwnd);
    ~DialogWindow() override;

    bool DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void SizeRequested(int& cx, int& cy) override;

    // The dialog behind a window of the dialog class; nullptr otherwise.
    static DialogWindow* Of(HWND hwnd);

    // The font made for the dialog from its template (owned), and its base units.
    void SetTemplateFont(HFONT font, SIZE baseUnits);
    SIZE BaseUnits() const { return m_baseUnits; }
    void SetDefaultId(UINT id) { m_defId = id; }
    UINT DefaultId() const { return m_defId; }
    // The control that gets the focus when the dialog does.
    void RememberFocus(HWND control) { m_focus = control; }

    // ---- The end of a modal run ------------------------------------------------------
    // Modal dialogs end their run; a modeless one is hidden.
    void SetModal(bool modal) { m_modal = modal; }
    void End(INT_PTR result);
    bool Ended() const { return m_ended; }
    INT_PTR Result() const { return m_result; }
    // Runs a nested event loop until the dialog ends (or its window is destroyed).
    static void RunModalLoop(HWND hwnd);
    void ResetEnd() { m_ended = false; }

private:
    void FocusRemembered();
    // A pop-up dialog without a sizing border keeps the size it is given.
    bool HasFixedSize() const;

    HWND m_hwnd;
    HFONT m_font = nullptr;
    bool m_ownsFont = false;
    SIZE m_baseUnits{6, 13};
    UINT m_defId = 0;
    HWND m_focus = nullptr;
    bool m_modal = false;
    bool m_ended = false;
    INT_PTR m_result = 0;
    QEventLoop* m_loop = nullptr;
};
