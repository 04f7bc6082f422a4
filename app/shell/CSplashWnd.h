#pragma once

// The splash window: a borderless popup showing bitmap 179, centred on the
// screen while the main frame is made, and gone once the start-up has drawn
// the main window and its map (at the latest 1500 ms after it came, when
// the start-up waits for the user meanwhile). There is at most one; it is
// made with new and deletes itself once destroyed.
//
// The command line's show-splash flag enables it. The mouse goes through it
// to the program under it. A key or mouse button pressed while it shows
// would hide it through PreTranslateAppMessage, but the program passes no
// messages there.

#include "platform/gdi/framework/CBitmap.h"
#include "platform/ui/framework/CWnd.h"

inline constexpr UINT_PTR SPLASH_TIMER = 1;
inline constexpr UINT SPLASH_PERIOD = 1500; // ms

class CSplashWnd : public CWnd {
public:
    ~CSplashWnd() override;

    static void EnableSplashScreen(BOOL bEnable = TRUE);
    // Shows the splash owned by the parent, when enabled and none shows yet.
    static void ShowSplashScreen(CWnd* pParentWnd = nullptr);
    // TRUE when the message was a key or a button pressed and the splash
    // was hidden for it.
    static BOOL PreTranslateAppMessage(MSG* pMsg);
    // Destroys the window and brings the main window up to date.
    void HideSplashScreen();

    // The one splash window (nullptr when none shows) and the enable flag.
    static CSplashWnd* c_pSplashWnd;
    static BOOL c_bShowSplashWnd;

    CBitmap m_bitmap;

protected:
    CSplashWnd() = default;
    // FALSE when the bitmap is missing or the window cannot be made.
    BOOL Create(CWnd* pParentWnd);
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};
