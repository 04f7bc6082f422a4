#pragma once

// The framework's status bar: a row of panes along the bottom of a frame.
// SetIndicators makes one pane per id: ID_SEPARATOR (0) is the stretching
// message pane (no border; it shows the frame's messages and the menu
// prompts, SetWindowText), every other id is an indicator whose string
// resource is its first text and sets its width (trailing spaces widen it).
// Panes keep their text until the program changes it (SetPaneText), and at
// idle time each indicator's ON_UPDATE_COMMAND_UI handler along the frame's
// command route may enable (show the text of), disable (hide it), check
// (pop out) or retitle its pane.
//
// Panes are laid out from the right: each fixed pane takes its width plus
// its margins, the stretching panes share the rest. Texts are drawn in the
// default GUI font, left-aligned in sunken frames.
//
// Unlike the framework, an indicator without an update handler is not
// disabled at idle time, so that a pane written with SetPaneText alone (the
// route's distance and crossings) keeps showing its text.
//
// Kept: Create, SetIndicators, CommandToIndex, GetItemID, GetItemRect,
// GetPaneText, SetPaneText, GetPaneInfo, SetPaneInfo, GetPaneStyle,
// SetPaneStyle, GetCount, the SBPS_ styles NOBORDERS, POPOUT, DISABLED,
// STRETCH.
// Left out: owner-drawn panes, the size grip, the status bar control
// (GetStatusBarCtrl), panes of more than one line.

#include "platform/ui/framework/CControlBar.h"
#include "platform/ui/framework/toolbarresources.h"

#include <vector>

inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_OWNERDRAW = 0x1000;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
    // FALSE when an indicator has no string resource (its pane is made
    // all the same, empty and narrow).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The index of the pane with the id, or -1.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

protected:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int cxText = 0;
        CString text;
    };

    // The rectangles of all panes in the client area.
    std::vector<CRect> PaneRects() const;
    int TextWidth(const CString& text) const;
    void InvalidatePane(int nIndex);

    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);

    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};
