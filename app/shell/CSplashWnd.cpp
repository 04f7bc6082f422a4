/*
 * Puts up one start-up picture window and takes it down when its timer fires, when
 * HideSplashScreen is called, or when a key or button press reaches PreTranslateAppMessage.
 * EnableSplashScreen has to run first, as the flag starts FALSE. ShowSplashScreen makes the
 * object, and its deletion clears c_pSplashWnd, so that a later call can make a new one.
 */
#include "app/shell/CSplashWnd.h"

#include "app/shell/programresources.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowclasses.h"

CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
BOOL CSplashWnd::c_bShowSplashWnd = FALSE;

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::~CSplashWnd()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
}

void CSplashWnd::EnableSplashScreen(BOOL bEnable)
{
    c_bShowSplashWnd = bEnable;
}

void CSplashWnd::ShowSplashScreen(CWnd* pParentWnd)
{
    if (!c_bShowSplashWnd || c_pSplashWnd)
        return;
    auto* splash = new CSplashWnd;
    // Set before Create, so that the destructor clears it when creation fails after the window
    // exists; the comparison below then sees nullptr and does not delete twice.
    c_pSplashWnd = splash;
    if (!splash->Create(pParentWnd)) {
        // A window destroyed during its creation has deleted its object already.
        if (c_pSplashWnd == splash)
            delete splash;
        return;
    }
    // UpdateWindow sends the paint directly, so the picture shows before start-up reaches a
    // message loop.
    splash->UpdateWindow();
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* pMsg)
{
    if (!c_pSplashWnd)
        return FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        c_pSplashWnd->HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CSplashWnd::Create(CWnd* pParentWnd)
{
    if (!m_bitmap.LoadBitmap(IDB_SPLASH))
        return FALSE;
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    // Clicks go through to the program under it, which takes them once it
    // has started.
    return CreateEx(WS_EX_LAYERED | WS_EX_TRANSPARENT, windowClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0,
                    bm.bmWidth, bm.bmHeight, HwndOf(pParentWnd), nullptr);
}

void CSplashWnd::HideSplashScreen()
{
    // This ends in PostNcDestroy, which deletes the object, so nothing after it may use a member.
    DestroyWindow();
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->UpdateWindow();
}

void CSplashWnd::PostNcDestroy()
{
    delete this;
}

int CSplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CenterWindow();
    SetTimer(SPLASH_TIMER, SPLASH_PERIOD, nullptr);
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC image;
    if (!image.CreateCompatibleDC(&dc))
        return;
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    CBitmap* old = image.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &image, 0, 0, SRCCOPY);
    // Takes m_bitmap out again: a bitmap can be selected into one device context at a time, and
    // the next paint needs it.
    image.SelectObject(old);
}

void CSplashWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == SPLASH_TIMER)
        HideSplashScreen();
}
