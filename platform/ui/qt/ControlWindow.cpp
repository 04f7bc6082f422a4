#include "platform/ui/qt/ControlWindow.h"

#include "platform/gdi/qt/GdiFont.h"
#include "platform/gdi/winapi/GdiObject.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

class ControlWindow::Events : public QObject {
public:
    explicit Events(ControlWindow* owner) : m_owner(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_owner->Filter(watched, event); }

private:
    ControlWindow* m_owner;
};

namespace {

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_SYSCHAR || message == WM_UNICHAR;
}

} // namespace

ControlWindow::ControlWindow(HWND hwnd) : m_hwnd(hwnd), m_events(std::make_unique<Events>(this))
{
    HWND__* w = LookupWindow(hwnd);
    // Controls sit on the dialog's button face.
    w->m_background = ::GetSysColor(COLOR_BTNFACE);
    w->m_surface.fill(QColor(GetRValue(w->m_background), GetGValue(w->m_background), GetBValue(w->m_background)));
}

ControlWindow::~ControlWindow()
{
    // The widget outlives this object until Qt deletes it with the window's
    // widget; it must not call back.
    if (m_widget)
        QObject::disconnect(m_widget, nullptr, &m_context, nullptr);
}

ControlWindow* ControlWindow::Of(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    return w ? dynamic_cast<ControlWindow*>(w->m_classProc.get()) : nullptr;
}

void ControlWindow::Host(QWidget* widget)
{
    HWND__* w = LookupWindow(m_hwnd);
    m_widget = widget;
    QPalette palette = widget->palette();
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    palette.setColor(QPalette::Window, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    palette.setColor(QPalette::Button, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    widget->setPalette(palette);
    widget->setGeometry(windowsystem::ClientRectInWidget(w));
    w->m_hosted = widget;
    // A control made disabled (a dialog template's greyed button) looks
    // disabled from the start, as after EnableWindow.
    widget->setEnabled(!(w->m_style & WS_DISABLED));
    if (widget->focusPolicy() != Qt::NoFocus)
        w->m_widget->setFocusProxy(widget);
    Watch(widget);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            Watch(child);
    widget->show();
}

void ControlWindow::Watch(QWidget* widget)
{
    widget->installEventFilter(m_events.get());
}

bool ControlWindow::Filter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (m_inKey || m_paintsItself || !Alive())
            return false;
        std::shared_ptr<ControlWindow> keep = shared_from_this();
        HWND hwnd = m_hwnd;
        // The keys go to the window that has the focus, which is this
        // control's unless the focus has just moved on.
        m_keysReached = 0;
        m_inKey = true;
        windowsystem::KeyOutcome outcome =
            windowsystem::KeyInput(hwnd, static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
        m_inKey = false;
        if (!LookupWindow(hwnd))
            return true;
        // The widget does what the control's default handling would, for
        // the keys nobody took on the way.
        if (outcome.delivered == outcome.generated && m_keysReached == outcome.generated)
            static_cast<QObject*>(watched)->event(event);
        return true;
    }
    case QEvent::FocusIn:
        if (!m_paintsItself && Alive() && ::GetFocus() != m_hwnd)
            windowsystem::FocusArrived(m_hwnd);
        return false;
    default:
        return false;
    }
}

// DefWindowProc holds the class's handling alive for the length of the call,
// through whatever the message's handlers destroy.
bool ControlWindow::DefProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_inKey && IsKeyMessage(message))
        ++m_keysReached;
    if (Proc(message, wParam, lParam, result))
        return true;
    if (!Alive())
        return true;

    switch (message) {
    case WM_SETFONT: {
        m_font = reinterpret_cast<HFONT>(wParam);
        auto* font = static_cast<GdiFont*>(LookupGdiObject(m_font, OBJ_FONT));
        m_encoding = font ? font->m_encoding : TextEncoding::Windows1252;
        if (font && m_widget && FontsAvailable()) {
            QFont qfont = font->Realize(font->m_log.lfHeight, font->m_log.lfWidth).font;
            // Controls draw their text as the desktop does.
            qfont.setStyleStrategy(QFont::PreferDefault);
            qfont.setHintingPreference(QFont::PreferDefaultHinting);
            m_widget->setFont(qfont);
        }
        FontChanged();
        ShowText();
        *result = 0;
        return true;
    }
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(m_font);
        return true;
    case WM_SETREDRAW:
        // Filling a control with its redrawing off shows it once, at the end.
        if (m_widget) {
            m_widget->setUpdatesEnabled(wParam != 0);
            if (wParam)
                m_widget->update();
        }
        *result = 0;
        return true;
    case WM_SETTEXT:
        SetWindowTextBytes(lParam ? reinterpret_cast<const char*>(lParam) : "");
        ShowText();
        *result = TRUE;
        return true;
    case WM_GETDLGCODE:
        *result = static_cast<LRESULT>(DialogCode());
        return true;
    case WM_PAINT:
        if (m_paintsItself) {
            PaintFromWidget();
            *result = 0;
            return true;
        }
        return false;
    case WM_ERASEBKGND:
        // The widget covers the client area; a control that paints itself
        // starts from the widget's look.
        *result = 1;
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_UNICHAR:
        // The widget gets the key (see Filter).
        *result = 0;
        return m_inKey;
    default:
        return false;
    }
}

