/*
 * Backs an edit window with a QLineEdit or, for ES_MULTILINE, a QPlainTextEdit, while the program
 * keeps seeing 8-bit bytes and byte offsets. Messages enter at Proc, which turns offsets into
 * widget positions and back with ToPosition and ToByte and reads the text through Bytes. What the
 * user types in a single-line edit passes TypingRule first; changes in either kind then reach
 * UserChanged, which stores the text, marks it modified and tells the parent. SetBytes raises
 * m_quiet while it changes the widget, so that its text is not taken for typing.
 */
#include "platform/ui/qt/EditControl.h"

#include "platform/base/textbuffer.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// What the user may type into a single-line edit: digits only for
// ES_NUMBER, the letters' case for ES_UPPERCASE/ES_LOWERCASE, and no more
// bytes than the limit. Texts the program sets are not checked. The rule
// may change the text and the cursor position it is given.
class TypingRule : public QValidator {
public:
    explicit TypingRule(QObject* parent, std::function<bool(QString&, int&)> accept)
        : QValidator(parent), m_accept(std::move(accept))
    {
    }
    State validate(QString& input, int& position) const override
    {
        // Intermediate is never returned: a QLineEdit would let such text in, while Invalid makes
        // it drop the change and keep the old text.
        return m_accept(input, position) ? Acceptable : Invalid;
    }

private:
    std::function<bool(QString&, int&)> m_accept;
};

// Qt's edits count a line break as one character, so "\r\n" must become "\n" before texts or
// positions are compared.
QString ToLines(QString text)
{
    return text.replace("\r\n", "\n");
}

} // namespace

// Creates the one widget the style asks for, so exactly one of m_line and m_plain is set from here
// on, and Multiline() tells which. ES_MULTILINE is looked at only here; setting it later does not
// change the widget.
EditControl::EditControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    DWORD style = Style();
    QWidget* widget;
    Qt::Alignment align = (style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (style & ES_MULTILINE) {
        m_plain = new QPlainTextEdit(w->m_widget);
        // The window draws the border; the edit itself is flat inside it.
        m_plain->setFrameShape(QFrame::NoFrame);
        m_plain->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        m_plain->setReadOnly(style & ES_READONLY);
        // Tab moves the focus on instead of putting a tab character into the text.
        m_plain->setTabChangesFocus(true);
        if (!(style & WS_VSCROLL))
            m_plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!(style & WS_HSCROLL))
            m_plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget = m_plain;
    } else {
        m_line = new QLineEdit(w->m_widget);
        m_line->setFrame(false);
        m_line->setAlignment(align | Qt::AlignVCenter);
        m_line->setReadOnly(style & ES_READONLY);
        if (style & ES_PASSWORD)
            m_line->setEchoMode(QLineEdit::Password);
        // The rule calls back into this object, so it goes with it: the
        // line edit lives on until Qt deletes the window's widget.
        m_line->setValidator(new TypingRule(Context(), [this](QString& input, int& position) {
            // Text set by SetBytes, or set again by EM_EMPTYUNDOBUFFER, goes in unchecked.
            if (m_quiet)
                return true;
            // The style is read at each change, so a style bit altered after creation takes effect
            // with the next key.
            DWORD s = Style();
            if (s & ES_UPPERCASE)
                input = input.toUpper();
            else if (s & ES_LOWERCASE)
                input = input.toLower();
            if (s & ES_NUMBER)
                for (QChar c : input)
                    if (!c.isDigit())
                        return false;
            // A VNI text shows what it stores: letters VNI lacks turn into
            // their base letters as they are typed.
            if (Encoding() == TextEncoding::Vni)
                input = ToQt(FromQt(input));
            // The limit comes last because it counts the bytes of the text as it will be stored,
            // after the case and VNI steps have changed it.
            return KeepWithinLimit(input, position);
        }));
        widget = m_line;
    }
    widget->setFocusPolicy(Qt::StrongFocus);
    Host(widget);
    // The initial text goes in before the signals are connected, and the flag is cleared after it,
    // so a new edit starts unmodified and tells its parent nothing.
    SetBytes(WindowText());
    m_modified = false;

    if (m_line) {
        QObject::connect(m_line, &QLineEdit::textChanged, Context(), [this] {
            if (!m_quiet)
                UserChanged();
        });
    } else {
        QObject::connect(m_plain, &QPlainTextEdit::textChanged, Context(), [this] {
            if (!m_quiet)
                UserChanged();
        });
    }
}

