/*
 * Runs the whole application object inside a test, from command line to exit code. SetUp points
 * the configuration at a temporary folder, which has to happen before Start reads it. Tests write
 * settings and maps, call Start, work through Frame, Open and Idle, and end with Stop; TearDown
 * calls Stop for those that did not. m_running carries that knowledge between them, while m_app
 * exists only from Start to Stop.
 */
#include "TovrinAppFixture.h"

#include "MapListFixture.h"

#include "app/map/CTovrinDoc.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/appfolders.h"

#include "engine/stringutil.h"

#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/messagepump.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/TopologyFixture.h"

#include <filesystem>

CommandState StateOf(CFrameWnd* frame, UINT id)
{
    CommandState state;
    state.m_nID = id;
    // TRUE asks for the command to be disabled when nothing handles it, so enabled is false in
    // that case too; handled tells the two apart.
    state.handled = state.DoUpdate(frame, TRUE) != FALSE;
    return state;
}

void TovrinAppTest::SetUp()
{
    ModalHook::Reset();
    PopupMenuHook::Reset();
    SetConfigFolder(m_dir.File("config"));
    std::filesystem::create_directories(m_dir.File("config"));
    std::filesystem::create_directories(m_dir.File("maps"));
}

void TovrinAppTest::TearDown()
{
    // This must come before the configuration folder is reset, since the program may still write
    // its settings while it ends.
    if (m_running)
        Stop();
    PopupMenuHook::Reset();
    ModalHook::Reset();
    SetConfigFolder("");
    // These folder paths are global buffers that outlive the application object; emptying them
    // keeps one test's folders out of the next.
    for (char* folder : {g_szSymbolDir, g_szPatternDir, g_szSystemLibDir, g_szMapDir})
        folder[0] = '\0';
}

void TovrinAppTest::WriteSettings(const std::string& text)
{
    m_dir.Write("config/Tovrin.ini", text);
}

void TovrinAppTest::WriteDefaultSettings()
{
    WriteSettings("[directory]\r\nSystemLibDir=" + GetProgramFolder() + "\r\nMapDir=" + m_dir.File("maps/") + "\r\n");
}

std::string TovrinAppTest::WriteMap(const std::string& folder, const std::string& name)
{
    const std::string dir = "maps/" + folder + "/";
    std::filesystem::create_directories(m_dir.File(dir));

    LayerFixture places("places");
    places.AddPoint(10, 10);
    places.AddPoint(90, 40);
    EXPECT_TRUE(places.Save(m_dir.File(dir + "places.GLB")));

    TopologyFixture roads("streets");
    const int a = roads.AddNode(0, 0), b = roads.AddNode(100, 0), c = roads.AddNode(100, 50);
    roads.AddStreet(a, b);
    roads.AddStreet(b, c);
    // The ini written below names the graph by this family, "Graph", not by its file name
    // "streets.glt".
    SetFieldText(roads.header.szFamily, "Graph");
    EXPECT_TRUE(roads.Save(m_dir.File(dir + "streets.glt")));

    const std::string database = m_dir.File(dir + name + ".db");
    CreateAttributeDatabase(database, {AttributeTable("places"), AttributeTable("streets")});
    FixtureMap map = NewFixtureMap(name.c_str(), database.c_str());
    // Places before streets: the entry order has to match PLACES_LAYER = 0 and GRAPH_LAYER = 1.
    map.entries.push_back(NewLayerEntry(m_dir.File(dir + "places.GLB"), "places"));
    map.entries.push_back(NewLayerEntry(m_dir.File(dir + "streets.glt"), "streets"));
    m_dir.Write(dir + name + ".ini", "[TopoView]\r\nTopo=Graph\r\n");
    return m_dir.Write(dir + name + ".QLM", MapListBytes({map}));
}

BOOL TovrinAppTest::Start(const std::vector<std::string>& args, bool keepFailedStart)
{
    m_app = std::make_unique<CTovrinApp>();
    // The first word stands for the program name, so the default arguments give a count of 2. argv
    // points into these strings, so the list is complete before any pointer is taken; adding a
    // word later could move them.
    std::vector<std::string> words = {"tovrin"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    m_app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
    // Set before the first step that can fail, so TearDown also ends a program whose start went
    // wrong.
    m_running = true;
    if (!m_app->InitApplication())
        return FALSE;
    const BOOL started = m_app->InitInstance();
    if (!started && !keepFailedStart && m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
        m_app->m_pMainWnd->DestroyWindow();
    return started;
}

int TovrinAppTest::Stop()
{
    // Cleared first, so TearDown does not stop the program a second time.
    m_running = false;
    if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
        m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    // A main window that a test kept from closing goes without saving.
    if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd()) {
        // FALSE closes the documents without ending the session. The main window may go along with
        // them, so it is looked up again before it is destroyed.
        m_app->CloseAllDocuments(FALSE);
        if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
            m_app->m_pMainWnd->DestroyWindow();
    }
    // Messages still waiting are handled while the application object exists; it is deleted two
    // steps further on.
    PumpWaitingMessages();
    const int code = m_app->ExitInstance();
    m_app.reset();
    // The splash goes with the program.
    if (CSplashWnd::c_pSplashWnd)
        CSplashWnd::c_pSplashWnd->DestroyWindow();
    return code;
}

BOOL TovrinAppTest::Restart(const std::vector<std::string>& args)
{
    Stop();
    return Start(args);
}

CMainFrame* TovrinAppTest::Frame() const
{
    // Null before Start, after Stop, and when the main window is not a CMainFrame.
    return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr;
}

void TovrinAppTest::Idle()
{
    PumpWaitingMessages();
    // Posted messages go first, so the bars are updated for the state they leave. Count 0 is the
    // first idle round, the one in which the framework updates its command states.
    m_app->OnIdle(0);
}

CTovrinDoc* TovrinAppTest::Open(const std::string& path)
{
    // Null when the path did not open or gave another type of document.
    return dynamic_cast<CTovrinDoc*>(m_app->OpenDocumentFile(path.c_str()));
}

CView* TovrinAppTest::ViewOf(CTovrinDoc* doc)
{
    if (!doc)
        return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    return doc->GetNextView(pos);
}

int TovrinAppTest::OpenDocumentCount() const
{
    return m_app->GetOpenDocumentCount();
}
