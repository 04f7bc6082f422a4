/*
 * Follows the pointer over a set of buttons and shows one tip at a time. Relay reacts to the
 * owner's mouse and key messages, while a timer polls the pointer, because no move message reaches
 * the owner once the pointer is over another program's window. Both compare ButtonAt with m_shown,
 * the index of the button whose tip is up or -1, and the timer is started by Show and stopped by
 * Hide.
 */
#include "jx/ButtonTips.h"

#include "platform/base/CRect.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/tooltips.h"
#include "platform/ui/winapi/windowapi.h"

namespace {

// How often the owner looks whether the pointer is still on the button.
constexpr UINT kWatchMs = 100;

} // namespace

// The button is kept as a plain pointer and has to outlive its entry; the text is copied.
void ButtonTips::Add(CWnd* button, const char* text) { m_tips.emplace_back(button, CString(text)); }

int ButtonTips::ButtonAt(POINT screen) const
{
    for (std::size_t i = 0; i < m_tips.size(); ++i) {
        CWnd* button = m_tips[i].first;
        if (!button->GetSafeHwnd() || !button->IsWindowVisible())
            continue;
        CRect rect;
        button->GetWindowRect(&rect);
        if (rect.PtInRect(screen))
            return static_cast<int>(i);
    }
    return -1;
}

void ButtonTips::Show(CWnd* owner, int index)
{
    CRect rect;
    m_tips[index].first->GetWindowRect(&rect);
    ::ShowToolTip(rect.left, rect.bottom + 2, m_tips[index].second);
    m_shown = index;
    owner->SetTimer(kTimer, kWatchMs, nullptr);
}

void ButtonTips::Hide(CWnd* owner)
{
    if (m_shown < 0)
        return;
    m_shown = -1;
    ::HideToolTip();
    // The owner's window may already be gone, and its timer with it.
    if (owner->GetSafeHwnd())
        owner->KillTimer(kTimer);
}

void ButtonTips::Relay(CWnd* owner, const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (const int index = ButtonAt(msg.pt); index != m_shown) {
            Hide(owner);
            if (index >= 0)
                Show(owner, index);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Hide(owner);
        break;
    default:
        break;
    }
}

void ButtonTips::OnTimer(CWnd* owner)
{
    POINT pointer{0, 0};
    ::GetCursorPos(&pointer);
    // Only hides; a tip for another button waits for the next move in Relay.
    if (ButtonAt(pointer) != m_shown)
        Hide(owner);
}
