/*
 * Steps an integer position within a range and keeps it in line with the number a buddy window
 * shows. The arrow buttons, the repeat timer and the arrow keys in the buddy lead to Step, which
 * takes over the buddy's number, asks the parent, settles the new position, writes it back and
 * reports a scroll. Release ends a press: it stops the timer and sends SB_ENDSCROLL if a step was
 * let through. The buddy is another window that can go first, so its handle is looked up again
 * before its text is read or written.
 */
#include "platform/ui/qt/UpDownControl.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Up and Down in the buddy step the up-down control.
class ArrowKeys : public QObject {
public:
    explicit ArrowKeys(UpDownControl* owner) : m_owner(owner) {}
    // Returning true keeps Up and Down from the buddy, which would otherwise act on them too;
    // other keys and events pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        m_owner->Step(key == Qt::Key_Up ? 1 : -1);
        m_owner->Release();
        return true;
    }

private:
    UpDownControl* m_owner;
};

// A comma follows a digit when the number of digits after it is a multiple of three: 1234567 has
// six left after the 1 and three after the 4, giving 1,234,567. The sign is put back at the end so
// it does not count as a digit. Negating as long long keeps the smallest int from overflowing.
std::string WithThousands(int value)
{
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<std::size_t>(i)];
        if ((n - i - 1) % 3 == 0 && i != n - 1)
            out += ',';
    }
    return value < 0 ? "-" + out : out;
}

} // namespace

UpDownControl::UpDownControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    bool horizontal = Style() & UDS_HORZ;
    auto* widget = new QWidget(w->m_widget);
    // The up button is added first, so RightToLeft puts it on the right and TopToBottom puts it on
    // top.
    auto* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(widget);
    auto* down = new QToolButton(widget);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        // Clicking an arrow must not take the focus away from the edit the user is typing in.
        b->setFocusPolicy(Qt::NoFocus);
        // With their size hints ignored, the two buttons can shrink to share whatever size the
        // control is given.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(b);
    }
    widget->setFocusPolicy(Qt::NoFocus);
    Host(widget);
    m_repeat = new QTimer(Context());
    QObject::connect(m_repeat, &QTimer::timeout, Context(), [this] {
        m_repeat->setInterval(100);
        Step(m_direction);
    });
    QObject::connect(up, &QToolButton::pressed, Context(), [this] { Press(1); });
    QObject::connect(down, &QToolButton::pressed, Context(), [this] { Press(-1); });
    QObject::connect(up, &QToolButton::released, Context(), [this] { Release(); });
    QObject::connect(down, &QToolButton::released, Context(), [this] { Release(); });

    // The automatic buddy is the control made just before this one.
    if ((Style() & UDS_AUTOBUDDY) && w->m_hParent) {
        const std::vector<HWND>& siblings = w->m_hParent->m_children;
        auto at = std::find(siblings.begin(), siblings.end(), hwnd);
        // The first child has no window before it, and end() means this control is not in the
        // list; neither gets a buddy.
        if (at != siblings.begin() && at != siblings.end())
            SetBuddy(*(at - 1));
    }
}

UpDownControl::~UpDownControl()
{
    // The filter has no Qt parent and points back to this control, so it must go with it. Qt drops
    // a deleted filter from the widget it watched.
    delete m_buddyFilter;
}

void UpDownControl::SetBuddy(HWND buddy)
{
    // The old filter goes first, or arrow keys in the former buddy would still step this control.
    // A handle that names no window then leaves the control without a buddy.
    if (m_buddyFilter) {
        delete m_buddyFilter;
        m_buddyFilter = nullptr;
    }
    m_buddy = LookupWindow(buddy);
    if (!m_buddy)
        return;
    Align();
    if (Style() & UDS_ARROWKEYS)
        if (ControlWindow* control = ControlWindow::Of(m_buddy); control && control->Widget()) {
            m_buddyFilter = new ArrowKeys(this);
            control->Widget()->installEventFilter(m_buddyFilter);
        }
    if (Style() & UDS_SETBUDDYINT)
        ShowInBuddy();
}

