// The application object: start-up with its settings, cursors, line styles
// and command line; the managers' states kept over a restart; the splash.
#include "app/shell/CTovrinApp.h"

#include "tests/app/TovrinAppFixture.h"

#include "app/shell/CSplashWnd.h"
#include "app/map/CTovrinDoc.h"
#include "app/shell/appfolders.h"
#include "app/shell/programresources.h"

#include "routing/CTopoLayerProcessView.h"

#include "engine/views/CEditLayerView.h"
#include "engine/views/CScrollMapView.h"
#include "engine/views/toolcursors.h"

#include "kavel/kavel.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/base/SettingsStore.h"
#include "platform/base/appinfo.h"
#include "platform/ui/framework/CFileDialog.h"
#include "platform/ui/framework/CDocTemplate.h"
#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The window as the screen shows it.
QImage ShownPixels(CWnd* wnd)
{
    HWND__* w = LookupWindow(wnd->GetSafeHwnd());
    return w && w->m_widget ? w->m_widget->grab().toImage() : QImage();
}

TEST_F(TovrinAppTest, AStartWithoutAFileShowsTheMainWindowMaximisedWithNoMap)
{
    WriteDefaultSettings();
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_TRUE(Frame()->IsZoomed());
    EXPECT_EQ(OpenDocumentCount(), 0);
    EXPECT_TRUE(ModalHook::Shown().empty()) << "nothing to report";

    // The one template: map documents, with the map list's file type.
    ASSERT_NE(m_app->m_pDocTemplate, nullptr);
    CString filter;
    m_app->m_pDocTemplate->GetDocString(filter, CDocTemplate::filterName);
    EXPECT_EQ(filter, "Map List File (*.QLM)");
    EXPECT_EQ(m_app->m_pDocTemplate->m_pDocClass, RUNTIME_CLASS(CTovrinDoc));

    // File New makes no map either.
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(OpenDocumentCount(), 0);
}

TEST_F(TovrinAppTest, TheFolderSettingsComeFromTheSettingsFileCutTo126Characters)
{
    const std::string longFolder = "/" + std::string(140, 'p') + "/";
    WriteSettings("[directory]\nSymbolDir=/opt/tovrin/symbols/\nPatternDir=" + longFolder +
                  "\nSystemLibDir=/opt/tovrin/lib/\nMapDir=/srv/maps/\n");
    ASSERT_TRUE(Start());
    EXPECT_STREQ(g_szSymbolDir, "/opt/tovrin/symbols/");
    EXPECT_EQ(std::string(g_szPatternDir), longFolder.substr(0, 126));
    EXPECT_STREQ(g_szSystemLibDir, "/opt/tovrin/lib/");
    EXPECT_STREQ(g_szMapDir, "/srv/maps/");
}

TEST_F(TovrinAppTest, ASettingsFileWithoutTheSectionGivesTheInstallationsFolders)
{
    WriteSettings("[elsewhere]\nMapDir=/srv/maps/\n");
    ASSERT_TRUE(Start());
    const std::string program = GetProgramFolder();
    EXPECT_EQ(std::string(g_szSymbolDir), (program + "symbols/").substr(0, 126));
    EXPECT_EQ(std::string(g_szPatternDir), (program + "patterns/").substr(0, 126));
    EXPECT_EQ(std::string(g_szSystemLibDir), (program + "SystemLib/").substr(0, 126));
    EXPECT_EQ(std::string(g_szMapDir), (program + "Maps/").substr(0, 126));
}

TEST_F(TovrinAppTest, ASettingsFileOfOtherBytesGivesTheInstallationsFolders)
{
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
    WriteSettings("[directory\nMapDir\n" + bytes);
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::string(g_szMapDir), (GetProgramFolder() + "Maps/").substr(0, 126));
}

