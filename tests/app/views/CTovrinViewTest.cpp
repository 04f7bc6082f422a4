// The application view: the first fit, the route method from the main
// frame's method button, the style defaults of new points and texts, and
// the quick-view link.
#include "tests/app/MapViewFixture.h"

#include "engine/blocks/BlockLock.h"
#include "engine/views/CPointDataDlg.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <cstring>
#include <string>

class TovrinViewTest : public MapViewTest {};

TEST_F(TovrinViewTest, TheFirstUpdateFitsTheMapAtEightTimesAndCentresIt)
{
    Open(false);
    EXPECT_FALSE(m_view->m_bDrawingEnabled);
    // The fit of the 400 x 300 map into the window before the scroll bars come.
    m_view->ComputeFitScale();
    const double fit = m_view->GetScale();
    m_view->OnInitialUpdate();
    EXPECT_TRUE(m_view->m_bDrawingEnabled);
    const double scale = m_view->GetScale();
    EXPECT_DOUBLE_EQ(scale, fit * 8.0);
    // Centred in the 400 x 300 client area; the bars then take their room on the right and bottom.
    const CDoubleRect& window = m_view->m_rcWorld;
    EXPECT_DOUBLE_EQ(window.left, 200.0 - 400 / (2 * scale));
    EXPECT_DOUBLE_EQ(window.top, 150.0 - 300 / (2 * scale));
    EXPECT_DOUBLE_EQ(window.Width(), m_view->m_rcClient.Width() / scale);
    // The map's middle is drawn at the window's middle: the square (20, 20)-(120, 120)
    // lies left of and above it, so the middle is white; road node (350, 250) lies below.
    Paint();
    EXPECT_EQ(WindowPixel({200, 150}), WHITE);
    EXPECT_EQ(m_main.m_target, m_view) << "the view became the quick-view bar's target";
    EXPECT_EQ(m_main.m_panel.m_inits, 1);
}

TEST_F(TovrinViewTest, NothingIsDrawnBeforeTheFirstUpdate)
{
    Open(false);
    m_view->SetScale(1.0);
    m_view->m_rcWorld.SetRect(0, 0, 400, 300);
    CClientDC dc(m_view);
    dc.FillSolidRect(0, 0, 400, 300, RGB(1, 2, 3));
    m_view->Invalidate(FALSE);
    Paint();
    EXPECT_EQ(WindowPixel({70, 70}), RGB(1, 2, 3));
}

struct MethodCase {
    const char* name;
    const char* text;
    int method;
};

class TovrinViewMethodTest : public MapViewTest, public testing::WithParamInterface<MethodCase> {};

TEST_P(TovrinViewMethodTest, ActivationTakesTheMethodFromTheButtonText)
{
    Open();
    m_view->m_nRouteMethod = 99;
    m_main.m_target = nullptr;
    m_main.m_methodText = GetParam().text;
    m_view->OnActivateView(TRUE, m_view, m_view);
    EXPECT_EQ(m_view->m_nRouteMethod, GetParam().method);
    EXPECT_EQ(m_main.m_target, m_view);
}

INSTANTIATE_TEST_SUITE_P(Rows, TovrinViewMethodTest,
                         testing::Values(MethodCase{"ShortestPath", "Shortest Path", 4},
                                         MethodCase{"NearestNToOne", "Nearest Node N - 1", 6},
                                         MethodCase{"NearestOneToN", "Nearest Node 1 - N", 5},
                                         MethodCase{"Relation", "Relation", 3},
                                         MethodCase{"ComparedExactly", "relation", 0},
                                         MethodCase{"NoMethod", "Select Method", 0}),
                         [](const testing::TestParamInfo<MethodCase>& info) { return info.param.name; });

TEST_F(TovrinViewTest, AViewActivatedAfterAnotherWasLeftAsksToHideTheBarOnce)
{
    Open();
    m_view->OnActivateView(FALSE, nullptr, m_view);
    m_view->OnActivateView(TRUE, m_view, nullptr);
    EXPECT_EQ(m_main.m_hideAsks, 1);
    m_view->OnActivateView(TRUE, m_view, nullptr);
    EXPECT_EQ(m_main.m_hideAsks, 1);
}

