#include "tests/platform/ui/BarsTestApp.h"

#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/base/resources.h"
#include "platform/ui/PopupMenuHook.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/menuapi.h"
#include "tests/platform/ui/WindowTestSupport.h"

std::vector<std::string> g_barsLog;

IMPLEMENT_DYNCREATE(BarsDoc, CDocument)

IMPLEMENT_DYNCREATE(BarsView, CView)
BEGIN_MESSAGE_MAP(BarsView, CView)
    ON_COMMAND(2001, OnViewCommand)
    ON_COMMAND(2002, OnDisabledCommand)
    ON_UPDATE_COMMAND_UI(2002, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(2003, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(2004, OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(2005, OnUpdateRenamed)
    ON_UPDATE_COMMAND_UI(2006, OnUpdateEnabled)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(BarsChild, CMDIChildWnd)

IMPLEMENT_DYNCREATE(BarsMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(BarsMainFrame, CMDIFrameWnd)
    ON_COMMAND(2010, OnMainCommand)
END_MESSAGE_MAP()

BOOL BarsApp::InitInstance()
{
    RegisterStringResources({
        {300, "Tovrin\n\nTovrin"},
        {301, "\nMap List\nMap List Document\nMap List File (*.QLM)\n.QLM\nMap.Document\nMap List  Document"},
    });
    m_pTemplate = new CMultiDocTemplate(301, RUNTIME_CLASS(BarsDoc), RUNTIME_CLASS(BarsChild), RUNTIME_CLASS(BarsView));
    AddDocTemplate(m_pTemplate);
    CMDIFrameWnd* main = m_makeFrame ? m_makeFrame() : new BarsMainFrame;
    if (!main->LoadFrame(300, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainWnd = main;
    main->MoveWindow(0, 0, 800, 600);
    main->ShowWindow(SW_SHOW);
    main->UpdateWindow();
    return TRUE;
}

void BarsAppTest::SetUp()
{
    g_barsLog.clear();
    ModalHook::Reset();
    PopupMenuHook::Reset();
    SetConfigFolder(m_dir.File("config"));
    RegisterMenuResource(300, {
        {MF_POPUP, 0, "&File", {{MF_STRING, ID_FILE_OPEN, "&Open Map...\tCtrl+O"},
                                {MF_SEPARATOR},
                                {MF_STRING, ID_FILE_MRU_FILE1, "Recent File"},
                                {MF_SEPARATOR},
                                {MF_STRING, ID_APP_EXIT, "E&xit"}}},
        {MF_POPUP, 0, "&View", {{MF_STRING, 2010, "&Main"}, {MF_STRING, 2011, "&Nothing"}}},
    });
    RegisterMenuResource(301, {
        {MF_POPUP, 0, "&File", {{MF_STRING, ID_FILE_OPEN, "&Open Map...\tCtrl+O"}, {MF_STRING, ID_FILE_CLOSE, "&Close"}}},
        {MF_POPUP, 0, "&Map", {{MF_STRING, 2001, "&View command\tF5"},
                               {MF_STRING, 2002, "&Disabled"},
                               {MF_STRING, 2003, "&Checked"},
                               {MF_STRING, 2004, "&Radio"},
                               {MF_STRING, 2005, "Old text"},
                               {MF_POPUP, 0, "&More", {{MF_STRING, 2006, "&Enabled"}, {MF_STRING, 2011, "&Nothing"}}}}},
    });
    RegisterAcceleratorResource(300, {{FVIRTKEY | FCONTROL, 'M', 2010}, {FVIRTKEY, VK_F5, 2011}});
    RegisterAcceleratorResource(301, {{FVIRTKEY, VK_F5, 2001}, {FVIRTKEY | FCONTROL, 'D', 2002}});
}

void BarsAppTest::Start()
{
    ASSERT_TRUE(m_app.InitApplication());
    ASSERT_TRUE(m_app.InitInstance());
    m_started = true;
}

void BarsAppTest::TearDown()
{
    PopupMenuHook::Reset();
    if (m_app.m_pMainWnd) {
        m_app.CloseAllDocuments(FALSE);
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
    }
    ProcessEvents();
    ModalHook::Reset();
    SetConfigFolder("");
}

CDocument* BarsAppTest::Open(const std::string& name)
{
    std::string path = m_dir.Write(name, "map");
    return m_app.OpenDocumentFile(path.c_str());
}

CView* BarsAppTest::ViewOf(CDocument* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    return doc->GetNextView(pos);
}
