/*
 * Builds a small MDI program for tests of menus and bars, and runs it inside a fixture. SetUp
 * registers menus and accelerators, Start lets InitInstance add the strings, the document template
 * and the shown main frame, and TearDown closes the documents before the frame. Number 300 joins
 * the frame's title, menu and accelerators, as 301 does for the documents. The view and frame
 * handlers append to g_barsLog, where a test reads which command ran. A test that needs another
 * frame or more resources must set them between SetUp and Start.
 */
#include "tests/platform/ui/BarsTestApp.h"

#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/base/resources.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/winapi/menuapi.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <QImage>

std::vector<std::string> g_barsLog;

std::string BmpFileOf(const QImage& image)
{
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4
    // gives 16. The spare byte stays zero from the string's fill.
    int rowBytes = (image.width() * 3 + 3) / 4 * 4;
    std::string bits;
    // The header below gives a positive height, which in this format means that the bottom row
    // comes first.
    for (int y = image.height() - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(rowBytes), '\0');
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            row[static_cast<std::size_t>(3 * x)] = static_cast<char>(qBlue(p));
            row[static_cast<std::size_t>(3 * x + 1)] = static_cast<char>(qGreen(p));
            row[static_cast<std::size_t>(3 * x + 2)] = static_cast<char>(qRed(p));
        }
        bits += row;
    }
    std::string file;
    // Shifting out the low byte first gives little-endian fields on any host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        file += static_cast<char>(v & 0xFF);
        file += static_cast<char>(v >> 8);
    };
    file += "BM";
    // The pixels come after a 14-byte file header and a 40-byte info header, hence 54. A 2 x 1
    // image has one 8-byte row and makes a file of 62 bytes.
    u32(static_cast<std::uint32_t>(54 + bits.size()));
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(image.width()));
    u32(static_cast<std::uint32_t>(image.height()));
    u16(1);
    u16(24);
    u32(0);
    u32(static_cast<std::uint32_t>(bits.size()));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    return file + bits;
}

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
    ON_UPDATE_COMMAND_UI(2020, OnUpdateIdleText)
    ON_UPDATE_COMMAND_UI(2021, OnUpdateOff)
END_MESSAGE_MAP()

BOOL BarsApp::InitInstance()
{
    // Registered before the template and LoadFrame, which look these strings up by number.
    RegisterStringResources({
        {300, "Tovrin\n\nTovrin"},
        {301, "\nMap List\nMap List Document\nMap List File (*.QLM)\n.QLM\nMap.Document\nMap List  Document"},
    });
    m_pTemplate = new CMultiDocTemplate(301, RUNTIME_CLASS(BarsDoc), RUNTIME_CLASS(BarsChild), RUNTIME_CLASS(BarsView));
    AddDocTemplate(m_pTemplate);
    // An empty m_makeFrame falls back to BarsMainFrame.
    CMDIFrameWnd* main = m_makeFrame ? m_makeFrame() : new BarsMainFrame;
    if (!main->LoadFrame(300, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    // Set after LoadFrame has succeeded, so that a failed start leaves TearDown no window to
    // close.
    m_pMainWnd = main;
    main->MoveWindow(0, 0, 800, 600);
    main->ShowWindow(SW_SHOW);
    main->UpdateWindow();
    return TRUE;
}

void BarsAppTest::SetUp()
{
    // The log is global and would otherwise carry lines over from the test before.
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
    // F5 stands in both tables, as 2011 here and 2001 below. BarsMainFrame and BarsView handle
    // just the second, so a log line after F5 shows that the document's table was used.
    RegisterAcceleratorResource(300, {{FVIRTKEY | FCONTROL, 'M', 2010}, {FVIRTKEY, VK_F5, 2011}});
    RegisterAcceleratorResource(301, {{FVIRTKEY, VK_F5, 2001}, {FVIRTKEY | FCONTROL, 'D', 2002}});
}

void BarsAppTest::Start()
{
    // A failed ASSERT leaves this method but not the calling test; m_started then stays false.
    ASSERT_TRUE(m_app.InitApplication());
    ASSERT_TRUE(m_app.InitInstance());
    m_started = true;
}

void BarsAppTest::TearDown()
{
    PopupMenuHook::Reset();
    if (m_app.m_pMainWnd) {
        m_app.CloseAllDocuments(FALSE);
        // Read again, because closing the documents may have changed the main window.
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
    }
    // Pending events run before the hook and the config folder are reset, so that work left by the
    // destroyed windows still meets the test's settings.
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
    // Gives the first view; the document must have one.
    POSITION pos = doc->GetFirstViewPosition();
    return doc->GetNextView(pos);
}