void ControlWindow::PaintFromWidget()
{
    HWND__* w = LookupWindow(m_hwnd);
    PAINTSTRUCT ps;
    ::BeginPaint(m_hwnd, &ps);
    if (m_widget && !w->m_surface.isNull()) {
        windowsystem::SettleSurface(w);
        m_widget->resize(w->m_surface.size());
        QPainter painter(&w->m_surface);
        m_widget->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    }
    ::EndPaint(m_hwnd, &ps);
}

void ControlWindow::Attached(CWnd*, bool paintsItself)
{
    HWND__* w = LookupWindow(m_hwnd);
    if (!w || !m_widget || paintsItself == m_paintsItself)
        return;
    m_paintsItself = paintsItself;
    if (paintsItself) {
        m_widget->hide();
        w->m_widget->setFocusProxy(nullptr);
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
    } else {
        if (m_widget->focusPolicy() != Qt::NoFocus)
            w->m_widget->setFocusProxy(m_widget);
        m_widget->show();
    }
}

// Neither this nor NotifyParent touches the control once the parent has
// heard; a caller that goes on after the parent may have destroyed the
// control holds it alive itself.
bool ControlWindow::Notify(UINT code)
{
    HWND hwnd = m_hwnd;
    if (HWND parent = Parent())
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), static_cast<WORD>(code)),
                      reinterpret_cast<LPARAM>(hwnd));
    return LookupWindow(hwnd) != nullptr;
}

LRESULT ControlWindow::NotifyParent(NMHDR& header, int code) const
{
    const UINT id = Id();
    header.hwndFrom = m_hwnd;
    header.idFrom = id;
    header.code = static_cast<UINT>(code);
    HWND parent = Parent();
    if (!parent)
        return 0;
    return ::SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
}

QString ControlWindow::ToQt(const std::string& bytes) const
{
    return DecodeText(bytes.data(), static_cast<int>(bytes.size()), m_encoding);
}

QString ControlWindow::ToQt(const char* bytes) const
{
    return ToQt(std::string(bytes ? bytes : ""));
}

std::string ControlWindow::FromQt(const QString& text) const
{
    return EncodeText(text, m_encoding);
}

HWND ControlWindow::Parent() const
{
    return ::GetParent(m_hwnd);
}

UINT ControlWindow::Id() const
{
    HWND__* w = LookupWindow(m_hwnd);
    return w ? w->m_id : 0;
}

DWORD ControlWindow::Style() const
{
    HWND__* w = LookupWindow(m_hwnd);
    return w ? w->m_style : 0;
}

std::string ControlWindow::WindowText() const
{
    HWND__* w = LookupWindow(m_hwnd);
    return w ? std::string(w->m_text.GetString(), static_cast<std::size_t>(w->m_text.GetLength())) : std::string();
}

void ControlWindow::SetWindowTextBytes(const std::string& bytes)
{
    if (HWND__* w = LookupWindow(m_hwnd))
        w->m_text = bytes.c_str();
}

bool ControlWindow::Alive() const
{
    return LookupWindow(m_hwnd) != nullptr;
}

QString WithoutMnemonics(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QString QtMnemonics(const QString& text)
{
    if (text.endsWith('&') && !text.endsWith("&&"))
        return text.left(text.size() - 1);
    return text;
}
