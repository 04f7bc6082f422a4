#pragma once

// A small MDI program for the tests of menus and bars: an application whose
// main frame (resource 300) the test chooses, one document template (301)
// with a view that handles a few commands and their updates, and a fixture
// that starts it in a folder of its own and ends it after each test.
//
// View commands: 2001 logs "view <title>", 2002 (always disabled) logs
// "disabled command ran"; updates: 2002 disabled, 2003
// checked, 2004 radio, 2005 retitled "Renamed", 2006 enabled. The main
// frame class of the fixture handles 2010 ("main") and leaves 2011 without
// a handler; its updates retitle 2020 "Idle text" and disable 2021.

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/framework/CMDIFrameWnd.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWinApp.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <ostream>

class QImage;

// Rectangles show their corners when a test fails.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

extern std::vector<std::string> g_barsLog;

// The bytes of a 24-bit bitmap file with the image's pixels.
std::string BmpFileOf(const QImage& image);

class BarsDoc : public CDocument {
    DECLARE_DYNCREATE(BarsDoc)
};

class BarsView : public CView {
    DECLARE_DYNCREATE(BarsView)
public:
    void OnDraw(CDC*) override {}

protected:
    void OnViewCommand() { g_barsLog.push_back("view " + std::string(GetDocument()->GetTitle())); }
    void OnDisabledCommand() { g_barsLog.push_back("disabled command ran"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateRadio(CCmdUI* pCmdUI) { pCmdUI->SetRadio(TRUE); }
    void OnUpdateRenamed(CCmdUI* pCmdUI) { pCmdUI->SetText("Renamed"); }
    void OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

class BarsChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(BarsChild)
};

class BarsMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(BarsMainFrame)
protected:
    void OnMainCommand() { g_barsLog.push_back("main"); }
    void OnUpdateIdleText(CCmdUI* pCmdUI) { pCmdUI->SetText("Idle text"); }
    void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

class BarsApp : public CWinApp {
public:
    BarsApp() : CWinApp("Tovrin") {}
    BOOL InitInstance() override;

    // Makes the main frame (a BarsMainFrame unless the test says otherwise).
    std::function<CMDIFrameWnd*()> m_makeFrame;
    CMultiDocTemplate* m_pTemplate = nullptr;
};

class BarsAppTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the program; tests that declare resources or choose the frame
    // do so first.
    void Start();

    // A document file in the test folder, opened through the template.
    CDocument* Open(const std::string& name);
    CMDIFrameWnd* Main() const { return static_cast<CMDIFrameWnd*>(m_app.m_pMainWnd); }
    static CView* ViewOf(CDocument* doc);

    TempDir m_dir;
    BarsApp m_app;
    bool m_started = false;
};