// The control keeps its width, takes the buddy's height and sits on the buddy's edge. With a buddy
// from 10 to 110 and a control 16 wide, UDS_ALIGNRIGHT puts the control at 94 and leaves the buddy
// 84 wide at 10; UDS_ALIGNLEFT puts the control at 10 and the buddy at 26.
void UpDownControl::Align()
{
    if (!m_buddy || !(Style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    RECT buddy;
    ::GetWindowRect(m_buddy, &buddy);
    // GetWindowRect gives screen coordinates but MoveWindow wants the parent's, so the rectangle
    // is converted as its two corner points.
    HWND parent = ::GetParent(Handle());
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&buddy));
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&buddy) + 1);
    RECT mine;
    ::GetWindowRect(Handle(), &mine);
    int width = mine.right - mine.left;
    int height = buddy.bottom - buddy.top;
    if (Style() & UDS_ALIGNRIGHT) {
        ::MoveWindow(Handle(), buddy.right - width, buddy.top, width, height, TRUE);
        ::MoveWindow(m_buddy, buddy.left, buddy.top, std::max(0, static_cast<int>(buddy.right - buddy.left - width)),
                     height, TRUE);
    } else {
        ::MoveWindow(Handle(), buddy.left, buddy.top, width, height, TRUE);
        ::MoveWindow(m_buddy, buddy.left + width, buddy.top, std::max(0, static_cast<int>(buddy.right - buddy.left - width)),
                     height, TRUE);
    }
}

// The range may run downwards, as the default 100 to 0 does, while std::clamp needs its bounds in
// rising order.
int UpDownControl::Clamp(int position) const
{
    return std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

// On failure *position is left untouched. Commas and spaces are dropped before parsing, so 1,234
// reads as 1234.
bool UpDownControl::ReadBuddy(int* position) const
{
    if (!m_buddy || !LookupWindow(m_buddy) || !(Style() & UDS_SETBUDDYINT))
        return false;
    char text[64];
    // A text that does not fit with its terminator is refused, since a cut-off number would be
    // read as a different one.
    if (::GetWindowTextLength(m_buddy) >= static_cast<int>(sizeof text))
        return false;
    ::GetWindowText(m_buddy, text, sizeof text);
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (*p != ',' && *p != ' ')
            digits += *p;
    if (digits.empty())
        return false;
    // Base 16 accepts the 0x prefix that ShowInBuddy writes. Anything left after the number, as in
    // 12a, makes the whole text no number.
    char* end = nullptr;
    long value = std::strtol(digits.c_str(), &end, m_base == 16 ? 16 : 10);
    if (*end || value < INT32_MIN || value > INT32_MAX)
        return false;
    *position = static_cast<int>(value);
    return true;
}

void UpDownControl::ShowInBuddy()
{
    if (!m_buddy || !LookupWindow(m_buddy) || !(Style() & UDS_SETBUDDYINT))
        return;
    std::string text;
    if (m_base == 16) {
        // Hexadecimal is padded to four digits, so 255 shows as 0x00FF, and it takes no thousands
        // separators.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(m_pos));
        text = buffer;
    } else {
        text = (Style() & UDS_NOTHOUSANDS) ? std::to_string(m_pos) : WithThousands(m_pos);
    }
    ::SetWindowText(m_buddy, text.c_str());
}

// The last entry whose time has come wins, so entries must be in rising order of seconds. With the
// default table, an arrow held for 3 seconds steps by 5, and from 5 seconds on by 20. The first
// entry also serves when its own time has not yet come.
int UpDownControl::Increment() const
{
    if (m_accel.empty())
        return 1;
    // The clock runs between Press and Release; a step made without it counts as zero seconds.
    double seconds = m_held.isValid() ? m_held.elapsed() / 1000.0 : 0.0;
    int increment = static_cast<int>(m_accel.front().nInc);
    for (const UDACCEL& a : m_accel)
        if (seconds >= a.nSec)
            increment = static_cast<int>(a.nInc);
    return increment;
}

void UpDownControl::Press(int direction)
{
    // The clock starts before the first step, so that step uses the increment for zero seconds.
    m_held.start();
    m_direction = direction;
    m_stepped = false;
    Step(direction);
    if (Alive() && m_repeat) {
        // The first repeat waits half a second. The timer's handler then shortens the interval to
        // 100 ms, so it has to be set again for each press.
        m_repeat->setInterval(500);
        m_repeat->start();
    }
}

void UpDownControl::Release()
{
    if (m_repeat)
        m_repeat->stop();
    m_held.invalidate();
    if (!m_stepped)
        return;
    // Cleared before sending, so a Release made from within the parent's handler does not send
    // SB_ENDSCROLL twice.
    m_stepped = false;
    if (HWND parent = Parent())
        ::SendMessage(parent, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                      reinterpret_cast<LPARAM>(Handle()));
}

void UpDownControl::Step(int direction)
{
    // The parent's handlers may destroy the window during the calls below; this reference keeps
    // the object alive until Step returns.
    std::shared_ptr<ControlWindow> keep = shared_from_this();
    if (int shown; ReadBuddy(&shown))
        m_pos = Clamp(shown);
    // Direction 1 means towards upper. With the default range 100 to 0 this is -1, so the up arrow
    // takes 50 to 49.
    int towardsUpper = m_upper >= m_lower ? 1 : -1;
    int delta = direction * towardsUpper * Increment();
    NMUPDOWN nm{};
    nm.iPos = m_pos;
    nm.iDelta = delta;
    // The parent may also change iDelta, which is why the sum below uses nm.iDelta and not delta.
    if (NotifyParent(nm.hdr, UDN_DELTAPOS) || !Alive())
        return;
    int low = std::min(m_lower, m_upper);
    int high = std::max(m_lower, m_upper);
    // The sum is made in 64 bits because position plus step can exceed an int. Wrapping lands on
    // the opposite end and drops the excess: in 0 to 10, a step of 5 from 8 gives 0 with UDS_WRAP
    // and 10 without.
    long long wanted = static_cast<long long>(m_pos) + nm.iDelta;
    int next;
    if (wanted > high)
        next = (Style() & UDS_WRAP) ? low : high;
    else if (wanted < low)
        next = (Style() & UDS_WRAP) ? high : low;
    else
        next = static_cast<int>(wanted);
    // Set even when the position is already at its end, so Release still reports the end of the
    // scroll.
    m_stepped = true;
    if (next == m_pos)
        return;
    // The buddy is updated before the parent hears of the step, so a handler that reads its text
    // finds the new number. The message carries just 16 bits of the position: 70000 arrives as
    // 4464, and UDM_GETPOS32 gives the full value.
    m_pos = next;
    ShowInBuddy();
    if (HWND parent = Parent())
        ::SendMessage(parent, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                      MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(static_cast<SHORT>(m_pos))),
                      reinterpret_cast<LPARAM>(Handle()));
}