TEST_F(TovrinAppTest, StartUpLoadsTheLineStylesAndTheToolCursors)
{
    WriteDefaultSettings();
    ASSERT_TRUE(Start());
    EXPECT_GT(QLGetNumUseStyles(), 0) << "linestyles.lnz from the system-library folder";

    // The table shares its handles with the views' own loads.
    const HCURSOR table[] = {m_app->m_hAddPointCursor, m_app->m_hCopyMoveCursor,   m_app->m_hZoomInCursor,
                             m_app->m_hZoomOutCursor,  m_app->m_hPanCursor,        m_app->m_hArrowCursor,
                             m_app->m_hBoxSelectCursor, m_app->m_hMoveCursor,      m_app->m_hTextCursor,
                             m_app->m_hBoxSelect2Cursor, m_app->m_hRouteRemoveCursor, m_app->m_hRouteInfoCursor};
    for (HCURSOR cursor : table)
        EXPECT_NE(cursor, nullptr);
    EXPECT_EQ(m_app->m_hZoomInCursor, LoadToolCursor(CURSOR_ZOOM_IN));
    EXPECT_EQ(m_app->m_hArrowCursor, ::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_NE(m_app->m_hAddPointCursor, m_app->m_hBoxSelectCursor);
}

TEST_F(TovrinAppTest, WithoutTheLineStyleFileTheProgramStillStarts)
{
    WriteSettings("[directory]\nSystemLibDir=" + m_dir.File("nothing/") + "\n");
    ASSERT_TRUE(Start());
    EXPECT_NE(Frame(), nullptr);
}

TEST_F(TovrinAppTest, AMapListOnTheCommandLineOpensAndOneThatCannotOpenEndsTheStart)
{
    WriteDefaultSettings();
    const std::string map = WriteMap("city", "city");
    ASSERT_TRUE(Start({"/nologo", map}));
    ASSERT_EQ(OpenDocumentCount(), 1);
    Stop();

    ModalHook::QueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(Start({"/nologo", m_dir.File("maps/missing.QLM")}));
    EXPECT_FALSE(ModalHook::Shown().empty()) << "the failed open was reported";
}

// The main window is maximised before the command line's map opens, so the
// map opens at the scale that opening it again gives.
TEST_F(TovrinAppTest, TheMapOnTheCommandLineOpensAtTheScaleOfALaterOpening)
{
    WriteDefaultSettings();
    const std::string map = WriteMap("city", "city");
    ASSERT_TRUE(Start({"/nologo", map}));
    Idle();
    auto scaleOfTheMap = [this] {
        POSITION tp = m_app->GetFirstDocTemplatePosition();
        CDocTemplate* docTemplate = m_app->GetNextDocTemplate(tp);
        POSITION dp = docTemplate->GetFirstDocPosition();
        auto* view = dynamic_cast<CScrollMapView*>(ViewOf(dynamic_cast<CTovrinDoc*>(docTemplate->GetNextDoc(dp))));
        return view ? view->GetScale() : 0.0;
    };
    const double first = scaleOfTheMap();
    m_app->CloseAllDocuments(FALSE);
    ASSERT_NE(Open(map), nullptr);
    Idle();
    EXPECT_GT(first, 0.0);
    EXPECT_DOUBLE_EQ(first, scaleOfTheMap());
}

// The main window's caption and icons: the program's icon on the main
// window and the map list's on a map window; the caption names the map as
// the framework does, in brackets after the program while the map window
// is maximised, before it otherwise.
TEST_F(TovrinAppTest, TheCaptionNamesTheMapOneWayForEachStateOfItsWindow)
{
    WriteDefaultSettings();
    const std::string map = WriteMap("city", "city");
    ASSERT_TRUE(Start({"/nologo", map}));
    Idle();
    BOOL maximized = FALSE;
    CMDIChildWnd* child = Frame()->MDIGetActive(&maximized);
    ASSERT_NE(child, nullptr);
    auto caption = [&] {
        CString text;
        Frame()->GetWindowText(text);
        return std::string(text.GetString());
    };
    EXPECT_TRUE(maximized) << "a map window opens maximised";
    EXPECT_EQ(caption(), "Tovrin - [city.QLM]");
    child->MDIRestore();
    Idle();
    EXPECT_EQ(caption(), "city.QLM - Tovrin");
    child->MDIMaximize();
    Idle();
    EXPECT_EQ(caption(), "Tovrin - [city.QLM]");

    const HINSTANCE resources = AfxGetResourceHandle();
    auto iconOf = [](CWnd* wnd) { return reinterpret_cast<HICON>(wnd->SendMessage(WM_GETICON, ICON_BIG)); };
    EXPECT_EQ(iconOf(Frame()), ::LoadIcon(resources, MAKEINTRESOURCE(IDR_MAINFRAME)));
    EXPECT_EQ(iconOf(child), ::LoadIcon(resources, MAKEINTRESOURCE(IDR_MAPLISTTYPE)));
    EXPECT_NE(iconOf(child), nullptr);
}

// Prompts of the menus and toolbars show in the active map window's status
// bar, where a greyed Change Direction says what it waits for.
TEST_F(TovrinAppTest, PromptsShowInTheActiveMapWindowsStatusBar)
{
    WriteDefaultSettings();
    ASSERT_TRUE(Start({"/nologo", WriteMap("city", "city")}));
    Idle();
    CMDIChildWnd* child = Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CWnd* bar = child->GetMessageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Frame()->GetMessageBar(), bar);
    Frame()->SendMessage(WM_SETMESSAGESTRING, ID_CHANGE_DIRECTION);
    CString shown;
    bar->GetWindowText(shown);
    EXPECT_EQ(shown, "Change Direction of the street clicked (choose the street layer in the Layer list first)");
}