// Works out what was inserted by comparing the new text with m_lastAccepted, then cuts only that
// part, so the text around the cursor survives. Deleting from a text that is already too long is
// let through, since it inserts nothing.
bool EditControl::KeepWithinLimit(QString& input, int& position)
{
    if (static_cast<long long>(FromQt(input).size()) <= m_limit)
        return true;
    // What the change put between the text's unchanged start and end.
    const QString& before = m_lastAccepted;
    int head = 0;
    while (head < before.size() && head < input.size() && before[head] == input[head])
        ++head;
    int tail = 0;
    // The tail may not reach back into the head. When "aa" becomes "aaa", head is 2 and leaves no
    // room for a tail, so the insertion is one "a"; without the bound the two would overlap and
    // its length would be negative.
    while (tail < before.size() - head && tail < input.size() - head &&
           before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
        ++tail;
    QString inserted = input.mid(head, input.size() - head - tail);
    if (inserted.isEmpty())
        return true; // no insertion: a text the program set stays as it is
    // As much of the insertion as fits, as the platform's edit does, which
    // then tells its parent that the text is full. The longest start of it
    // that fits is found by halving, so that a long paste is not encoded
    // once per character it loses.
    const auto fits = [&](qsizetype n) {
        return static_cast<long long>(FromQt(input.left(head) + inserted.left(n) + input.right(tail)).size()) <=
               m_limit;
    };
    // The whole insertion is known not to fit, so the search stops one short of it. With one-byte
    // letters, a limit of 5 and "XYZ" pasted into the middle of "abcd", head and tail are 2; one
    // letter fits, two do not, and the result is "abXcd" with the cursor at 3. Rounding middle up
    // is needed: rounded down, low = middle would make no progress once high is low + 1.
    qsizetype low = 0, high = inserted.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    inserted.truncate(low);
    const QString kept = input.left(head) + inserted + input.right(tail);
    Notify(EN_MAXTEXT);
    // The search never tests a length of 0, so the result is measured once more: a text that was
    // over the limit before can still be too long. A result equal to the old text is refused, as
    // nothing changed.
    if (static_cast<long long>(FromQt(kept).size()) > m_limit || kept == before)
        return false;
    input = kept;
    position = head + static_cast<int>(inserted.size());
    return true;
}

QString EditControl::WidgetText() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

// Returns the program's own bytes as long as the widget shows what they decoded to, because
// encoding the shown text again could give different bytes. Any other text is encoded from the
// widget, with "\n" turned back into "\r\n" for multi-line edits.
std::string EditControl::Bytes() const
{
    QString shown = WidgetText();
    if (shown == m_setShown)
        return m_setBytes;
    if (Multiline())
        shown.replace("\n", "\r\n");
    return FromQt(shown);
}

// Sets the bytes, the shown text and the comparison base m_lastAccepted together; they must stay
// in step for Bytes, ToByte and the limit check to work. It neither touches m_modified nor
// notifies the parent, which is left to the caller.
void EditControl::SetBytes(const std::string& bytes)
{
    m_setBytes = bytes;
    m_setShown = ToQt(bytes);
    if (Multiline())
        m_setShown = ToLines(m_setShown);
    m_quiet = true;
    if (m_line)
        m_line->setText(m_setShown);
    else
        m_plain->setPlainText(m_setShown);
    m_quiet = false;
    m_lastAccepted = m_setShown;
    SetWindowTextBytes(bytes);
}

// Runs after the widget has changed. A single-line text has already been through the typing rule,
// while a multi-line one is corrected here by setting the text again.
void EditControl::UserChanged()
{
    QString now = WidgetText();
    if (m_plain) {
        // Multi-line edits keep their limit and case here.
        DWORD s = Style();
        QString adjusted = (s & ES_UPPERCASE) ? now.toUpper() : (s & ES_LOWERCASE) ? now.toLower() : now;
        std::string bytes = FromQt(QString(adjusted).replace("\n", "\r\n"));
        if (static_cast<long long>(bytes.size()) > m_limit) {
            // The whole change is taken back, even if part of it would have fitted.
            adjusted = m_lastAccepted;
        }
        if (adjusted != now) {
            // setPlainText puts the cursor at the start, so its position is saved first and then
            // limited to the length of the new text, which may be shorter.
            int position = m_plain->textCursor().position();
            m_quiet = true;
            m_plain->setPlainText(adjusted);
            QTextCursor cursor = m_plain->textCursor();
            cursor.setPosition(std::min(position, static_cast<int>(adjusted.size())));
            m_plain->setTextCursor(cursor);
            m_quiet = false;
            // The text is back to what it was, so the modified flag stays as it is and the parent
            // hears nothing.
            if (adjusted == m_lastAccepted)
                return;
        }
        now = adjusted;
    }
    m_lastAccepted = now;
    m_modified = true;
    SetWindowTextBytes(Bytes());
    // EN_CHANGE is sent only if Notify returned true for EN_UPDATE.
    if (Notify(EN_UPDATE))
        Notify(EN_CHANGE);
}

// Turns a widget position into a byte offset. For text the user changed, it encodes the characters
// before the position and counts the bytes; for text the program set, it must count in the
// original bytes, which may differ from a new encoding.
int EditControl::ToByte(int position) const
{
    QString prefix = WidgetText().left(std::max(position, 0));
    if (WidgetText() == m_setShown) {
        // Positions in a text the program set count its own bytes.
        QString text = m_setShown;
        int bytes = 0;
        std::string all = m_setBytes;
        // Decodes longer and longer starts of the bytes and keeps the last one that shows exactly
        // the prefix. For "a\r\nb" and position 2, the first two bytes still end in a lone "\r"
        // and do not match, three bytes give "a\n" and match, and four show too much, so the
        // result is 3.
        for (int i = 1; i <= static_cast<int>(all.size()); ++i) {
            QString shown = ToQt(all.substr(0, static_cast<std::size_t>(i)));
            if (Multiline())
                shown = ToLines(shown);
            if (shown.size() > prefix.size())
                break;
            if (shown == prefix)
                bytes = i;
        }
        return bytes;
    }
    if (Multiline())
        prefix.replace("\n", "\r\n");
    return static_cast<int>(FromQt(prefix).size());
}

// Inverts ToByte by trying each position in turn. An offset inside a character or a line break
// moves on to the position after it: byte 2 of "a\r\nb" gives position 2. Offsets past the end
// give the end.
int EditControl::ToPosition(int byte) const
{
    int length = static_cast<int>(WidgetText().size());
    if (byte <= 0)
        return 0;
    for (int position = 0; position <= length; ++position)
        if (ToByte(position) >= byte)
            return position;
    return length;
}

void EditControl::Selection(int* start, int* end) const
{
    int s;
    int e;
    if (m_line) {
        if (m_line->hasSelectedText()) {
            s = m_line->selectionStart();
            e = s + static_cast<int>(m_line->selectedText().size());
        } else {
            // With nothing selected, both ends are the caret.
            s = e = m_line->cursorPosition();
        }
    } else {
        QTextCursor cursor = m_plain->textCursor();
        s = cursor.selectionStart();
        e = cursor.selectionEnd();
    }
    *start = ToByte(s);
    *end = ToByte(e);
}

// Takes byte offsets, as EM_SETSEL passes them. Select(0, -1) selects the whole text, and a start
// beyond the end is pulled back to the end.
void EditControl::Select(int start, int end)
{
    int length = static_cast<int>(Bytes().size());
    if (start == -1) {
        // No selection; the caret stays.
        if (m_line)
            m_line->deselect();
        else {
            QTextCursor cursor = m_plain->textCursor();
            cursor.clearSelection();
            m_plain->setTextCursor(cursor);
        }
        return;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    int from = ToPosition(start);
    int to = ToPosition(end);
    if (m_line) {
        // The length is negative when start lies after end; the line edit then selects to the
        // left, leaving the cursor at the lower end.
        m_line->setSelection(from, to - from);
    } else {
        QTextCursor cursor = m_plain->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        m_plain->setTextCursor(cursor);
    }
}

// Runs without m_quiet, so the inserted text is treated like typing: it meets the limit and case
// rules, and a change is told to the parent.
void EditControl::ReplaceSelection(const QString& text)
{
    if (m_line)
        m_line->insert(text);
    else
        m_plain->insertPlainText(text);
}

std::string EditControl::LineBytes(int line) const
{
    std::string all = Bytes();
    if (!Multiline())
        return line == 0 ? all : std::string();
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        std::size_t next = all.find("\r\n", start);
        if (next == std::string::npos)
            return std::string();
        start = next + 2;
    }
    std::size_t end = all.find("\r\n", start);
    return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

UINT EditControl::DialogCode() const
{
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // With ES_WANTRETURN the edit asks for all keys, so that Enter starts a new line instead of
    // pressing the dialog's default button.
    if (Multiline() && (Style() & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

// True means the message is dealt with and *result is set; false leaves it to the caller.
bool EditControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SETTEXT: {
        SetBytes(lParam ? reinterpret_cast<const char*>(lParam) : "");
        m_modified = false;
        *result = TRUE;
        // Single-line edits tell of the new text; multi-line ones do not.
        if (!Multiline() && Notify(EN_UPDATE))
            Notify(EN_CHANGE);
        return true;
    }
    case WM_GETTEXT:
        *result = CopyTextToBuffer(Bytes(), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        return true;
    case WM_GETTEXTLENGTH:
        *result = static_cast<LRESULT>(Bytes().size());
        return true;
    case EM_GETSEL: {
        int start;
        int end;
        Selection(&start, &end);
        // The pointers receive the full offsets. The return value has only 16 bits for each, so an
        // offset of 70000 appears there as 4464.
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        *result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
        return true;
    }
    case EM_SETSEL:
        Select(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        *result = 0;
        return true;
    case EM_REPLACESEL:
        ReplaceSelection(ToQt(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        *result = 0;
        return true;
    case EM_LIMITTEXT:
        // Zero means the largest limit. The value is capped while still a WPARAM, so a huge one
        // cannot turn negative in the cast. Text already in the edit is not cut.
        m_limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        *result = 0;
        return true;
    case EM_GETLIMITTEXT:
        *result = m_limit;
        return true;
    case EM_SETREADONLY: {
        // The style bit and the widget are changed together, so that code reading the style sees
        // the same state as the user.
        HWND__* w = LookupWindow(Handle());
        if (wParam)
            w->m_style |= ES_READONLY;
        else
            w->m_style &= ~ES_READONLY;
        if (m_line)
            m_line->setReadOnly(wParam != 0);
        else
            m_plain->setReadOnly(wParam != 0);
        *result = TRUE;
        return true;
    }
    case EM_GETMODIFY:
        *result = m_modified ? TRUE : FALSE;
        return true;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        *result = 0;
        return true;
    case EM_GETLINECOUNT:
        *result = Multiline() ? m_plain->document()->blockCount() : 1;
        return true;
    case EM_LINEINDEX: {
        int line = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!Multiline()) {
            *result = line <= 0 ? 0 : -1;
            return true;
        }
        // A negative line means the one with the caret. Lines here are text blocks, the pieces
        // between line breaks, so a long line wrapped on screen still counts as one, just as
        // LineBytes counts it.
        if (line < 0)
            line = m_plain->textCursor().blockNumber();
        QTextBlock block = m_plain->document()->findBlockByNumber(line);
        *result = block.isValid() ? ToByte(block.position()) : -1;
        return true;
    }
    case EM_LINEFROMCHAR: {
        int byte = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!Multiline()) {
            *result = 0;
            return true;
        }
        int position = byte < 0 ? m_plain->textCursor().position() : ToPosition(byte);
        *result = m_plain->document()->findBlock(position).blockNumber();
        return true;
    }
    case EM_LINELENGTH: {
        // wParam is a byte offset, not a line number: the length returned is that of the line
        // containing it, or of the caret's line when it is negative.
        int byte = static_cast<int>(static_cast<INT_PTR>(wParam));
        int line = 0;
        if (Multiline())
            line = m_plain->document()->findBlock(byte < 0 ? m_plain->textCursor().position() : ToPosition(byte))
                       .blockNumber();
        *result = static_cast<LRESULT>(LineBytes(line).size());
        return true;
    }
    case EM_GETLINE: {
        // The buffer's first word gives its size; the line is not terminated.
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer) {
            *result = 0;
            return true;
        }
        WORD size;
        // The size must be read before the line is copied, since the copy overwrites that word.
        // The buffer needs at least two bytes.
        std::memcpy(&size, buffer, sizeof size);
        std::string line = LineBytes(static_cast<int>(wParam));
        int n = std::min(static_cast<int>(line.size()), static_cast<int>(size));
        std::memcpy(buffer, line.data(), static_cast<std::size_t>(n));
        *result = n;
        return true;
    }
    case EM_CANUNDO:
        *result = (m_line ? m_line->isUndoAvailable() : m_plain->document()->isUndoAvailable()) ? TRUE : FALSE;
        return true;
    case EM_UNDO:
    case WM_UNDO:
        if (m_line)
            m_line->undo();
        else
            m_plain->undo();
        *result = TRUE;
        return true;
    case EM_EMPTYUNDOBUFFER:
        if (m_plain)
            m_plain->document()->clearUndoRedoStacks();
        else {
            // A line edit forgets its history when its text is set again.
            int position = m_line->cursorPosition();
            m_quiet = true;
            m_line->setText(m_line->text());
            m_line->setCursorPosition(position);
            m_quiet = false;
        }
        *result = 0;
        return true;
    case EM_SETPASSWORDCHAR:
        if (m_line)
            m_line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        *result = 0;
        return true;
    case EM_SCROLLCARET:
        if (m_plain)
            m_plain->ensureCursorVisible();
        *result = TRUE;
        return true;
    case WM_CUT:
        if (m_line)
            m_line->cut();
        else
            m_plain->cut();
        *result = 0;
        return true;
    case WM_COPY:
        if (m_line)
            m_line->copy();
        else
            m_plain->copy();
        *result = 0;
        return true;
    case WM_PASTE:
        // Pasting is not quiet, so it goes through the same checks and notifications as typing.
        if (m_line)
            m_line->paste();
        else
            m_plain->paste();
        *result = 0;
        return true;
    case WM_CLEAR:
        // Replacing the selection with nothing deletes it.
        ReplaceSelection(QString());
        *result = 0;
        return true;
    case WM_SETFOCUS:
        Notify(EN_SETFOCUS);
        // The parent has been told, but the message itself is still left to the caller.
        return false;
    case WM_KILLFOCUS:
        Notify(EN_KILLFOCUS);
        return false;
    default:
        return false;
    }
}
