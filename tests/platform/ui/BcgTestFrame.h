#pragma once

// A main frame built on the toolbar library as the program's is: a menu bar,
// two toolbars (resources 310 and 311) docked in one row at the top, user
// toolbars enabled, and handlers that log the library's registered messages.

#include "platform/ui/framework/CBCGMDIFrameWnd.h"
#include "platform/ui/framework/CBCGMenuBar.h"
#include "platform/ui/framework/CBCGToolBar.h"
#include "tests/platform/ui/BarsTestApp.h"

#include <string>
#include <vector>

class BcgTestFrame : public CBCGMDIFrameWnd {
    DECLARE_DYNCREATE(BcgTestFrame)
public:
    CBCGMenuBar m_menuBar;
    CBCGToolBar m_standard;
    CBCGToolBar m_second;
    // The messages heard: "menu x y", "reset <id>", "help <page>".
    std::vector<std::string> m_heard;

    void DockBarNextTo(CControlBar* pBar, CControlBar* pNeighbour);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnToolbarMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarReset(WPARAM wParam, LPARAM lParam);
    LRESULT OnCustomizeHelp(WPARAM wParam, LPARAM lParam);
    void OnMainCommand() { g_barsLog.push_back("main"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnComboCommand() { g_barsLog.push_back("combo"); }
    DECLARE_MESSAGE_MAP()
};

// Declares the two toolbar resources and their bitmaps (16 x 15 images in
// four colours).
void RegisterTestToolbars();

class BcgTest : public BarsAppTest {
protected:
    void SetUp() override;
    BcgTestFrame* Frame() const { return static_cast<BcgTestFrame*>(Main()); }
};
