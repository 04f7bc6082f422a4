#include "platform/ui/framework/CColorDialog.h"

#include <QColor>
#include <QColorDialog>

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

namespace {

QColor ToQt(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQt(const QColor& c)
{
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

} // namespace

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
    m_cc.rgbResult = clr & 0xFFFFFF;
}

INT_PTR CColorDialog::DoModal()
{
    // Without CC_RGBINIT the dialog starts on black.
    if (!(m_cc.Flags & CC_RGBINIT))
        m_cc.rgbResult = 0;
    return RunCommon(DLG_COLOR, "Color", [] { return TRUE; }, [this](QWidget* parent) { return AskUser(parent); });
}

BOOL CColorDialog::AskUser(QWidget* parent)
{
    COLORREF* custom = m_cc.lpCustColors;
    if (custom)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, ToQt(custom[i]));
    QColorDialog dialog(ToQt(m_cc.rgbResult), parent);
    dialog.setWindowTitle("Color");
    bool accepted = dialog.exec() == QDialog::Accepted;
    // The custom colours the user made are kept, chosen or not.
    if (custom)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            custom[i] = FromQt(QColorDialog::customColor(i));
    if (accepted)
        m_cc.rgbResult = FromQt(dialog.selectedColor());
    return accepted ? TRUE : FALSE;
}