TEST_F(TovrinViewTest, TypedTextTakesTheLookOfTheLayersFirstTextUnrotated)
{
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(PLACES);
    Command(ID_ADD_TEXT);
    Click({150, 280});
    m_view->SendMessage(WM_CHAR, 'A', 1);
    EXPECT_EQ(m_view->m_typingHeader.crColor, RGB(0, 0, 255));
    EXPECT_EQ(m_view->m_typingHeader.lf.lfHeight, -12);
    EXPECT_EQ(m_view->m_typingHeader.lf.lfOrientation, 0);
    // The layer's own text keeps its rotation.
    OBJECT_RECORD first{};
    CEditLayerDoc* layer = m_doc->GetVectorLayer(PLACES);
    {
        BlockLock table(layer->GetTableBlock(TABLE_TEXTS));
        first = table.As<OBJECT_RECORD>()[0];
    }
    BlockLock data(&layer->m_blocks[BLOCK_TEXT_DATA]);
    EXPECT_EQ(reinterpret_cast<const TEXT_HEADER*>(data.Data() + first.dwOffset)->lf.lfOrientation, 450);
}

TEST_F(TovrinViewTest, AddTextOverTheRoadGraphTypesIntoTheLayerThatHoldsTexts)
{
    // The road graph is the layer the map window made current, as the
    // delivered map has it: its clicks go to the route tools.
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(ROADS);
    m_view->m_nRememberedLayer = ROADS;
    CEditLayerDoc* places = m_doc->GetVectorLayer(PLACES);
    CEditLayerDoc* roads = m_doc->GetVectorLayer(ROADS);
    const int placeTexts = places->GetTextCount();
    const int roadTexts = roads->GetTextCount();
    Command(ID_ADD_TEXT);
    Click({150, 280});
    for (char c : std::string("Kiosk"))
        m_view->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
    m_view->SendMessage(WM_CHAR, 10, 1);
    EXPECT_EQ(places->GetTextCount(), placeTexts + 1);
    EXPECT_EQ(roads->GetTextCount(), roadTexts);
}

TEST_F(TovrinViewTest, AddTextIsOffWithTheReasonWhenOnlyTheRoadGraphCouldHoldIt)
{
    m_entries = {m_entries[1]};
    m_ini = "[TopoView]\nTopo=Roads\n[RoadView]\nRoad=Roads\n";
    Open();
    m_doc->SetCurrentLayer(0);
    m_view->m_nRememberedLayer = 0;
    struct : CCmdUI {
        void Enable(BOOL bOn) override
        {
            enabled = bOn != FALSE;
            m_bEnableChanged = TRUE;
        }
        bool enabled = true;
    } state;
    state.m_nID = ID_ADD_TEXT;
    state.DoUpdate(m_view, FALSE);
    EXPECT_FALSE(state.enabled);
    EXPECT_STREQ(m_frame->m_statusBar.GetPaneText(0), "This map has no layer for texts besides its road graph.");
}

