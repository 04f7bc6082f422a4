/*
 * Fills a CHOOSECOLOR in the constructor and runs the platform's colour chooser on it through
 * RunCommon, which either takes a scripted answer or calls AskUser. The colour picked ends up in
 * m_cc.rgbResult.
 */
#include "platform/ui/framework/CColorDialog.h"

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.lStructSize = sizeof(CHOOSECOLOR);
    m_cc.Flags = dwFlags;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.rgbResult = clrInit;
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF saved[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return saved;
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    // Keeps the low 24 bits, which hold the three colour bytes: 0x01FF8000 becomes 0xFF8000.
    m_cc.rgbResult = clr & 0xFFFFFF;
}

INT_PTR CColorDialog::DoModal()
{
    // Without CC_RGBINIT the dialog starts on black.
    if (!(m_cc.Flags & CC_RGBINIT))
        m_cc.rgbResult = 0;
    return RunCommon(DLG_COLOR, "Color", [] { return TRUE; }, [this](HWND owner) { return AskUser(owner); });
}

BOOL CColorDialog::AskUser(HWND owner)
{
    // The chooser writes into this copy, so a cancel leaves the colour in m_cc as it was; the
    // custom colours are reached through a pointer and are shared all the same.
    CHOOSECOLOR cc = m_cc;
    cc.hwndOwner = owner;
    if (!::ChooseColor(&cc))
        return FALSE;
    m_cc.rgbResult = cc.rgbResult;
    return TRUE;
}