// The map list of the command line opens once the frame is made and shown
// maximised, the folders are read and the line styles and cursors are
// loaded.
TEST_F(TovrinAppTest, TheCommandLinesMapOpensAfterTheSetUpInTheMaximisedWindow)
{
    WriteDefaultSettings();
    QLFreeStyleLib();
    ModalHook::QueueMessageBoxAnswer(IDOK);
    ASSERT_FALSE(Start({"/nologo", m_dir.File("maps/missing.QLM")}, true));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_TRUE(Frame()->IsZoomed());
    EXPECT_EQ(std::string(g_szMapDir), m_dir.File("maps/"));
    EXPECT_GT(QLGetNumUseStyles(), 0);
    EXPECT_NE(m_app->m_hRouteInfoCursor, nullptr);
    EXPECT_EQ(Frame()->GetMethodButtonText(), "Shortest Path") << "the frame made whole";
}

// File Open starts in the maps folder while the maps opened come from it;
// after a map from elsewhere, in that map's folder, also after a restart.
TEST_F(TovrinAppTest, FileOpenStartsInTheMapsFolderUntilAMapComesFromElsewhere)
{
    WriteDefaultSettings();
    const std::string inside = WriteMap("city", "city");
    std::filesystem::create_directories(m_dir.File("elsewhere"));
    std::filesystem::copy(m_dir.File("maps/city"), m_dir.File("elsewhere/city"),
                          std::filesystem::copy_options::recursive);
    const std::string outside = m_dir.File("elsewhere/city/city.QLM");
    ASSERT_TRUE(Start());

    // The folder the dialog is given, then the map chosen in it (none: cancel).
    auto open = [&](const std::string& path) {
        std::string startedIn;
        ModalHook::QueueDialogAnswer(FILEOPENORD, path.empty() ? IDCANCEL : IDOK, [&](CObject& d) {
            auto& dialog = static_cast<CFileDialog&>(d);
            startedIn = dialog.m_ofn.lpstrFile;
            dialog.SetChosenPath(path.c_str());
        });
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        Idle();
        return startedIn;
    };
    EXPECT_EQ(open(""), m_dir.File("maps/")) << "no map opened yet";
    EXPECT_EQ(open(inside), m_dir.File("maps/"));
    EXPECT_EQ(OpenDocumentCount(), 1);
    EXPECT_EQ(open(""), m_dir.File("maps/")) << "the last map lies in the maps folder";
    EXPECT_EQ(open(outside), m_dir.File("maps/"));
    EXPECT_EQ(OpenDocumentCount(), 2);
    EXPECT_EQ(open(""), m_dir.File("elsewhere/city/"));

    ASSERT_TRUE(Restart());
    EXPECT_EQ(open(""), m_dir.File("elsewhere/city/")) << "the recent-file list keeps it";
    std::filesystem::remove_all(m_dir.File("elsewhere"));
    EXPECT_EQ(open(""), m_dir.File("maps/")) << "a folder that is gone";
}

