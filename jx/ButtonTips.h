#pragma once

// The tips of a window's buttons: the name of the button under the pointer,
// shown just below it while the pointer stays on it. The window hands on
// the messages it pre-translates and its timer. A disabled button hears of
// no pointer, so it shows no tip.

#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <utility>
#include <vector>

class CWnd;

class ButtonTips {
public:
    // The owner's timer that watches for the pointer leaving a button.
    static constexpr UINT_PTR kTimer = 0x4A58;

    void Add(CWnd* button, const char* text);
    // A move shows the tip of the button under the pointer (or none); a
    // click or a key hides it.
    void Relay(CWnd* owner, const MSG& msg);
    void OnTimer(CWnd* owner);
    void Hide(CWnd* owner);

private:
    // The button under a point of the screen; -1 for none.
    int ButtonAt(POINT screen) const;
    void Show(CWnd* owner, int index);

    std::vector<std::pair<CWnd*, CString>> m_tips;
    int m_shown = -1;
};
