/*
 * Shows Qt's colour dialog modally for a CHOOSECOLOR and writes the result back into it. It
 * returns FALSE without a dialog when the structure is null or the program is not interactive.
 */
#include "platform/ui/winapi/commdlg.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QColor>
#include <QColorDialog>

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

BOOL ChooseColor(CHOOSECOLOR* cc)
{
    if (!cc || !ModalHook::IsInteractive())
        return FALSE;
    HWND__* owner = LookupWindow(cc->hwndOwner);
    COLORREF* custom = cc->lpCustColors;
    // Qt keeps custom colours globally, so they are loaded before the dialog is built; the loop
    // stops at the smaller of the two palettes.
    if (custom)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, ToQt(custom[i]));
    // Without CC_RGBINIT the dialog starts on black.
    QColorDialog dialog(ToQt((cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0), owner ? owner->m_widget : nullptr);
    dialog.setWindowTitle("Color");
    bool accepted = dialog.exec() == QDialog::Accepted;
    // The custom colours the user made are kept, chosen or not.
    if (custom)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            custom[i] = FromQt(QColorDialog::customColor(i));
    if (accepted)
        cc->rgbResult = FromQt(dialog.selectedColor());
    return accepted ? TRUE : FALSE;
}
