/*
 * Runs a small document and view program inside a test and writes the framework's calls to one
 * shared log, so that order can be checked across documents, views and frames. Several message
 * maps handle the same command ids, and the log line tells which object the routing reached first.
 * InitInstance registers the strings, adds the template and then loads the main frame, in that
 * order because the later steps look strings up by id. The fixture resets the shared state around
 * each test.
 */
#include "tests/platform/ui/MdiTestApp.h"

#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/base/resources.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/qt/MdiClientWindow.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowobjects.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <QMdiArea>

std::vector<std::string> g_mdiLog;

// The refusal flags are static because the framework creates the documents itself, which leaves a
// test no object to set them on beforehand.
bool MdiTestDoc::s_refuseNew = false;
bool MdiTestDoc::s_refuseOpen = false;

// 1001 is handled by the view too, and 1002 by the child frame, the main frame and the
// application, so these ids show who comes first in the routing.
IMPLEMENT_DYNCREATE(MdiTestDoc, CDocument)
BEGIN_MESSAGE_MAP(MdiTestDoc, CDocument)
    ON_COMMAND(1001, OnDocCommand)
    ON_COMMAND(1002, OnDocCommand)
    ON_UPDATE_COMMAND_UI(1007, OnUpdateDisabled)
END_MESSAGE_MAP()

MdiTestDoc::~MdiTestDoc()
{
    g_mdiLog.push_back("delete doc " + std::string(GetTitle()));
}

BOOL MdiTestDoc::OnNewDocument()
{
    g_mdiLog.push_back("new doc");
    // The call is logged before the flag is looked at, so a refused document leaves its line as
    // well; the base class is then not reached.
    return s_refuseNew ? FALSE : CDocument::OnNewDocument();
}

BOOL MdiTestDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    g_mdiLog.push_back("open doc");
    return s_refuseOpen ? FALSE : CDocument::OnOpenDocument(lpszPathName);
}

BOOL MdiTestDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    g_mdiLog.push_back("save doc " + std::string(GetTitle()));
    return CDocument::OnSaveDocument(lpszPathName);
}

void MdiTestDoc::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    // The handler of 1007 is in the view, so this tests a command whose state is decided by a
    // different object from the one that carries it out.
    pCmdUI->Enable(FALSE);
}

IMPLEMENT_DYNCREATE(MdiTestView, CView)
BEGIN_MESSAGE_MAP(MdiTestView, CView)
    ON_COMMAND(1001, OnViewCommand)
    ON_COMMAND(1007, OnViewCommand)
    ON_COMMAND(1009, OnViewCommand)
    ON_UPDATE_COMMAND_UI(1010, OnUpdateChecked)
END_MESSAGE_MAP()

std::string MdiTestView::Name() const
{
    // A view without a document logs as "?" instead of following a null pointer.
    return GetDocument() ? std::string(GetDocument()->GetTitle()) : std::string("?");
}

void MdiTestView::OnInitialUpdate()
{
    // Measured before CView's own work, so the test learns how large the view was when its first
    // update arrived.
    CRect client;
    GetClientRect(&client);
    m_initialClient = client.Size();
    g_mdiLog.push_back("initial update " + Name());
    CView::OnInitialUpdate();
}

void MdiTestView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    g_mdiLog.push_back(std::string(bActivate ? "activate " : "deactivate ") + Name());
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

IMPLEMENT_DYNCREATE(MdiTestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(MdiTestChild, CMDIChildWnd)
    ON_COMMAND(1002, OnChildCommand)
    ON_COMMAND(1003, OnChildCommand)
END_MESSAGE_MAP()

BOOL MdiTestChild::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Returning TRUE before the base class runs keeps 1009 from the view's handler. The test for
    // CN_COMMAND lets state queries for the same id take the normal route.
    if (nID == 1009 && nCode == CN_COMMAND) {
        g_mdiLog.push_back("child before its view");
        return TRUE;
    }
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL MdiTestChild::PreCreateWindow(CREATESTRUCT& cs)
{
    // The map windows' style: visible, maximised, with the document's title.
    cs.style = static_cast<LONG>(0x51CF8000);
    return CMDIChildWnd::PreCreateWindow(cs);
}

IMPLEMENT_DYNCREATE(MdiTestMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(MdiTestMainFrame, CMDIFrameWnd)
    ON_COMMAND(1002, OnMainCommand)
    ON_COMMAND(1003, OnMainCommand)
    ON_COMMAND(1004, OnMainCommand)
    ON_COMMAND(1008, OnMainCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(MdiTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(1002, OnAppCommand)
    ON_COMMAND(1003, OnAppCommand)
    ON_COMMAND(1005, OnAppCommand)
    ON_COMMAND(1008, OnAppCommand)
END_MESSAGE_MAP()

BOOL MdiTestApp::InitInstance()
{
    // The parts of a string are separated by line feeds. In 129 the first part, the window title,
    // is empty, so "Map List" is the second part, the document name.
    RegisterStringResources({
        {128, "Tovrin\n\nTovrin"},
        {129, "\nMap List\nMap List Document\nMap List File (*.QLM)\n.QLM\nMap.Document\nMap List  Document"},
    });
    m_pTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(MdiTestDoc), RUNTIME_CLASS(MdiTestChild),
                                        RUNTIME_CLASS(MdiTestView));
    AddDocTemplate(m_pTemplate);
    auto* main = new MdiTestMainFrame;
    if (!main->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    // Set once LoadFrame has succeeded; after a failed start it stays null, and TearDown skips the
    // closing steps.
    m_pMainWnd = main;
    main->MoveWindow(0, 0, 640, 480);
    main->ShowWindow(SW_SHOW);
    main->UpdateWindow();
    return TRUE;
}

void MdiAppTest::SetUp()
{
    g_mdiLog.clear();
    ModalHook::Reset();
    MdiTestDoc::s_refuseNew = false;
    MdiTestDoc::s_refuseOpen = false;
    // Must come before the application starts, so that its settings go to the test's temporary
    // folder.
    SetConfigFolder(m_dir.File("config"));
    ASSERT_TRUE(m_app.InitApplication());
    ASSERT_TRUE(m_app.InitInstance());
}

void MdiAppTest::TearDown()
{
    if (m_app.m_pMainWnd) {
        m_app.CloseAllDocuments(FALSE);
        // Looked at again because closing the documents may already have taken the main window
        // away.
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
    }
    // The main window's going asks the message loop to end; no loop runs
    // here, so that request is let go before the next test.
    ProcessEvents();
    ModalHook::Reset();
    SetConfigFolder("");
}

MdiTestDoc* MdiAppTest::Open(const std::string& name)
{
    std::string path = m_dir.Write(name, "map");
    // The result is null when the open fails, for instance with s_refuseOpen set.
    return static_cast<MdiTestDoc*>(m_app.OpenDocumentFile(path.c_str()));
}

MdiTestView* MdiAppTest::ViewOf(CDocument* doc)
{
    // Takes the first view, so the document must have one.
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<MdiTestView*>(doc->GetNextView(pos));
}

MdiClientWindow* MdiAppTest::MdiClientOf(CMDIFrameWnd* frame)
{
    // The shared pointer ends with this statement, so the raw pointer is good just as long as the
    // window layer keeps the object. It is null if the client has another kind of class object.
    return std::dynamic_pointer_cast<MdiClientWindow>(GetWindowClassProc(frame->m_hWndMDIClient)).get();
}

int MdiAppTest::ChildCount() const
{
    return static_cast<int>(MdiClientOf(Main())->ChildrenByActivation().size());
}
