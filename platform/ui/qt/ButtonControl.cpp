/*
 * Puts a Qt button behind a Win32 button window and keeps the checked and pushed state in its own
 * fields, so that Qt only shows them. A click on the Qt widget, BM_CLICK, a tracked mouse release
 * or Space on an owner-drawn button ends in Clicked(), which changes the mark first and then sends
 * BN_CLICKED. Owner-drawn buttons have no Qt widget: m_button stays null, Proc() tracks their
 * input and painting is passed to the parent. Messages to other windows may destroy this one, so
 * the handle is looked up again after several of them.
 */
#include "platform/ui/qt/ButtonControl.h"

#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Check boxes and radio buttons whose state the control sets itself, after
// Win32's rules, not Qt's.
class StateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this on a click before it emits clicked(). Doing nothing leaves the mark alone
    // until Clicked() decides on it, so a plain BS_CHECKBOX changes only through BM_SETCHECK.
    void nextCheckState() override {}
};

class StateRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // As for the check box: the dot moves only through SetCheck().
    void nextCheckState() override {}
};

} // namespace

// The Qt widget is chosen once, from the type the window is made with. BM_SETSTYLE later changes
// the style bits but makes no new widget.
ButtonControl::ButtonControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    QWidget* parent = w->m_widget;
    switch (Type()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* box = new StateCheckBox(parent);
        box->setTristate(Type() == BS_3STATE || Type() == BS_AUTO3STATE);
        m_button = box;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new StateRadioButton(parent);
        // Qt would group all radio buttons with the same parent and refuse to uncheck the checked
        // one. Here the group is the dialog's, and Clicked() unchecks the others itself.
        radio->setAutoExclusive(false);
        m_button = radio;
        break;
    }
    case BS_GROUPBOX: {
        auto* group = new QGroupBox(parent);
        group->setFocusPolicy(Qt::NoFocus);
        // Clicks go through a group box to the controls in it, as on the platform.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The window's own widget lies behind the group box and would still catch the click, so it
        // lets the mouse through as well.
        w->m_widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        Host(group);
        ShowText();
        // m_button stays null: there is no mark to show and no click to connect. ShowText() finds
        // the group box through Widget().
        return;
    }
    case BS_OWNERDRAW:
        // The owner paints it on the window's surface; the window tracks the mouse.
        return;
    default: {
        auto* push = new QPushButton(parent);
        // Inside a QDialog Qt would make push buttons take over the default role as the focus
        // moves. The default follows BS_DEFPUSHBUTTON alone, set in ShowText().
        push->setAutoDefault(false);
        m_button = push;
        break;
    }
    }
    if (IsCheckBox() || IsRadio()) {
        m_button->setCheckable(true);
        // A right-to-left layout puts the box or dot to the right of its text.
        if (Style() & BS_LEFTTEXT)
            m_button->setLayoutDirection(Qt::RightToLeft);
    }
    m_button->setFocusPolicy(Qt::StrongFocus);
    Host(m_button);
    ShowText();
    // m_quiet is up while the control itself changes the widget, so such a change is not taken for
    // a click by the user.
    QObject::connect(m_button, &QAbstractButton::clicked, Context(), [this] {
        if (!m_quiet)
            Clicked();
    });
}

// The types are numbers, not flags, so they have to be compared whole after masking: BS_OWNERDRAW
// (0x0B) contains all the bits of BS_CHECKBOX (2) and of BS_AUTORADIOBUTTON (9).
DWORD ButtonControl::Type() const
{
    return Style() & BS_TYPEMASK;
}

