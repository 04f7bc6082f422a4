#pragma once

// The "Edit" window class: single-line and multi-line edits.
//
// Kept, with Win32's rules: the text as 8-bit bytes (multi-line texts with
// "\r\n" line ends); positions and lengths in bytes of that text;
// EM_GETSEL/EM_SETSEL (-1 ends at the end, a start of -1 takes the
// selection away), EM_REPLACESEL, EM_LIMITTEXT/EM_GETLIMITTEXT (what the
// user may type; texts the program sets are not cut), EM_SETREADONLY,
// EM_GETMODIFY/EM_SETMODIFY, lines (count, index, length, GetLine), undo,
// cut, copy, paste and clear; ES_NUMBER (only digits can be typed),
// ES_PASSWORD, ES_UPPERCASE/ES_LOWERCASE, ES_CENTER/ES_RIGHT, ES_READONLY;
// EN_UPDATE and EN_CHANGE after every change of the user's, and after
// WM_SETTEXT for single-line edits; EN_SETFOCUS and EN_KILLFOCUS;
// EN_MAXTEXT when a single-line edit cuts what the user typed or pasted to
// its limit (it keeps as much of it as fits).
// Left out: EN_MAXTEXT of multi-line edits (they refuse the whole change),
// EN_HSCROLL/EN_VSCROLL, formatting rectangles, margins, word-break
// procedures.

#include "platform/ui/qt/ControlWindow.h"

class QLineEdit;
class QPlainTextEdit;

class EditControl : public ControlWindow {
public:
    explicit EditControl(HWND hwnd);

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;

private:
    bool Multiline() const { return m_plain != nullptr; }
    // The text as the program reads it.
    std::string Bytes() const;
    QString WidgetText() const;
    void SetBytes(const std::string& bytes);
    // Byte offsets of the text and the widget's character positions.
    int ToByte(int position) const;
    int ToPosition(int byte) const;
    void Selection(int* start, int* end) const;
    void Select(int start, int end);
    void ReplaceSelection(const QString& text);
    // What the user typed: kept within the limit and case, then told.
    void UserChanged();
    // A single-line edit's new text within the limit: of what the change
    // inserted, as much as fits (the cursor after it), with EN_MAXTEXT
    // told when something was cut; FALSE when nothing of it fits.
    bool KeepWithinLimit(QString& input, int& position);
    std::string LineBytes(int line) const;

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    // The bytes the program set last and how the widget shows them, so
    // that an unchanged text reads back as exactly those bytes.
    std::string m_setBytes;
    QString m_setShown;
    QString m_lastAccepted;
    int m_limit = 0x7FFFFFFE;
    bool m_modified = false;
};
