/*
 * Writes a three-layer map to a temporary folder, opens it in a real frame and view, and drives
 * the view with window messages. SetUp makes the layer files, the database and the printers but
 * opens nothing, so a test can still change m_entries or m_ini before it calls Open. Open then
 * writes the map list, creates document, frame and view, and loads the map. The pixel readers look
 * at what has been drawn so far, so a test paints before it reads.
 */
#include "tests/app/MapViewFixture.h"

#include "tests/app/MapListFixture.h"

#include "jx/jx.h"

#include "engine/blocks/BlockLock.h"
#include "engine/records/layerheader.h"
#include "engine/stringutil.h"

#include "platform/base/ModalHook.h"
#include "platform/base/resources.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/winapi/printers.h"
#include "platform/gdi/winapi/printing.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/winapi/messagepump.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/TopologyFixture.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <regex>

BEGIN_MESSAGE_MAP(TestMapWindow, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int TestMapWindow::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class comes first, and -1 from here makes the creation of the window fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    static const UINT indicators[] = {0, 32790, 32791, 32792};
    // The status bar takes its pane texts from string resources. They are registered here just
    // where the program has not already supplied them, so existing strings are kept.
    for (const StringResource& s : {StringResource{32790, "Distance      "}, StringResource{32791, "Unit      "},
                                    StringResource{32792, "NumCross   "}})
        if (!FindStringResource(s.id))
            RegisterStringResources({s});
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 4))
        return -1;
    return 0;
}

namespace {

// The layer's styles for drawing: solid regions and lines of one colour,
// small grey points, every kind of object shown.
void SetStyles(CEditLayerDoc& doc, COLORREF colour)
{
    // Fill, background and outline share one colour, so a pixel gives the same value inside a
    // region and on its edge.
    LAYER_HEADER& h = doc.m_header;
    h.wDisplayFlags = LAYER_SHOW_ALL;
    h.lineStyle = LINE_STYLE{0, colour, 0, 3, 1.0f};
    h.regionStyle.nFillKind = 0;
    h.regionStyle.crFill = colour;
    h.regionStyle.crBackground = colour;
    h.regionStyle.outline = LINE_STYLE{0, colour, 0, 1, 1.0f};
    h.pointStyle.bKind = 0;
    h.pointStyle.crColor = RGB(80, 80, 80);
    h.pointStyle.nSize = 3;
}

// The rotation of text record 0, in tenths of a degree.
void RotateFirstText(CEditLayerDoc& doc, LONG orientation)
{
    // The record is copied out so that the table's lock is released before the text data is
    // locked. Its dwOffset is the byte offset of the text's header within the text data block.
    OBJECT_RECORD first;
    {
        BlockLock table(doc.GetTableBlock(TABLE_TEXTS));
        ASSERT_TRUE(table.Ok());
        first = table.As<OBJECT_RECORD>()[0];
    }
    BlockLock data(&doc.m_blocks[BLOCK_TEXT_DATA]);
    ASSERT_TRUE(data.Ok());
    auto* header = reinterpret_cast<TEXT_HEADER*>(data.Data() + first.dwOffset);
    header->lf.lfOrientation = orientation;
    header->crColor = RGB(0, 0, 255);
}

// Packs x into the low word and y into the high word, as mouse messages carry them: (10, 20)
// becomes 0x0014000A.
LPARAM PointParam(CPoint at) { return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)); }

} // namespace

