/*
 * Turns Win32 message box flags into an answer, with or without a person at the screen.
 * AfxMessageBox fills in icon, owner and title and passes on to MessageBox, which builds a
 * ModalRecord, gets its result from a queued answer, the default button or a Qt box, and then
 * hands the record to ModalHook. The default-button rule and the Qt box take their ids from the
 * same button list, so both agree on positions. The window layer's two hooks are shared state that
 * is read anew for each box.
 */
#include "platform/base/msgbox.h"

#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/base/resources.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <vector>

namespace {

MessageBoxWindows& Windows()
{
    static MessageBoxWindows windows;
    return windows;
}

// The order is the order of the buttons in the box, and default-button flags count along it. An
// unknown type gives OK alone, so the list is never empty and callers may read its first element.
std::vector<int> Buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

const char* ButtonText(int id)
{
    switch (id) {
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "OK";
    }
}

QMessageBox::Icon Icon(UINT type)
{
    // The icon bits form one number, not separate flags: 0x30 is the exclamation icon, not hand
    // and question together. The masked value is therefore compared whole.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Windows-1252: Latin-1 except for the printable characters at 0x80-0x9f.
QString FromWindows1252(const char* text)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString out;
    // The bytes are read as unsigned because a signed char would be negative from 0x80 up and miss
    // the table's range. Byte 0x85 takes high[5], which is 0x2026, while 0xE9 keeps its own value.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        out += (*p >= 0x80 && *p < 0xA0) ? QChar(high[*p - 0x80]) : QChar(*p);
    return out;
}

int RunQtBox(HWND owner, const ModalRecord& r)
{
    QWidget* parent = (owner && Windows().widgetOf) ? Windows().widgetOf(owner) : nullptr;
    QMessageBox box(Icon(r.type), FromWindows1252(r.caption.c_str()), FromWindows1252(r.text.c_str()),
                    QMessageBox::NoButton, parent);
    // Left to itself, Qt guesses whether a text is rich text, and a message containing tags would
    // be shown formatted instead of as written.
    box.setTextFormat(Qt::PlainText);
    std::vector<int> ids = Buttons(r.type);
    std::vector<QPushButton*> buttons;
    // The action role tells Qt nothing about accepting or rejecting. That is why the escape button
    // is set by hand below and the answer is found by comparing button pointers. The box owns the
    // buttons.
    for (int id : ids)
        buttons.push_back(box.addButton(ButtonText(id), QMessageBox::ActionRole));
    int def = DefaultMessageBoxButton(r.type);
    QPushButton* escape = nullptr;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == def)
            box.setDefaultButton(buttons[i]);
        // OK stands in for Cancel only when it is the sole button; in an OK/Cancel box Escape must
        // give Cancel.
        if (ids[i] == IDCANCEL || (ids.size() == 1 && ids[i] == IDOK))
            escape = buttons[i];
    }
    // Yes/No and Abort/Retry/Ignore have no button that closing could stand for, so the window's
    // close button is taken away.
    if (escape)
        box.setEscapeButton(escape);
    else
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    box.exec();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return ids[i];
    // Reached when the box ended without one of its buttons being clicked.
    return def;
}

} // namespace

int DefaultMessageBoxButton(UINT type)
{
    std::vector<int> ids = Buttons(type);
    // The flag becomes a position counted from zero: MB_YESNO with MB_DEFBUTTON2 gives 0x100 >> 8
    // = 1, so IDNO. A position past the last button falls back to the first: MB_OK with
    // MB_DEFBUTTON2 gives IDOK.
    std::size_t index = (type & MB_DEFMASK) >> 8;
    return ids[index < ids.size() ? index : 0];
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    ModalRecord r;
    r.kind = ModalRecord::messageBox;
    r.text = text ? text : "";
    r.caption = caption ? caption : "Error";
    r.type = type;
    r.hasOwner = owner != nullptr;
    r.owner = owner;
    // The queue is asked first, so a scripted answer also wins in an interactive run. It is
    // returned as it is, without a check that the box has such a button.
    if (std::optional<int> answer = ModalHook::TakeMessageBoxAnswer()) {
        r.result = *answer;
        r.scripted = true;
    } else if (!ModalHook::IsInteractive()) {
        r.result = DefaultMessageBoxButton(type);
    } else {
        r.result = RunQtBox(owner, r);
    }
    // Copied out first, because the record is moved away on the next line.
    int result = r.result;
    ModalHook::Record(std::move(r));
    return result;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    // An icon chosen by the caller is kept. Otherwise MB_YESNO (0x04) becomes 0x24, while the
    // Retry sets stay without an icon.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: type |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: type |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    HWND owner = Windows().ownerOfUnowned ? Windows().ownerOfUnowned() : nullptr;
    return MessageBox(owner, text, GetAppTitle(), type);
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId)
{
    const char* text = FindStringResource(idPrompt);
    return AfxMessageBox(text ? text : "", type, helpId);
}

MessageBoxWindows SetMessageBoxWindows(QWidget* (*widgetOf)(HWND), HWND (*ownerOfUnowned)())
{
    // This must be a copy: Windows() returns a reference, and the assignments below would
    // otherwise change the value handed back.
    const MessageBoxWindows before = Windows();
    Windows().widgetOf = widgetOf;
    Windows().ownerOfUnowned = ownerOfUnowned;
    return before;
}
