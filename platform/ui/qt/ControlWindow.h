#pragma once

// The common part of the standard controls: a Qt widget that shows the
// control and takes the user's input, kept filling the control window's
// client area, and turned into the control's messages and notifications.
//
// - Text is 8-bit: decoded for the widget and encoded back from what the
//   user typed with the encoding of the control's font (VNI for "VNI-"
//   faces, Windows-1252 otherwise), so texts set by the program read back
//   byte for byte.
// - Keys the widget gets go first through the program's translation (a
//   dialog's Tab, Enter and Escape) and the control window's own messages
//   (WM_KEYDOWN, WM_CHAR); only keys that reach the class's default
//   handling are given to the widget. The widget's focus is the window's.
// - WM_SETFONT sets the widget's font; WM_GETFONT answers it.
// - A framework object whose class paints the control itself (its message
//   map has WM_PAINT) hides the widget: the window then shows its own
//   surface and gets the mouse messages, and the class's default painting
//   draws the widget's look into the surface.
// - Notifications go to the parent: WM_COMMAND with the control's id and
//   the code, and WM_NOTIFY records.
//
// Internal to platform/ui.

#include "platform/gdi/qt/textencoding.h"
#include "platform/ui/winapi/WindowClassProc.h"

#include <QObject>

#include <memory>
#include <string>

class QWidget;
struct HWND__;
struct NMHDR;

class ControlWindow : public WindowClassProc, public std::enable_shared_from_this<ControlWindow> {
public:
    explicit ControlWindow(HWND hwnd);
    ~ControlWindow() override;

    bool DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) final;
    void Attached(CWnd* wnd, bool paintsItself) override;

    // The widget that shows the control.
    QWidget* Widget() const { return m_widget; }
    bool PaintsItself() const { return m_paintsItself; }

    // The control behind a window of the platform's control classes; nullptr otherwise.
    static ControlWindow* Of(HWND hwnd);

protected:
    // The class's own handling; FALSE leaves the message to the shared part.
    virtual bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    // WM_GETDLGCODE.
    virtual UINT DialogCode() const { return 0; }
    // The text was set (WM_SETTEXT) or the font changed; the widget shows it.
    virtual void ShowText() {}
    virtual void FontChanged() {}

    // Makes `widget` the look of the control (its parent is the window's widget).
    void Host(QWidget* widget);
    // WM_COMMAND to the parent with the control's id and `code`. The
    // control may be gone when it returns: the result says whether it lives.
    bool Notify(UINT code);
    // WM_NOTIFY to the parent; the header's sender fields are filled in.
    LRESULT NotifyParent(NMHDR& header, int code) const;

    QString ToQt(const std::string& bytes) const;
    QString ToQt(const char* bytes) const;
    std::string FromQt(const QString& text) const;
    // The encoding of the control's texts, from its font.
    TextEncoding Encoding() const { return m_encoding; }

    HWND Handle() const { return m_hwnd; }
    HWND Parent() const;
    UINT Id() const;
    DWORD Style() const;
    // The window text as the window record keeps it.
    std::string WindowText() const;
    void SetWindowTextBytes(const std::string& bytes);
    bool Alive() const;

    // Connections and filters of the widget live as long as this object.
    QObject* Context() { return &m_context; }

    // Set while the program changes the control, so the widget's signals
    // do not turn into the user's notifications.
    bool m_quiet = false;

private:
    class Events;
    bool Filter(QObject* watched, QEvent* event);
    void Watch(QWidget* widget);
    void PaintFromWidget();

    HWND m_hwnd;
    QWidget* m_widget = nullptr;
    QObject m_context;
    std::unique_ptr<Events> m_events;
    HFONT m_font = nullptr;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    bool m_paintsItself = false;
    bool m_inKey = false;
    int m_keysReached = 0;
};

// Strips the mnemonic marks of a control text ("&Horz :" reads "Horz :",
// "&&" is one "&").
QString WithoutMnemonics(const QString& text);
// Qt's mnemonic form of a Windows text (Qt marks with "&" too; only a
// lone "&" at the end needs care).
QString QtMnemonics(const QString& text);
