#pragma once

// The MDI client of an MDI frame (mdiclient.h) on Qt's MDI area: the
// window that fills the frame's client area (less its bars) and holds the
// MDI child frames as the area's sub-windows. It keeps which child is active
// and in which order the children were last active, answers the MDI
// messages, and tells the children of every change of activation with
// WM_MDIACTIVATE (the child losing it and the child getting it both hear of
// both), whether the change came from the program (WM_MDIACTIVATE, a new
// child, a child destroyed) or from the user's click; and it lists the
// children in the frame's Window popup.

#include "platform/ui/winapi/WindowClassProc.h"

#include <memory>
#include <vector>

class QMdiArea;
class QObject;
class QMdiSubWindow;

// The behaviour of the window class of the MDI client.
class MdiClientWindow : public WindowClassProc {
public:
    explicit MdiClientWindow(HWND hwnd);
    ~MdiClientWindow() override;

    QMdiArea* Area() const { return m_area; }
    // The children, most recently active first.
    std::vector<HWND> ChildrenByActivation() const;

    bool DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    HWND ActiveChild() const;
    void Activate(HWND hWndChild);
    // lParam of WM_MDINEXT: nonzero goes back.
    void ActivateNext(bool previous);
    // A child is going away: the next child (in the order they were last
    // active) becomes the active one, and the child is destroyed.
    void DestroyChild(HWND hWndChild);
    void Cascade();
    void Tile();
    void SubWindowActivated(QMdiSubWindow* frame);
    // The Window popup's list of the children, made again.
    void ListChildrenInWindowMenu();
    // The child of an item of the list; nullptr for another id.
    HWND ChildOfWindowMenuItem(UINT nID) const;
    std::vector<HWND> ListedChildren() const;

    HWND m_hWnd;
    QMdiArea* m_area = nullptr;
    std::unique_ptr<QObject> m_context; // owns the connections to the area
    HWND m_active = nullptr;
    std::vector<HWND> m_history; // most recently active first
    bool m_activating = false;
    HMENU m_windowMenu = nullptr;
};
