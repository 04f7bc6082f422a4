/*
 * Lets the user pick a font, with m_lf as the working copy and m_cf holding the colour, flags and
 * point size. Both steps given to RunCommon end in AcceptChoice, which completes the font and
 * computes the size that GetSize returns.
 */
#include "platform/ui/framework/CFontDialog.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LOGFONT* lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cf.lStructSize = sizeof(CHOOSEFONT);
    m_cf.Flags = dwFlags;
    m_cf.lpLogFont = &m_lf;
    m_cf.rgbColors = 0;
    if (lplfInitial) {
        // A copy, so the caller's LOGFONT is not changed by the dialog.
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    return RunCommon(FONTDLGORD, "Font", [this] { return AcceptChoice(); },
                     [this](HWND owner) { return AskUser(owner); });
}

BOOL CFontDialog::AcceptChoice()
{
    // A font without a face name is refused.
    if (!m_lf.lfFaceName[0])
        return FALSE;
    int dpi = ScreenPixelsPerInch();
    if (m_lf.lfHeight == 0)
        m_lf.lfHeight = -MulDiv(10, dpi, 72);
    // The size in tenths of a point of the character height.
    m_cf.iPointSize = MulDiv(std::abs(m_lf.lfHeight), 720, dpi);
    // Hands the result to a LOGFONT that m_cf was pointed at after construction.
    if (m_cf.lpLogFont && m_cf.lpLogFont != &m_lf)
        *m_cf.lpLogFont = m_lf;
    return TRUE;
}

BOOL CFontDialog::AskUser(HWND owner)
{
    CHOOSEFONT cf = m_cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &m_lf;
    if (!::ChooseFont(&cf))
        return FALSE;
    // Only the colour is taken from the copy; AcceptChoice works out the point size from m_lf.
    m_cf.rgbColors = cf.rgbColors;
    return AcceptChoice();
}

void CFontDialog::GetCurrentFont(LOGFONT* lplf) const
{
    if (lplf)
        *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const
{
    return CString(m_lf.lfFaceName);
}

int CFontDialog::GetSize() const
{
    return m_cf.iPointSize;
}

COLORREF CFontDialog::GetColor() const
{
    return m_cf.rgbColors;
}

int CFontDialog::GetWeight() const
{
    return m_lf.lfWeight;
}

BOOL CFontDialog::IsStrikeOut() const
{
    return m_lf.lfStrikeOut ? TRUE : FALSE;
}

BOOL CFontDialog::IsUnderline() const
{
    return m_lf.lfUnderline ? TRUE : FALSE;
}

BOOL CFontDialog::IsBold() const
{
    return m_lf.lfWeight >= FW_SEMIBOLD ? TRUE : FALSE;
}

BOOL CFontDialog::IsItalic() const
{
    return m_lf.lfItalic ? TRUE : FALSE;
}