void MapViewTest::SetUp()
{
    ModalHook::Reset();
    TakePrintedPages();
    UseTestPrinters(m_dir.File("map.pdf"));
    JX_ResetEngine();

    LayerFixture places("places");
    SetStyles(places.Doc(), PLACES_FILL);
    // The two corner points make the layer's objects span the full 400 x 300.
    places.AddPoint(0, 0);
    places.AddPoint(400, 300);
    m_placePoint = places.AddPoint(60, 200);
    places.AddRegion({{20, 20}, {120, 20}, {120, 120}, {20, 120}});
    m_placeText = places.AddText(300, 40, "Avenyn", -12, 1.0);
    // 450 tenths are 45 degrees. The helper changes record 0, which is this text because it is the
    // first one added to the layer.
    RotateFirstText(places.Doc(), 450);
    POINT_STYLE own{};
    own.bKind = 0;
    own.crColor = RGB(255, 0, 255);
    own.nSize = 7;
    own.dRefScale = 1.0;
    // Gives this one point a magenta style of size 7, against the grey size 3 of the layer's other
    // points.
    ASSERT_EQ(places.Doc().SetPointStyleOverride(&own, m_placePoint), 1);
    ASSERT_TRUE(places.Save(m_dir.File("places.GLB")));

    TopologyFixture roads("roads");
    SetStyles(roads.Layer().Doc(), ROADS_COLOUR);
    const int a = roads.AddNode(50, 250), b = roads.AddNode(350, 250), c = roads.AddNode(350, 100);
    roads.AddStreet(a, b);
    roads.AddStreet(b, c);
    // The two family names match m_ini: Road=Streets names the street layer and Topo=Roads the
    // graph. The graph's name is set after Save, so WriteTopology is what puts it into the file.
    SetFieldText(roads.Layer().Doc().m_header.szFamily, "Streets");
    ASSERT_TRUE(roads.Save(m_dir.File("roads.glt")));
    SetFieldText(roads.header.szFamily, "Roads");
    ASSERT_TRUE(roads.WriteTopology(m_dir.File("roads.glt")));

    LayerFixture parks("parks");
    SetStyles(parks.Doc(), PARKS_FILL);
    parks.AddRegion({{200, 150}, {260, 150}, {260, 210}, {200, 210}});
    ASSERT_TRUE(parks.Save(m_dir.File("parks.GLB")));

    CreateAttributeDatabase(m_dir.File("test.db"),
                            {AttributeTable("Places", {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}}),
                             AttributeTable("Roads")});
    // The order gives the layer numbers PLACES, ROADS and PARKS. The last entry has no table and
    // is not visible.
    m_entries = {NewLayerEntry(m_dir.File("places.GLB"), "Places"), NewLayerEntry(m_dir.File("roads.glt"), "Roads"),
                 NewLayerEntry(m_dir.File("parks.GLB"), "", false)};
    m_app.m_pMainWnd = &m_main;
}

// The document is released from its unique_ptr because closing it deletes it, and the pointer
// would otherwise delete it again. The other branch covers a window left without a document in
// m_doc.
void MapViewTest::TearDown()
{
    // Closing the map destroys its window (the frame and the view delete
    // themselves) and then the document.
    if (CTovrinDoc* doc = m_doc.release())
        doc->OnCloseDocument();
    else if (m_frame)
        m_frame->DestroyWindow();
    // Frame and view are plain pointers to windows that have deleted themselves, so they are
    // cleared here.
    m_frame = nullptr;
    m_view = nullptr;
    m_app.m_pMainWnd = nullptr;
    UseSystemPrinters();
    JX_ResetEngine();
    TakePrintedPages();
    ModalHook::Reset();
}