// A text typed on a layer whose texts are in a "VNI-" face is stored in VNI,
// whether the keyboard's characters are in Windows-1252 or not; Backspace
// takes off a whole letter with its marks.
TEST_F(TovrinViewTest, TextTypedOnTheMapInAVniFaceIsStoredInVni)
{
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(PLACES);
    CEditLayerDoc* layer = m_doc->GetVectorLayer(PLACES);
    {
        OBJECT_RECORD first{};
        {
            BlockLock table(layer->GetTableBlock(TABLE_TEXTS));
            first = table.As<OBJECT_RECORD>()[0];
        }
        BlockLock data(&layer->m_blocks[BLOCK_TEXT_DATA]);
        std::strcpy(reinterpret_cast<TEXT_HEADER*>(data.Data() + first.dwOffset)->lf.lfFaceName, "VNI-Helve");
    }
    auto typeOnMap = [&](const char* utf8) {
        QWidget* widget = LookupWindow(m_view->m_hWnd)->m_widget;
        for (char32_t c : QString::fromUtf8(utf8).toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, c == '\b' ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier,
                            QString::fromUcs4(&c, 1));
            QCoreApplication::sendEvent(widget, &press);
        }
    };
    const struct {
        const char* typed;
        std::string stored;
    } cases[] = {
        {"Ngõ Huyện Hỏa Lò Quán Sứ", "Ngo\xF5 Huye\xE4n Ho\xFB" "a Lo\xF8 Qua\xF9n S\xF6\xF9"},
        {"Söder", "Soder"},
        {"Åvägen", "Avagen"},
        {"O'Brien \"Bar\"", "O'Brien \"Bar\""},
        {"Đường X\b", "\xD1\xF6\xF4\xF8ng "},
        {"Ngã\b\bhi", "Nhi"},
    };
    int x = 100;
    for (const auto& c : cases) {
        Command(ID_ADD_TEXT);
        Click({x, 280});
        x += 20;
        m_view->SetFocus();
        typeOnMap(c.typed);
        const int texts = layer->GetTextRecordCount();
        m_view->SendMessage(WM_CHAR, 10, 1);   // Ctrl+Enter ends the text
        ASSERT_EQ(layer->GetTextRecordCount(), texts + 1) << c.typed;
        OBJECT_RECORD added{};
        {
            BlockLock table(layer->GetTableBlock(TABLE_TEXTS));
            added = table.As<OBJECT_RECORD>()[texts];
        }
        BlockLock data(&layer->m_blocks[BLOCK_TEXT_DATA]);
        const char* bytes = reinterpret_cast<const char*>(data.Data() + added.dwOffset + sizeof(TEXT_HEADER));
        EXPECT_EQ(std::string(bytes, std::strlen(bytes)), c.stored) << c.typed;
    }

    // A layer without texts takes typed text in a VNI face too.
    m_doc->SetCurrentLayer(PARKS);
    CEditLayerDoc* parks = m_doc->GetVectorLayer(PARKS);
    ASSERT_EQ(parks->GetTextRecordCount(), 0);
    Command(ID_ADD_TEXT);
    Click({230, 180});
    m_view->SetFocus();
    typeOnMap("Hồ Söder");
    m_view->SendMessage(WM_CHAR, 10, 1);
    ASSERT_EQ(parks->GetTextRecordCount(), 1);
    OBJECT_RECORD added{};
    {
        BlockLock table(parks->GetTableBlock(TABLE_TEXTS));
        added = table.As<OBJECT_RECORD>()[0];
    }
    BlockLock data(&parks->m_blocks[BLOCK_TEXT_DATA]);
    const auto* header = reinterpret_cast<const TEXT_HEADER*>(data.Data() + added.dwOffset);
    EXPECT_STREQ(header->lf.lfFaceName, "VNI-times");
    EXPECT_STREQ(reinterpret_cast<const char*>(header + 1), "Ho\xE0 Soder");
}

// With an attribute database that cannot take the place's row, the place is
// refused, with the reason, before its dialog asks for its texts.
TEST_F(TovrinViewTest, APlaceIsRefusedWhenTheDatabaseCannotTakeItsRow)
{
    m_dir.Write("test.db", "Name;District\n");
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(PLACES);
    Command(ID_ADD_POINT);
    CEditLayerDoc* layer = m_doc->GetVectorLayer(PLACES);
    const int points = layer->GetPointRecordCount();
    ModalHook::Reset();
    Click({150, 280});
    EXPECT_EQ(layer->GetPointRecordCount(), points);
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    const std::string said = ModalHook::Shown()[0].text;
    EXPECT_NE(said.find(m_dir.File("test.db")), std::string::npos) << said;
    EXPECT_NE(said.find("not an attribute database"), std::string::npos) << said;
    EXPECT_NE(said.find("The place is not added."), std::string::npos) << said;
}

