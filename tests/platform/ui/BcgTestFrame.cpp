/*
 * Creates a main frame with a menu bar and two toolbars in one row, and records the toolbar
 * library's messages in m_heard. RegisterTestToolbars must run before the frame is created,
 * because OnCreate loads toolbars 310 and 311 by number. BcgTest::SetUp keeps that order: base
 * fixture, resources, frame factory, then Start.
 */
#include "tests/platform/ui/BcgTestFrame.h"

#include "platform/base/resources.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/ui/framework/bcgmessages.h"
#include "platform/ui/framework/toolbarresources.h"

#include <QImage>

IMPLEMENT_DYNCREATE(BcgTestFrame, CBCGMDIFrameWnd)

BEGIN_MESSAGE_MAP(BcgTestFrame, CBCGMDIFrameWnd)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(BCGM_TOOLBARMENU, OnToolbarMenu)
    ON_REGISTERED_MESSAGE(BCGM_RESETTOOLBAR, OnToolbarReset)
    ON_REGISTERED_MESSAGE(BCGM_CUSTOMIZEHELP, OnCustomizeHelp)
    ON_COMMAND(2010, OnMainCommand)
    ON_COMMAND(2002, OnMainCommand)
    ON_UPDATE_COMMAND_UI(2002, OnUpdateDisabled)
    ON_COMMAND(2003, OnMainCommand)
    ON_UPDATE_COMMAND_UI(2003, OnUpdateChecked)
    ON_COMMAND(2030, OnComboCommand)
END_MESSAGE_MAP()

void RegisterTestToolbars()
{
    // Draws count images of 16 x 15 side by side, each a coloured 10 x 9 block on grey. The colour
    // tells which image a button shows; it repeats after four.
    auto strip = [](int count) {
        QImage image(16 * count, 15, QImage::Format_RGB32);
        image.fill(qRgb(192, 192, 192));
        const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
        for (int i = 0; i < count; ++i)
            for (int y = 3; y < 12; ++y)
                for (int x = 3; x < 13; ++x)
                    image.setPixel(16 * i + x, y, colours[i % 4]);
        return BmpFileOf(image);
    };
    // Five entries but four images: the separator uses none, so 2002 takes the third image, the
    // blue one.
    RegisterToolBarResource(310, {16, 15, {ID_FILE_OPEN, 2010, ID_SEPARATOR, 2002, 2003}});
    RegisterBitmapResource(310, strip(4));
    // This frame class has no handler for 2011 or 2020, unlike the commands 2010, 2002 and 2003
    // above, which share one.
    RegisterToolBarResource(311, {16, 15, {2011, 2020}});
    RegisterBitmapResource(311, strip(2));
    RegisterStringResources({{2010, "Runs the main command\nMain Command"}, {2020, "Second"}});
}

int BcgTestFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class goes first, since the bars need a created frame as parent. Returning -1 here
    // or below makes the creation of the window fail.
    if (CBCGMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_menuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_MENUBAR))
        return -1;
    m_menuBar.SetWindowText("Menubar");
    if (!m_standard.Create(this) || !m_standard.LoadToolBar(310))
        return -1;
    m_standard.SetWindowText("Standard Toolbar");
    if (!m_second.Create(this) || !m_second.LoadToolBar(311))
        return -1;
    m_second.SetWindowText("Second");
    // The cast gives the braced list one element type; without it the menu bar's pointer type
    // would differ from the others.
    for (CBCGToolBar* bar : {static_cast<CBCGToolBar*>(&m_menuBar), &m_standard, &m_second}) {
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        bar->EnableDocking(CBRS_ALIGN_ANY);
    }
    // The frame must accept docking before a bar is docked, and m_standard must be in place before
    // m_second is put beside it.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_menuBar);
    DockControlBar(&m_standard);
    DockBarNextTo(&m_second, &m_standard);
    InitUserToobars("Software\\Tovrin\\Control Bars", 0xE828, 0xE831);
    return 0;
}

void BcgTestFrame::DockBarNextTo(CControlBar* pBar, CControlBar* pNeighbour)
{
    // Without a fresh layout the neighbour's rectangle could still be the one from before it was
    // docked.
    RecalcLayout();
    CRect rect;
    pNeighbour->GetWindowRect(&rect);
    // One pixel to the right keeps the bar in the neighbour's row but places it after the
    // neighbour.
    rect.OffsetRect(1, 0);
    DWORD style = pNeighbour->GetBarStyle();
    // Picks the dock bar on the neighbour's side; 0 is passed when its style names no side.
    UINT id = (style & CBRS_ALIGN_TOP) ? AFX_IDW_DOCKBAR_TOP
              : (style & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
              : (style & CBRS_ALIGN_LEFT)   ? AFX_IDW_DOCKBAR_LEFT
              : (style & CBRS_ALIGN_RIGHT)  ? AFX_IDW_DOCKBAR_RIGHT
                                            : 0;
    DockControlBar(pBar, id, &rect);
}

LRESULT BcgTestFrame::OnToolbarMenu(WPARAM, LPARAM lParam)
{
    // The casts to SHORT keep the sign of a coordinate: 0xFFFB is logged as -5, not 65531.
    m_heard.push_back("menu " + std::to_string(static_cast<SHORT>(LOWORD(lParam))) + " " +
                      std::to_string(static_cast<SHORT>(HIWORD(lParam))));
    return 0;
}

LRESULT BcgTestFrame::OnToolbarReset(WPARAM wParam, LPARAM)
{
    m_heard.push_back("reset " + std::to_string(wParam));
    return 0;
}

LRESULT BcgTestFrame::OnCustomizeHelp(WPARAM wParam, LPARAM)
{
    m_heard.push_back("help " + std::to_string(wParam));
    return 0;
}

void BcgTest::SetUp()
{
    BarsAppTest::SetUp();
    RegisterTestToolbars();
    // Set before Start, which calls the factory. Frame() casts without a check and relies on this
    // choice.
    m_app.m_makeFrame = [] { return new BcgTestFrame; };
    Start();
}