TEST_F(TovrinAppTest, TheManagersStatesAreSavedAtTheEndAndComeBackAtTheNextStart)
{
    WriteDefaultSettings();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_app->m_MouseManager.SetCommandForDblClick(1, ID_VIEW_ZOOM_IN));
    // A key of the user's: Ctrl+K opens a map.
    HACCEL accel = Frame()->m_hAccelTable;
    const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'K', static_cast<WORD>(ID_FILE_OPEN)}};
    ASSERT_TRUE(SetAcceleratorTableEntries(accel, keys, 1));

    // Closing the frame saves the keys; the end of the program the menus and the mouse.
    Frame()->SendMessage(WM_CLOSE);
    SettingsStore& store = SettingsStore::Get();
    EXPECT_TRUE(store.KeyExists(KEYBOARD_STATE_KEY));
    EXPECT_FALSE(store.KeyExists(MOUSE_STATE_KEY));
    m_running = false;
    m_app->ExitInstance();
    EXPECT_TRUE(store.KeyExists(MOUSE_STATE_KEY));
    EXPECT_TRUE(store.KeyExists(MENUS_STATE_KEY));
    m_app.reset();

    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->m_MouseManager.GetViewDblClickCommand(1), ID_VIEW_ZOOM_IN);
    EXPECT_EQ(m_app->m_MouseManager.GetViewIdByName("Test view"), 1);
    EXPECT_NE(m_app->m_ContextMenuManager.GetMenuByName("Test menu"), nullptr);
    ACCEL loaded[4] = {};
    ASSERT_EQ(CopyAcceleratorTable(Frame()->m_hAccelTable, loaded, 4), 1);
    EXPECT_EQ(loaded[0].key, 'K');
}

TEST_F(TovrinAppTest, ADoubleClickRunsTheCommandBoundToItsViewOrBeeps)
{
    WriteDefaultSettings();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_app->OnViewDoubleClick(1));
    EXPECT_FALSE(m_app->OnViewDoubleClick(7)) << "no such view";
    m_app->m_MouseManager.SetCommandForDblClick(1, ID_METHOD_RELATION);
    EXPECT_TRUE(m_app->OnViewDoubleClick(1));
    EXPECT_EQ(Frame()->GetMethodButtonText(), "Relation");
}

