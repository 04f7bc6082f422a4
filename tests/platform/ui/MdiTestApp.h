#pragma once

// A small MDI program for the framework tests: an application, its main
// frame, one multiple-document template (resource 129) whose documents,
// child frames and views log what the framework asks of them, and a
// fixture that starts and ends it around each test.

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/framework/CMDIFrameWnd.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWinApp.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MdiClientWindow;

// What the framework did, in order, across all the objects below.
extern std::vector<std::string> g_mdiLog;

class MdiTestDoc : public CDocument {
    DECLARE_DYNCREATE(MdiTestDoc)
public:
    ~MdiTestDoc() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;

    static bool s_refuseNew;
    static bool s_refuseOpen;

protected:
    void OnDocCommand() { g_mdiLog.push_back("doc " + std::string(GetTitle())); }
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class MdiTestView : public CView {
    DECLARE_DYNCREATE(MdiTestView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    std::string Name() const;

    CSize m_initialClient;

protected:
    void OnViewCommand() { g_mdiLog.push_back("view " + Name()); }
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); g_mdiLog.push_back("update view " + Name()); }
    DECLARE_MESSAGE_MAP()
};

class MdiTestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(MdiTestChild)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Takes command 1009 before its view does.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void OnChildCommand() { g_mdiLog.push_back("child"); }
    DECLARE_MESSAGE_MAP()
};

class MdiTestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(MdiTestMainFrame)
protected:
    void OnMainCommand() { g_mdiLog.push_back("main"); }
    DECLARE_MESSAGE_MAP()
};

class MdiTestApp : public CWinApp {
public:
    MdiTestApp() : CWinApp("Tovrin") {}
    BOOL InitInstance() override;

    CMultiDocTemplate* m_pTemplate = nullptr;

protected:
    void OnAppCommand() { g_mdiLog.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};

// Starts the program with its main frame shown; each test opens its maps.
class MdiAppTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A map-list file in the test folder, opened through the template.
    MdiTestDoc* Open(const std::string& name);
    MdiTestMainFrame* Main() const { return static_cast<MdiTestMainFrame*>(m_app.m_pMainWnd); }
    static MdiTestView* ViewOf(CDocument* doc);
    int ChildCount() const;
    // The window layer's object of the frame's MDI client.
    static MdiClientWindow* MdiClientOf(CMDIFrameWnd* frame);

    TempDir m_dir;
    MdiTestApp m_app;
};