void MapViewTest::Open(bool initialUpdate)
{
    FixtureMap map = NewFixtureMap("test", m_dir.File("test.db").c_str());
    map.entries = m_entries;
    const std::string path = m_dir.Write("test.QLM", MapListBytes({map}));
    m_dir.Write("test.ini", m_ini);

    m_doc.reset(static_cast<CTovrinDoc*>(RUNTIME_CLASS(CTovrinDoc)->CreateObject()));
    auto* frame = new TestMapWindow;
    // Tells the frame which view class to create and which document to attach to it.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTovrinView);
    context.m_pCurrentDoc = m_doc.get();
    // A frame that fails to be made deletes itself.
    ASSERT_TRUE(frame->Create(nullptr, "map", WS_POPUP | WS_VISIBLE, CRect(30, 30, 430, 360), nullptr, nullptr, 0,
                              &context));
    // Stored after Create has succeeded, so TearDown does not touch a frame that has deleted
    // itself.
    m_frame = frame;
    m_view = dynamic_cast<CTovrinView*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(m_view, nullptr);
    // The frame grows until its view's client area is 400 x 300 pixels.
    CRect client;
    m_view->GetClientRect(&client);
    CRect outer;
    m_frame->GetWindowRect(&outer);
    // Adds what the client area lacks to the outer size: with an outer width of 400 and a client
    // width of 396, the new width is 400 + 400 - 396 = 404.
    m_frame->MoveWindow(outer.left, outer.top, outer.Width() + 400 - client.Width(),
                        outer.Height() + 300 - client.Height());
    m_frame->RecalcLayout();
    // The map is loaded once the view exists and has its final size, and the first update follows
    // when there is a map to show.
    ASSERT_TRUE(m_doc->OnOpenDocument(path.c_str()));
    if (initialUpdate)
        m_view->OnInitialUpdate();
    Paint();
}

// One metre is one pixel here, so map point (70, 70) is at pixel (70, 70), inside the filled
// square of layer 0.
void MapViewTest::ShowAtScaleOne()
{
    m_view->SetScale(1.0);
    // Set after the scale, so that this rectangle holds whatever SetScale made of it. Writing the
    // field directly updates nothing else, hence the two calls that follow.
    m_view->m_rcWorld.SetRect(0, 0, 400, 300);
    m_view->UpdateScrollState();
    m_view->Refresh();
    Paint();
}

// SendMessage returns after the view has handled the message, so a test can check the result at
// once. MK_LBUTTON is added because the button counts as down during a press; Release leaves it
// out.
void MapViewTest::Press(CPoint at, UINT flags) { m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, PointParam(at)); }

void MapViewTest::Release(CPoint at, UINT flags) { m_view->SendMessage(WM_LBUTTONUP, flags, PointParam(at)); }

// The flags, such as MK_CONTROL, go with both the press and the release.
void MapViewTest::Click(CPoint at, UINT flags)
{
    Press(at, flags);
    Release(at, flags);
}

void MapViewTest::Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }

void MapViewTest::Paint()
{
    // Handles the queued events first, then makes the view paint whatever is still invalid.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_view->UpdateWindow();
}

COLORREF MapViewTest::WindowPixel(CPoint at) const
{
    CClientDC dc(m_view);
    return dc.GetPixel(at.x, at.y);
}

COLORREF MapViewTest::BufferPixel(CPoint at) const
{
    // Without a back buffer the result is CLR_INVALID, which matches no real colour.
    if (!m_view->m_pMemDC || !m_view->m_pBackBuffer)
        return CLR_INVALID;
    // The bitmap is selected just for the reading; the previous one goes back because the device
    // context belongs to the view.
    CBitmap* old = m_view->m_pMemDC->SelectObject(m_view->m_pBackBuffer);
    const COLORREF pixel = m_view->m_pMemDC->GetPixel(at.x, at.y);
    m_view->m_pMemDC->SelectObject(old);
    return pixel;
}

// The PDF printer is first in the list and its port is the file it writes to.
void UseTestPrinters(const std::string& pdfFile)
{
    PrinterDescription pdf;
    pdf.name = kPdfPrinterName;
    pdf.kind = PrinterKind::Pdf;
    pdf.port = pdfFile;
    PrinterDescription image;
    image.name = "Test Image Printer";
    image.kind = PrinterKind::Image;
    image.dpi = 100;
    SetPrintersForTesting({pdf, image});
}

int PdfPageCount(const std::string& path)
{
    const std::string pdf = TempDir::Read(path);
    // Each page object says "/Type /Page" (the page tree says "/Pages").
    static const std::regex page("/Type\\s*/Page(?![s])");
    // Counts the matches by walking the iterator to its end, so empty text gives 0.
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}
