/*
 * Turns edit operations into window messages for the control behind m_hWnd and casts the answers
 * to the return types. No text, selection or undo state is kept here, so the methods need a window
 * that already exists, such as one made by Create. The two-int GetSel and GetLine pass memory that
 * the control fills in.
 */
#include "platform/ui/framework/CEdit.h"

#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CEdit::GetSel() const
{
    // Each position gets only 16 bits of the result, so text beyond 65535 bytes needs the form
    // with two ints.
    return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    // The SHORT casts keep the sign: MAKELONG(0, -1) arrives as 0 and -1, which selects all the
    // text, instead of 0 and 65535. Positions above 32767 need the int form.
    SetSel(static_cast<SHORT>(LOWORD(dwSelection)), static_cast<SHORT>(HIWORD(dwSelection)), bNoScroll);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    // EM_SETSEL does not scroll, so a second message brings the caret into view.
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo)
{
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}

void CEdit::Copy()
{
    SendMessage(WM_COPY);
}

void CEdit::Cut()
{
    SendMessage(WM_CUT);
}

void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}

BOOL CEdit::Undo()
{
    return static_cast<BOOL>(SendMessage(EM_UNDO));
}

BOOL CEdit::CanUndo() const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, EM_CANUNDO));
}

void CEdit::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY));
}

void CEdit::SetModify(BOOL bModified)
{
    SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified));
}

void CEdit::LimitText(int nChars)
{
    // A limit of 0, the default argument, asks for the control's largest limit, not for an empty
    // text.
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}

void CEdit::SetLimitText(UINT nMax)
{
    SendMessage(EM_LIMITTEXT, nMax);
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}

void CEdit::SetPasswordChar(TCHAR ch)
{
    // Going through unsigned char keeps a character such as 0xE9 at 233; a signed char would be
    // sign-extended into a huge WPARAM.
    SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch));
}

int CEdit::GetLineCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT));
}

int CEdit::LineIndex(int nLine) const
{
    // A line of -1 means the line that holds the caret.
    return static_cast<int>(::SendMessage(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(nLine)));
}

int CEdit::LineFromChar(int nIndex) const
{
    return static_cast<int>(::SendMessage(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex)));
}

int CEdit::LineLength(int nLine) const
{
    // EM_LINELENGTH finds the line by a character position in it, so a caller with a line number
    // passes the result of LineIndex.
    return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(nLine)));
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const
{
    // The size word written below takes two bytes, so a smaller buffer cannot carry it.
    if (!lpszBuffer || nMaxLength < 2)
        return 0;
    // The buffer's first word carries its size, as the message wants it.
    WORD size = static_cast<WORD>(std::min(nMaxLength, 0xFFFF));
    // Copying bytes works at any alignment of the buffer. An nMaxLength of 70000 is announced as
    // 65535, the most a WORD holds.
    std::memcpy(lpszBuffer, &size, sizeof size);
    return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINE, static_cast<WPARAM>(nIndex),
                                          reinterpret_cast<LPARAM>(lpszBuffer)));
}