TEST_F(TovrinViewTest, ANewPointTakesTheLayersFirstPointStyleOverride)
{
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(PLACES);
    Command(ID_ADD_POINT);
    CEditLayerDoc* layer = m_doc->GetVectorLayer(PLACES);
    const int points = layer->GetPointRecordCount();
    ModalHook::QueueDialogAnswer(IDD_POINT_DATA, IDOK, [](CObject& d) {
        static_cast<CPointDataDlg&>(d).SetDlgItemText(IDC_POINT_NAME, "Kiosk");
    });
    Click({150, 280});
    ASSERT_EQ(layer->GetPointRecordCount(), points + 1);
    OBJECT_RECORD added{};
    {
        BlockLock table(layer->GetTableBlock(TABLE_POINTS));
        added = table.As<OBJECT_RECORD>()[points];
    }
    EXPECT_EQ(added.x1, 150);
    OBJECT_STYLE style{};
    ASSERT_EQ(layer->GetObjectStyle(&style, added.dwId), 1);
    EXPECT_EQ(style.point.crColor, RGB(255, 0, 255));
    EXPECT_EQ(style.point.nSize, 7);
}

// A paste longer than a text box of the point dialog takes keeps the first
// 50 characters, and the map window's status bar says that the box is full.
TEST_F(TovrinViewTest, APasteIntoThePointDialogKeepsWhatFitsAndSaysTheFieldIsFull)
{
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(PLACES);
    Command(ID_ADD_POINT);
    const std::string pasted = "Nha hang " + std::string(60, 'x');
    std::string kept;
    std::string said;
    ModalHook::QueueDialogAnswer(IDD_POINT_DATA, IDCANCEL, [&](CObject& d) {
        auto& dialog = static_cast<CPointDataDlg&>(d);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted.c_str()));
        dialog.GetDlgItem(IDC_POINT_NAME)->SetFocus();
        dialog.GetDlgItem(IDC_POINT_NAME)->SendMessage(WM_PASTE);
        CString name;
        dialog.GetDlgItemText(IDC_POINT_NAME, name);
        kept = name.GetString();
        said = m_frame->m_statusBar.GetPaneText(0).GetString();
    });
    Click({150, 280});
    EXPECT_EQ(kept, pasted.substr(0, 50));
    EXPECT_EQ(said, "Name is full: it holds at most 50 characters.");
}

TEST_F(TovrinViewTest, TheOverviewFrameFollowsTheWindow)
{
    Open();
    // The 101 x 101 overview area holds the 400 x 300 map at a quarter: 101 x 76 pixels.
    EXPECT_DOUBLE_EQ(m_view->GetQuickViewScale(), 0.25);
    EXPECT_EQ(m_view->GetQuickViewBitmapSize(), CSize(101, 76));
    ShowAtScaleOne();
    m_view->UpdateQuickViewRect();
    ASSERT_FALSE(m_main.m_panel.m_frames.empty());
    EXPECT_EQ(m_main.m_panel.m_frames.back(), CRect(0, 0, 100, 75));
    // A window past the map's far edges gives a frame cut at them.
    m_view->m_rcWorld.SetRect(200, 100, 600, 400);
    m_view->UpdateQuickViewRect();
    EXPECT_EQ(m_main.m_panel.m_frames.back(), CRect(50, 25, 100, 75));
    // Moving the frame in the bar moves the window, shifted back from the map's far edges.
    m_view->SetScale(2.0);
    const double width = m_view->m_rcClient.Width() / 2.0;
    const double height = m_view->m_rcClient.Height() / 2.0;
    m_view->ScrollToQuickViewRect(20, 10, 45, 30);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 80);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, 40);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.right, 80 + width);
    m_view->ScrollToQuickViewRect(80, 60, 105, 80);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.right, 400);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 400 - width);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.bottom, 300);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, 300 - height);
    // The route view's zoom to a rectangle moves the frame of the bar's target.
    ASSERT_EQ(m_main.m_target, m_view);
    const std::size_t frames = m_main.m_panel.m_frames.size();
    m_view->ZoomToRect(100.0, 100.0, 200.0, 200.0);
    EXPECT_GT(m_main.m_panel.m_frames.size(), frames);
}