// True means the message was answered in *result; false leaves *result unset for the caller to
// deal with.
bool UpDownControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case UDM_SETRANGE:
        // The low word is upper and the high word lower, both signed, so 0xFFFF means -1. The
        // position is not moved into the new range here.
        m_upper = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        m_lower = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        *result = 0;
        return true;
    case UDM_GETRANGE:
        *result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower)));
        return true;
    case UDM_SETRANGE32:
        // The order is the reverse of UDM_SETRANGE: lower comes first, in wParam.
        m_lower = static_cast<int>(static_cast<INT_PTR>(wParam));
        m_upper = static_cast<int>(lParam);
        *result = 0;
        return true;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_upper;
        *result = 0;
        return true;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int previous = m_pos;
        // The answer is the number the buddy showed, even one outside the range; the stored
        // position serves if it showed none.
        if (int shown; ReadBuddy(&shown))
            previous = shown;
        int wanted = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)))
                                           : static_cast<int>(lParam);
        m_pos = Clamp(wanted);
        ShowInBuddy();
        *result = previous;
        return true;
    }
    case UDM_GETPOS: {
        int shown;
        // A missing buddy is no error, but one without a readable number is. The last position is
        // then returned with 1 in the high word.
        bool error = (Style() & UDS_SETBUDDYINT) && m_buddy && !ReadBuddy(&shown);
        if (!error && ReadBuddy(&shown))
            m_pos = Clamp(shown);
        *result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_pos), error ? 1 : 0));
        return true;
    }
    case UDM_GETPOS32: {
        int shown;
        bool error = (Style() & UDS_SETBUDDYINT) && m_buddy && !ReadBuddy(&shown);
        if (!error && ReadBuddy(&shown))
            m_pos = Clamp(shown);
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        *result = m_pos;
        return true;
    }
    case UDM_SETBUDDY: {
        HWND previous = m_buddy;
        SetBuddy(reinterpret_cast<HWND>(wParam));
        *result = reinterpret_cast<LRESULT>(previous);
        return true;
    }
    case UDM_GETBUDDY:
        *result = reinterpret_cast<LRESULT>(LookupWindow(m_buddy));
        return true;
    case UDM_SETACCEL: {
        auto* entries = reinterpret_cast<const UDACCEL*>(lParam);
        if (!entries || wParam == 0) {
            *result = FALSE;
            return true;
        }
        m_accel.assign(entries, entries + wParam);
        *result = TRUE;
        return true;
    }
    case UDM_GETACCEL: {
        auto* out = reinterpret_cast<UDACCEL*>(lParam);
        // At most wParam entries are copied, but the answer is the full count, so a null array can
        // be used to ask for the size.
        std::size_t n = std::min<std::size_t>(wParam, m_accel.size());
        for (std::size_t i = 0; out && i < n; ++i)
            out[i] = m_accel[i];
        *result = static_cast<LRESULT>(m_accel.size());
        return true;
    }
    case UDM_SETBASE: {
        int previous = m_base;
        if (wParam == 10 || wParam == 16) {
            m_base = static_cast<int>(wParam);
            ShowInBuddy();
            *result = previous;
        } else {
            *result = 0;
        }
        return true;
    }
    case UDM_GETBASE:
        *result = m_base;
        return true;
    default:
        return false;
    }
}
