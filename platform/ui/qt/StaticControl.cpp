/*
 * Shows a static control's text, frame, filled rectangle or picture through a QLabel, chosen by
 * the type bits of the style when the control is made. Text goes through ShowText and pictures
 * through SetPicture, which also serves the STM_ messages. An owner-drawn static has no label: its
 * WM_PAINT goes to DrawOwnerDrawn, which has the parent paint it. Picture handles passed in by
 * messages are kept but not deleted here; the bitmap loaded from a template is the control's own.
 */
#include "platform/ui/qt/StaticControl.h"

#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>

namespace {

// A label that reports clicks for SS_NOTIFY statics.
class NotifyingLabel : public QLabel {
public:
    explicit NotifyingLabel(QWidget* parent) : QLabel(parent) {}
    // Called after QLabel has handled the event. It stays empty for statics without SS_NOTIFY,
    // whose clicks are not reported.
    std::function<void(bool doubleClick)> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (clicked)
            clicked(false);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QLabel::mouseDoubleClickEvent(event);
        if (clicked)
            clicked(true);
    }
};

// A COLORREF holds red in its lowest byte, the reverse of Qt's packed colours, so the channels are
// taken out one at a time: 0x000000FF is pure red.
QColor SysColor(int index)
{
    COLORREF c = ::GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

StaticControl::StaticControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    DWORD type = Type();
    // m_label stays null from here on, which is why ShowText and SetPicture test it.
    if (type == SS_OWNERDRAW)
        return;
    auto* label = new NotifyingLabel(w->m_widget);
    m_label = label;
    label->setFocusPolicy(Qt::NoFocus);
    label->setAutoFillBackground(false);
    if (Style() & SS_NOTIFY) {
        label->clicked = [this](bool doubleClick) {
            if (!m_quiet)
                Notify(doubleClick ? STN_DBLCLK : STN_CLICKED);
        };
    } else {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The mouse passes through to what lies behind, in line with the HTTRANSPARENT answer to
        // WM_NCHITTEST.
        w->m_widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A frame type in the switch below replaces this style.
    if (Style() & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    QPalette palette = label->palette();
    switch (type) {
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        // QFrame draws a plain frame in the WindowText colour, so that role colours the line.
        palette.setColor(QPalette::WindowText, SysColor(type == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                                                      : type == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                                             : COLOR_BTNHIGHLIGHT));
        break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        // The rectangle is nothing but the label's background, so the fill turned off above is
        // turned on again and the Window role gives its colour.
        label->setAutoFillBackground(true);
        palette.setColor(QPalette::Window, SysColor(type == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                                                    : type == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                                          : COLOR_BTNHIGHLIGHT));
        break;
    case SS_ETCHEDFRAME:
        label->setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    case SS_ETCHEDHORZ:
        label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        break;
    case SS_ETCHEDVERT:
        label->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        break;
    default:
        break;
    }
    Host(label);
    label->setPalette(palette);

    // A template's icon or bitmap names its resource as "#number".
    if (ShowsPicture()) {
        std::string text = WindowText();
        // The text "#130" loads resource 130. A lone "#" or other text loads nothing, and the
        // control stays empty until a message gives it a picture.
        if (text.size() > 1 && text[0] == '#') {
            UINT id = static_cast<UINT>(std::strtoul(text.c_str() + 1, nullptr, 10));
            if (type == SS_ICON)
                SetPicture(IMAGE_ICON, ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
            else
                SetPicture(IMAGE_BITMAP, m_templateBitmap = LoadBitmapResource(id));
        }
        return;
    }
    ShowText();
}

StaticControl::~StaticControl()
{
    if (m_templateBitmap)
        ::DeleteObject(m_templateBitmap);
}

DWORD StaticControl::Type() const
{
    return Style() & SS_TYPEMASK;
}

bool StaticControl::ShowsPicture() const
{
    return Type() == SS_ICON || Type() == SS_BITMAP;
}

UINT StaticControl::DialogCode() const
{
    return DLGC_STATIC;
}

void StaticControl::ShowText()
{
    if (!m_label || ShowsPicture())
        return;
    DWORD type = Type();
    // Frames, rectangles and etched lines show no text, so the window's text is left unused for
    // them.
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
        return;
    QString text = ToQt(WindowText());
    m_label->setText((Style() & SS_NOPREFIX) ? text : WithoutMnemonics(text));
    // Plain text keeps Qt from guessing that the text is markup; angle brackets show as typed.
    m_label->setTextFormat(Qt::PlainText);
    // SS_SIMPLE and SS_LEFTNOWORDWRAP stay unwrapped, though both are left-aligned like SS_LEFT.
    m_label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    Qt::Alignment vertical = (Style() & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    Qt::Alignment horizontal = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    m_label->setAlignment(vertical | horizontal);
}

void StaticControl::SetPicture(UINT kind, HANDLE picture)
{
    // Stored before the label is tested, so STM_GETICON and STM_GETIMAGE can give the handle back
    // even from an owner-drawn static.
    m_picture = picture;
    m_pictureKind = kind;
    if (!m_label)
        return;
    // Stays null when a bitmap has no image to show; the label is then cleared and the control
    // keeps its size.
    QPixmap pixmap;
    if (kind == IMAGE_ICON)
        pixmap = IconPixmap(static_cast<HICON>(picture));
    else if (const QImage* image = BitmapImage(static_cast<HBITMAP>(picture)))
        pixmap = QPixmap::fromImage(*image);
    m_label->setPixmap(pixmap);
    m_label->setAlignment((Style() & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    // The control takes the picture's size unless it centres it.
    if (!pixmap.isNull() && !(Style() & (SS_CENTERIMAGE | SS_REALSIZEIMAGE)))
        ::SetWindowPos(Handle(), nullptr, 0, 0, pixmap.width(), pixmap.height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StaticControl::DrawOwnerDrawn()
{
    // A local copy, because the parent may destroy the control while it handles WM_DRAWITEM; the
    // lookup before EndPaint must not touch a member.
    HWND hwnd = Handle();
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = Id();
    dis.itemAction = ODA_DRAWENTIRE;
    if (!::IsWindowEnabled(hwnd))
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    ::GetClientRect(hwnd, &dis.rcItem);
    // Without a parent nothing is drawn, but BeginPaint and EndPaint still run as a pair and
    // finish the paint request.
    if (HWND parent = Parent())
        ::SendMessage(parent, WM_DRAWITEM, Id(), reinterpret_cast<LPARAM>(&dis));
    if (LookupWindow(hwnd))
        ::EndPaint(hwnd, &ps);
}

bool StaticControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case STM_SETICON: {
        // Read before SetPicture overwrites it, and given back only when the kind matches:
        // STM_SETICON on a control that holds a bitmap answers 0, not the bitmap's handle.
        HANDLE previous = m_pictureKind == IMAGE_ICON ? m_picture : nullptr;
        SetPicture(IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
        *result = reinterpret_cast<LRESULT>(previous);
        return true;
    }
    case STM_GETICON:
        *result = m_pictureKind == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_picture) : 0;
        return true;
    case STM_SETIMAGE: {
        // Here the kind comes from wParam, so replacing one bitmap by another answers the old
        // bitmap, while putting an icon in its place answers 0.
        HANDLE previous = m_pictureKind == wParam ? m_picture : nullptr;
        SetPicture(static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam));
        *result = reinterpret_cast<LRESULT>(previous);
        return true;
    }
    case STM_GETIMAGE:
        *result = m_pictureKind == wParam ? reinterpret_cast<LRESULT>(m_picture) : 0;
        return true;
    case WM_PAINT:
        // The other types are painted by their label, so the message is left unanswered here.
        if (Type() != SS_OWNERDRAW)
            return false;
        DrawOwnerDrawn();
        *result = 0;
        return true;
    case WM_NCHITTEST:
        // Statics are transparent to the mouse unless they notify.
        if (!(Style() & SS_NOTIFY)) {
            *result = HTTRANSPARENT;
            return true;
        }
        return false;
    default:
        return false;
    }
}