bool ButtonControl::IsCheckBox() const
{
    DWORD t = Type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool ButtonControl::IsRadio() const
{
    return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON;
}

// A dialog reads from this which button is the default one and which may become it. The answer is
// worked out from the present type, so it changes along with BM_SETSTYLE.
UINT ButtonControl::DialogCode() const
{
    switch (Type()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
    case BS_PUSHBOX:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// Also sets the default look of a push button, which is why BM_SETSTYLE has only to call this.
// With BS_ICON or BS_BITMAP and an image set, the text is left out.
void ButtonControl::ShowText()
{
    QString text = ToQt(WindowText());
    if (auto* group = qobject_cast<QGroupBox*>(Widget()))
        group->setTitle(WithoutMnemonics(text));
    else if (m_button && !(m_image && (Style() & (BS_ICON | BS_BITMAP))))
        m_button->setText(QtMnemonics(text));
    if (auto* push = qobject_cast<QPushButton*>(m_button))
        push->setDefault(Type() == BS_DEFPUSHBUTTON);
}

// The new mark is set before BN_CLICKED goes out, so a handler that asks with BM_GETCHECK gets the
// state after the click.
void ButtonControl::Clicked()
{
    HWND hwnd = Handle();
    switch (Type()) {
    case BS_AUTOCHECKBOX:
        SetCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Goes round unchecked (0), checked (1), indeterminate (2) and back to 0.
        SetCheck((m_check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON: {
        SetCheck(BST_CHECKED);
        // The other automatic radio buttons of the group go out.
        for (HWND other : ::GetDialogGroupMembers(hwnd))
            if (other != hwnd && (::GetWindowLong(other, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                ::SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        break;
    }
    default:
        break;
    }
    // The handle was copied at the start because the messages above may have destroyed this
    // window; without it there is nobody to notify for.
    if (LookupWindow(hwnd))
        Notify(BN_CLICKED);
}

// Brings the state into what the type can show. BM_SETCHECK with 2 on a two-state box is stored as
// 1, as is any value above 2; kinds without a mark ignore the call.
void ButtonControl::SetCheck(UINT state)
{
    if (!IsCheckBox() && !IsRadio())
        return;
    if (state > BST_INDETERMINATE)
        state = BST_CHECKED;
    if (state == BST_INDETERMINATE && Type() != BS_3STATE && Type() != BS_AUTO3STATE)
        state = BST_CHECKED;
    m_check = state;
    ShowCheck();
}

void ButtonControl::ShowCheck()
{
    if (!m_button)
        return;
    m_quiet = true;
    if (auto* box = qobject_cast<QCheckBox*>(m_button))
        box->setCheckState(m_check == BST_CHECKED         ? Qt::Checked
                           : m_check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
    else
        m_button->setChecked(m_check == BST_CHECKED);
    m_quiet = false;
}

// An unchanged state returns at once, so mouse moves within a pressed button cause no repainting.
void ButtonControl::SetPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    // Without a Qt widget the owner has to draw the new look; UpdateWindow() has it painted now
    // rather than when the queue is next idle.
    if (m_button) {
        m_quiet = true;
        m_button->setDown(pushed);
        m_quiet = false;
    } else {
        ::InvalidateRect(Handle(), nullptr, FALSE);
        ::UpdateWindow(Handle());
    }
}

// Asks the parent to draw the whole button, whatever part was invalid. The record lives on the
// stack, which is enough because SendMessage() returns only when the parent is done.
void ButtonControl::DrawOwnerDrawn()
{
    HWND hwnd = Handle();
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = Id();
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    if (m_pushed)
        dis.itemState |= ODS_SELECTED;
    if (::GetFocus() == hwnd)
        dis.itemState |= ODS_FOCUS;
    if (!::IsWindowEnabled(hwnd))
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    ::GetClientRect(hwnd, &dis.rcItem);
    if (HWND parent = Parent())
        ::SendMessage(parent, WM_DRAWITEM, Id(), reinterpret_cast<LPARAM>(&dis));
    // The parent may have destroyed the window while drawing; painting is ended only for a window
    // that still exists.
    if (LookupWindow(hwnd))
        ::EndPaint(hwnd, &ps);
}

bool ButtonControl::OwnerMouse(UINT message, LPARAM lParam)
{
    HWND hwnd = Handle();
    // With the mouse captured, the pointer may be left of or above the button, so the coordinates
    // are read as signed numbers.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client;
    ::GetClientRect(hwnd, &client);
    bool inside = ::PtInRect(&client, p) != FALSE;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_tracking = true;
        ::SetCapture(hwnd);
        ::SetFocus(hwnd);
        SetPushed(true);
        return true;
    case WM_MOUSEMOVE:
        // During a press the button goes up when the pointer leaves it and down again when it
        // comes back.
        if (m_tracking)
            SetPushed(inside);
        return true;
    case WM_LBUTTONUP:
        if (!m_tracking)
            return true;
        // Cleared before the capture is released: the WM_CAPTURECHANGED that follows would
        // otherwise raise the button, and the m_pushed test below would lose the click.
        m_tracking = false;
        ::ReleaseCapture();
        // The last mouse move has left m_pushed false if the pointer was outside, so letting go
        // there does not click.
        if (LookupWindow(hwnd) && m_pushed) {
            SetPushed(false);
            Clicked();
        }
        return true;
    default:
        return false;
    }
}

// True means the message is dealt with and *result is set; false leaves it to further handling.
bool ButtonControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case BM_GETCHECK:
        *result = static_cast<LRESULT>(m_check);
        return true;
    case BM_SETCHECK:
        SetCheck(static_cast<UINT>(wParam));
        *result = 0;
        return true;
    // One number made of flags: a checked (1), pushed (4) and focused (8) button answers 13.
    case BM_GETSTATE:
        *result = static_cast<LRESULT>(m_check | (m_pushed ? BST_PUSHED : 0) |
                                       (::GetFocus() == Handle() ? BST_FOCUS : 0));
        return true;
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        *result = 0;
        return true;
    case BM_SETSTYLE: {
        // Only the kind of button changes (a dialog moving its default button).
        HWND__* w = LookupWindow(Handle());
        // The low word holds the button's own styles, the high word the WS_ ones, which must
        // survive: 0x50010001 with wParam 0 becomes 0x50010000.
        w->m_style = (w->m_style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        ShowText();
        if (lParam)
            ::InvalidateRect(Handle(), nullptr, TRUE);
        *result = 0;
        return true;
    }
    case BM_CLICK:
        if (::IsWindowEnabled(Handle()))
            Clicked();
        *result = 0;
        return true;
    case BM_SETIMAGE: {
        // Only the handle is kept. The former one goes back to the caller, and neither is freed
        // here.
        HANDLE previous = m_image;
        m_image = reinterpret_cast<HANDLE>(lParam);
        if (m_button) {
            QPixmap picture;
            if (wParam == IMAGE_ICON)
                picture = IconPixmap(static_cast<HICON>(m_image));
            else if (const QImage* image = BitmapImage(static_cast<HBITMAP>(m_image)))
                picture = QPixmap::fromImage(*image);
            // An empty picture takes the old icon away.
            m_button->setIcon(QIcon(picture));
            m_button->setIconSize(picture.size());
            if (!picture.isNull() && (Style() & (BS_ICON | BS_BITMAP)))
                m_button->setText(QString());
            else
                ShowText();
        }
        *result = reinterpret_cast<LRESULT>(previous);
        return true;
    }
    case BM_GETIMAGE:
        *result = reinterpret_cast<LRESULT>(m_image);
        return true;
    case WM_SETFOCUS:
        // The owner shows the focus through ODS_FOCUS, so a change of focus needs a new drawing.
        if (IsOwnerDrawn())
            ::InvalidateRect(Handle(), nullptr, FALSE);
        if (Style() & BS_NOTIFY)
            Notify(BN_SETFOCUS);
        return false;
    case WM_KILLFOCUS:
        if (IsOwnerDrawn())
            ::InvalidateRect(Handle(), nullptr, FALSE);
        if (Style() & BS_NOTIFY)
            Notify(BN_KILLFOCUS);
        return false;
    case WM_CAPTURECHANGED:
        // The capture was taken away in the middle of a press: the button goes up without a click.
        if (m_tracking) {
            m_tracking = false;
            SetPushed(false);
        }
        return false;
    case WM_PAINT:
        if (!IsOwnerDrawn())
            return false;
        DrawOwnerDrawn();
        *result = 0;
        return true;
    case WM_ENABLE:
        if (IsOwnerDrawn())
            ::InvalidateRect(Handle(), nullptr, FALSE);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        if (!IsOwnerDrawn())
            return false;
        *result = 0;
        return OwnerMouse(message, lParam);
    case WM_KEYDOWN:
        if (IsOwnerDrawn() && wParam == VK_SPACE) {
            SetPushed(true);
            *result = 0;
            return true;
        }
        return false;
    case WM_KEYUP:
        // Space clicks when it is let go, and only if the button is down, so a key pressed in
        // another window and released here does nothing.
        if (IsOwnerDrawn() && wParam == VK_SPACE && m_pushed) {
            SetPushed(false);
            Clicked();
            *result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}