// The splash shows over the start and goes once the map is drawn, with or
// without a map to open.
TEST_F(TovrinAppTest, TheSplashShowsOverTheStartUntilTheMapIsDrawn)
{
    // Whether the splash showed, and whether it still showed its picture
    // when the map was first drawn: the start-up holds the event loop, so
    // the splash is drawn on the screen each time it is put there (also
    // when the main window shows and it is put over it again).
    class Watch : public QObject {
    public:
        bool m_splashShown = false;
        bool m_splashDrawnSinceShown = false;
        int m_mapPaints = 0;
        bool m_splashOverFirstPaint = false;

    protected:
        bool eventFilter(QObject* object, QEvent* event) override
        {
            auto* widget = dynamic_cast<WindowWidget*>(object);
            CWnd* wnd = widget && widget->Window() ? CWnd::FromHandlePermanent(widget->Window()) : nullptr;
            if (dynamic_cast<CSplashWnd*>(wnd) && event->type() == QEvent::Show) {
                m_splashShown = true;
                m_splashDrawnSinceShown = false;
            }
            if (dynamic_cast<CSplashWnd*>(wnd) && event->type() == QEvent::Paint)
                m_splashDrawnSinceShown = true;
            if (dynamic_cast<CScrollMapView*>(wnd) && event->type() == QEvent::Paint && m_mapPaints++ == 0)
                m_splashOverFirstPaint = CSplashWnd::c_pSplashWnd && CSplashWnd::c_pSplashWnd->IsWindowVisible() &&
                                         m_splashDrawnSinceShown;
            return false;
        }
    };
    WriteDefaultSettings();
    const std::string map = WriteMap("city", "city");
    for (const std::vector<std::string>& args : {std::vector<std::string>{map}, std::vector<std::string>{}}) {
        const char* start = args.empty() ? "without a map" : "with a map";
        Watch watch;
        QCoreApplication::instance()->installEventFilter(&watch);
        ASSERT_TRUE(Start(args)) << start;
        QCoreApplication::instance()->removeEventFilter(&watch);
        EXPECT_TRUE(watch.m_splashShown) << start;
        EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr) << start;
        if (!args.empty()) {
            EXPECT_GT(watch.m_mapPaints, 0);
            EXPECT_TRUE(watch.m_splashOverFirstPaint);
        }
        Stop();
    }
}

TEST_F(TovrinAppTest, TheSplashShowsItsPictureCentredAndItsTimerClosesIt)
{
    WriteDefaultSettings();
    ASSERT_TRUE(Start());
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(Frame());
    CSplashWnd* splash = CSplashWnd::c_pSplashWnd;
    ASSERT_NE(splash, nullptr);
    CRect rect;
    splash->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 360);
    EXPECT_EQ(rect.Height(), 220);
    EXPECT_TRUE(splash->IsWindowVisible());

    // What shows is the picture: a black edge around the title in white and
    // the red route over a dark blue street grid.
    const QImage shown = ShownPixels(splash);
    ASSERT_EQ(shown.size(), QSize(360, 220));
    struct Spot {
        int x, y;
        QColor colour;
    } spots[] = {
        {0, 0, QColor(0, 0, 0)},
        {359, 219, QColor(0, 0, 0)},
        {30, 190, QColor(220, 30, 30)},
        {330, 140, QColor(220, 30, 30)},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(shown.pixelColor(spot.x, spot.y), spot.colour) << spot.x << "," << spot.y;
    int white = 0;
    for (int y = 28; y < 28 + 49; ++y)
        for (int x = 0; x < 360; ++x)
            white += shown.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_GT(white, 1000) << "the title's letters";

    // The program passes no messages to the splash: a click leaves it.
    splash->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, splash);
    splash->SendMessage(WM_TIMER, SPLASH_TIMER);
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
    EXPECT_NE(Frame(), nullptr);
}

TEST_F(TovrinAppTest, TheSplashHidesForAKeyOrButtonPassedToIt)
{
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(nullptr)) << "no splash, nothing to do";
    WriteDefaultSettings();
    ASSERT_TRUE(Start());
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(Frame());
    ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr);
    MSG move{};
    move.message = WM_MOUSEMOVE;
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&move));
    EXPECT_NE(CSplashWnd::c_pSplashWnd, nullptr);
    MSG key{};
    key.message = WM_KEYDOWN;
    EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(&key));
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
}

TEST_F(TovrinAppTest, NoLogoOnTheCommandLineShowsNoSplash)
{
    WriteDefaultSettings();
    ASSERT_TRUE(Start({"-nologo"}));
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
}

} // namespace
