#pragma once

// The framework's edit control, single-line or multi-line. The control's
// behaviour is the platform's "Edit" class (EditControl); positions count
// bytes of the 8-bit text.
//
// Kept: Create, GetSel/SetSel, ReplaceSel, Clear/Copy/Cut/Paste/Undo,
// CanUndo, EmptyUndoBuffer, GetModify/SetModify, LimitText/SetLimitText/
// GetLimitText, SetReadOnly, SetPasswordChar, GetLineCount, LineIndex,
// LineFromChar, LineLength, GetLine.
// Left out: margins, formatting rectangles, word-break procedures.

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The selection as MAKELONG(start, end), or in the two ints.
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();
    BOOL CanUndo() const;
    void EmptyUndoBuffer();
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetPasswordChar(TCHAR ch);
    int GetLineCount() const;
    int LineIndex(int nLine = -1) const;
    int LineFromChar(int nIndex = -1) const;
    int LineLength(int nLine = -1) const;
    // Copies line nIndex (not terminated); the number of bytes copied.
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
};
